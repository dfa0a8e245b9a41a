#include "wendrax/editor/AnalyserMeter.h"

#include <cmath>

AnalyserMeter::Layer::Layer (WendraxAudioProcessor::RingReader ring)
    : reader (ring),
      newLeft ((size_t) AnalyserMath::maxBacklog),
      newRight ((size_t) AnalyserMath::maxBacklog)
{
    // A tick adds at most 2 x 1024 - 1 dots before the oldest go.
    dots.reserve ((size_t) AnalyserMath::maxDots + 2048);
}

AnalyserMeter::AnalyserMeter (WendraxAudioProcessor& p)
    : output (p.getOutputRing()),
      input (p.getInputRing()),
      windowLeft ((size_t) AnalyserMath::correlationFrames),
      windowRight ((size_t) AnalyserMath::correlationFrames)
{
}

void AnalyserMeter::skipToNow() noexcept
{
    output.reader.skipToNow();
    input.reader.skipToNow();
}

void AnalyserMeter::tick (const Settings& perTick, int steps)
{
    // Each factor applies once per tick.
    const auto over = [steps] (float factor) { return steps > 1 ? std::pow (factor, (float) steps) : factor; };
    const Settings s { over (perTick.scopeCoeff), over (perTick.corrCoeff), over (perTick.panCoeff), perTick.dotDensity };

    for (auto* layer : { &output, &input })
        layer->newCount = layer->reader.readNew (layer->newLeft.data(), layer->newRight.data());

    // The output's newest frames, new or not: when the host stops, the values settle on the
    // last frames it played.
    const int n = output.reader.readLatest (windowLeft.data(), windowRight.data(), AnalyserMath::correlationFrames);
    AnalyserMath::updateCorrelation (correlation, AnalyserMath::sumFiniteFrames (windowLeft.data(), windowRight.data(), n),
                                     s.corrCoeff, s.panCoeff);

    for (auto* layer : { &output, &input })
    {
        AnalyserMath::fadeDots (layer->dots, s.scopeCoeff);
        AnalyserMath::addDots (layer->dots, layer->newLeft.data(), layer->newRight.data(), layer->newCount, s.dotDensity);
    }
}
