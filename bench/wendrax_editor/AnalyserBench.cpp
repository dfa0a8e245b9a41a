// Cost of the analyser window's work on the message thread: one 16 ms tick with a full ring's
// backlog (16384 new frames in each ring, both dot lists full), and one paint of the display
// at 600 x 400 with both lists at their 10240 dots, in JUCE's software renderer.
#include "wendrax/editor/AnalyserDisplay.h"
#include "wendrax/editor/AnalyserMeter.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
    constexpr int ringSize = WendraxAudioProcessor::fifoSize;

    // A wide signal at many levels, so dots land all over the scope.
    void fillWide (juce::AudioBuffer<float>& b, std::mt19937& rng)
    {
        std::normal_distribution<float> noise (0.0f, 0.3f);
        std::uniform_real_distribution<float> level (0.01f, 1.0f);
        for (int i = 0; i < b.getNumSamples(); ++i)
        {
            const float g = level (rng), a = noise (rng), c = noise (rng);
            b.setSample (0, i, g * a);
            b.setSample (1, i, g * (0.4f * a + 0.9f * c));
        }
    }

    void analyserTick (benchmark::State& state)
    {
        WendraxAudioProcessor processor;
        processor.prepareToPlay (48000.0, ringSize);
        processor.parameters.getParameter ("bypass")->setValueNotifyingHost (1.0f);

        std::mt19937 rng (9);
        juce::AudioBuffer<float> block (2, ringSize);
        fillWide (block, rng);
        juce::MidiBuffer midi;

        // The slowest dots mode fade and the highest density keep both lists full.
        AnalyserMeter meter (processor);
        const AnalyserMeter::Settings settings { AnalyserMath::releaseCoefficient (1.0f), AnalyserMath::releaseCoefficient (0.15f),
                                                 AnalyserMath::releaseCoefficient (0.15f), 2.0f };

        for (int i = 0; i < 20; ++i)
        {
            processor.processBlock (block, midi);
            meter.tick (settings);
        }

        for (auto _ : state)
        {
            state.PauseTiming();
            processor.processBlock (block, midi);
            state.ResumeTiming();

            meter.tick (settings);
            benchmark::DoNotOptimize (meter.outputDots().data());
        }

        state.counters["outputDots"] = (double) meter.outputDots().size();
        state.SetItemsProcessed (state.iterations());
    }

    void analyserPaint (benchmark::State& state, bool envelope)
    {
        std::mt19937 rng (4);
        juce::AudioBuffer<float> frames (2, AnalyserMath::maxDots);
        fillWide (frames, rng);
        std::uniform_real_distribution<float> alpha (0.02f, 1.0f);

        std::vector<ScopeDot> output, input;
        for (int i = 0; i < AnalyserMath::maxDots; ++i)
        {
            const float l = frames.getSample (0, i), r = frames.getSample (1, i);
            output.push_back ({ l, r, alpha (rng) });
            input.push_back ({ 0.7f * r, 0.7f * l, alpha (rng) });
        }

        AnalyserDisplay::Frame frame;
        frame.outputDots = &output;
        frame.inputDots = &input;
        frame.envelope = envelope;
        frame.measured = { 0.4f, -0.2f };
        frame.width = 130.0f;
        frame.asymmetry = 15.0f;
        frame.rotation = -8.0f;

        juce::Image image (juce::Image::ARGB, 600, 400, true, juce::SoftwareImageType());

        for (auto _ : state)
        {
            juce::Graphics g (image);
            AnalyserDisplay::paint (g, 600, 400, frame);
            benchmark::ClobberMemory();
        }

        state.SetItemsProcessed (state.iterations());
    }
}

BENCHMARK (analyserTick)->Repetitions (9)->MinTime (0.2)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (analyserPaint, dots, false)->Repetitions (9)->MinTime (0.2)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (analyserPaint, envelope, true)->Repetitions (9)->MinTime (0.2)->Unit (benchmark::kMillisecond);
