#pragma once

#include "wendrax/editor/AnalyserMath.h"
#include "wendrax/editor/AnalyserRingReader.h"

#include <vector>

// What the analyser window measures from the processor's two rings, one tick at a time: the
// frames that arrived since the last tick, the output's smoothed correlation and balance over
// its newest 512 frames, and the scope's two lists of fading dots. Message thread only; it
// allocates nothing once built.
class AnalyserMeter
{
public:
    explicit AnalyserMeter (WendraxAudioProcessor&);

    struct Settings
    {
        float scopeCoeff = 0.0f, corrCoeff = 0.0f, panCoeff = 0.0f;   // per-tick release factors
        float dotDensity = 1.0f;
    };

    // Frames written before now are not new.
    void skipToNow() noexcept;

    // One tick, or `steps` ticks taken together (a window that was not on screen): the frames
    // that arrived meanwhile (the newest of them after a long wait), and the values and dots
    // faded by all of those ticks.
    void tick (const Settings&, int steps = 1);

    const std::vector<ScopeDot>& outputDots() const noexcept { return output.dots; }
    const std::vector<ScopeDot>& inputDots() const noexcept { return input.dots; }
    AnalyserMath::Correlation measured() const noexcept { return correlation; }

private:
    struct Layer
    {
        explicit Layer (WendraxAudioProcessor::RingReader);

        AnalyserRingReader reader;
        std::vector<float> newLeft, newRight;   // the frames that arrived since the last tick
        int newCount = 0;
        std::vector<ScopeDot> dots;             // oldest first
    };

    Layer output, input;
    std::vector<float> windowLeft, windowRight;   // the output's newest frames
    AnalyserMath::Correlation correlation;
};
