// One full paint of a pair editor (frame, knob, meter, labels and flow dots) into an image in
// the software renderer, at 300 x 300 and at 700 x 700: the editor repaints itself completely
// every 16 ms.
//   build/bench/pair_editor/pair_editor_bench
#include "bench/common/FastestReporter.h"
#include "tests/pair_editor/PairEditorTestSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace
{
    using namespace pairtest;

    void fullPaint (benchmark::State& state, PairPlugin plugin)
    {
        const int width = (int) state.range (0);

        TestPairProcessor p;
        p.editorWidth = width;
        p.peakDb = -6.0f;
        p.rmsDb = -14.0f;
        p.setParameter ("gain", 4.5f);

        TestPairEditor editor (p, plugin);
        editor.setTooltipsEnabled (true);
        editor.shownCompensation = -4.5f;
        for (int i = 0; i < 60; ++i)
            editor.timerCallback();

        // Dots on both paths while the paint is timed.
        p.setParameter ("gain", 7.5f);
        editor.watchedIn = -2.0;
        for (int i = 0; i < 200; ++i)
            editor.timerCallback();

        juce::Image image (juce::Image::ARGB, width, width, true, juce::SoftwareImageType());

        for (auto _ : state)
        {
            juce::Graphics g (image);
            editor.paintEntireComponent (g, true);
            benchmark::ClobberMemory();
        }
    }

    constexpr int repetitions = 9;
}

BENCHMARK_CAPTURE (fullPaint, lumora, PairPlugin::lumora)->Arg (300)->Arg (700)->Repetitions (repetitions)
    ->MinTime (0.2)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (fullPaint, tessik, PairPlugin::tessik)->Arg (300)->Arg (700)->Repetitions (repetitions)
    ->MinTime (0.2)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    FastestReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);

    std::printf ("\none full paint of a pair editor, software renderer (fastest of %d)\n", repetitions);
    for (const auto& [name, ms] : reporter.fastestMs)
        std::printf ("%-24s %8.3f ms\n", name.c_str(), ms);

    benchmark::Shutdown();
    return 0;
}
