// The analyser window reading the processor's rings while an audio thread writes them (also
// run under ThreadSanitizer): its correlation bar settles where the signal says.
#include "AnalyserWindowSupport.h"

#include <atomic>
#include <cmath>
#include <thread>

using namespace analysertest;

namespace
{
    // The CORR marker's x in the display (-1 when none is found): the bar's row of a 600 x 400
    // display is 328, its marker pure gold.
    float correlationMarkerX (juce::Component& display)
    {
        const auto image = display.createComponentSnapshot (display.getLocalBounds(), true, 1.0f);
        const int row = AnalyserMath::barGeometry (display.getWidth(),
                                                   AnalyserMath::displayLayout (display.getWidth(), display.getHeight()).corrBox.getY()).top + 4;
        float sum = 0.0f;
        int count = 0;

        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, row) == AnalyserColours::gold)
            {
                sum += (float) x;
                ++count;
            }

        return count > 0 ? sum / (float) count : -1.0f;
    }

    // A 1 kHz tone in blocks of 256 at 48 kHz, paced like a real audio thread.
    class AudioThread
    {
    public:
        explicit AudioThread (WendraxAudioProcessor& p) : processor (p)
        {
            processor.prepareToPlay (48000.0, 256);
            thread = std::thread ([this] { run(); });
        }

        ~AudioThread()
        {
            stop = true;
            thread.join();
        }

        std::atomic<bool> antiPhase { false };

    private:
        void run()
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            long long frame = 0;

            while (! stop.load())
            {
                const float sign = antiPhase.load() ? -1.0f : 1.0f;

                for (int i = 0; i < 256; ++i, ++frame)
                {
                    const auto v = 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (double) frame / 48000.0);
                    buffer.setSample (0, i, v);
                    buffer.setSample (1, i, sign * v);
                }

                processor.processBlock (buffer, midi);
                std::this_thread::sleep_for (std::chrono::milliseconds (5));
            }
        }

        WendraxAudioProcessor& processor;
        std::atomic<bool> stop { false };
        std::thread thread;
    };
}

TEST_F (AnalyserOnScreen, ReadsTheRingsWhileAnAudioThreadWritesThem)
{
    // Short releases and few dots, so the values settle within a few ticks also in slow
    // (sanitizer) builds.
    processor->analyserRelCorr = 0.05f;
    processor->analyserRelScope = 0.05f;
    processor->analyserDotDensity = 0.1f;
    auto window = open();
    auto& shown = display (*window);
    ASSERT_EQ (shown.getWidth(), 600);

    AudioThread audio (*processor);

    // Looks every 100 ms, leaving the message thread to the window's ticks in between.
    const auto settlesAt = [&] (const std::function<bool (float)>& wanted)
    {
        for (int waited = 0; waited < 10000; waited += 100)
        {
            pump (100);
            if (wanted (correlationMarkerX (shown)))
                return true;
        }
        return false;
    };

    // Mono: the marker goes to the right end (x 570); anti-phase: to the left end (x 30).
    EXPECT_TRUE (settlesAt ([] (float x) { return x > 560.0f; })) << correlationMarkerX (shown);

    audio.antiPhase = true;
    EXPECT_TRUE (settlesAt ([] (float x) { return x >= 0.0f && x < 40.0f; })) << correlationMarkerX (shown);
}
