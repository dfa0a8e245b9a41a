// Cost of Wendrax's editor on the message thread, in JUCE's software renderer: one full paint
// at 380 x 918, one full paint right after a resize (the kept background drawn anew), and one
// timer tick with nothing changing, the repaints it asks for painted; and the analyser window's
// tick and paint (AnalyserBench.cpp).
//   build/bench/wendrax_editor/wendrax_editor_bench
#include "bench/common/FastestReporter.h"
#include "wendrax/editor/WendraxAudioProcessorEditor.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace
{
    // Stands in for the window's peer: collects the areas the editor and its children ask to
    // have repainted, so that exactly those can be painted.
    struct RepaintCollector : juce::CachedComponentImage
    {
        explicit RepaintCollector (juce::Component& c) : owner (c) {}

        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { dirty.add (owner.getLocalBounds()); return false; }
        bool invalidate (const juce::Rectangle<int>& area) override { dirty.add (area); return false; }
        void releaseResources() override {}

        juce::Component& owner;
        juce::RectangleList<int> dirty;
    };

    struct OpenEditor
    {
        WendraxAudioProcessor processor;
        WendraxAudioProcessorEditor editor { processor };
        juce::Image image { juce::Image::ARGB, 380, 918, true };

        OpenEditor()
        {
            editor.setVisible (true);
            editor.timerCallback();
        }

        void paint (const juce::RectangleList<int>* clip = nullptr)
        {
            juce::Graphics g (image);
            if (clip != nullptr)
                g.reduceClipRegion (*clip);
            editor.paintEntireComponent (g, true);
        }
    };

    void editorPaint (benchmark::State& state)
    {
        OpenEditor e;
        e.paint();

        for (auto _ : state)
        {
            e.paint();
            benchmark::ClobberMemory();
        }
    }

    // The host resizes between 380 x 918 and 381 x 920 before every paint.
    void editorPaintAfterResize (benchmark::State& state)
    {
        OpenEditor e;
        juce::Image wider (juce::Image::ARGB, 381, 920, true);
        bool flip = false;

        for (auto _ : state)
        {
            flip = ! flip;
            e.editor.setSize (flip ? 381 : 380, flip ? 920 : 918);
            juce::Graphics g (flip ? wider : e.image);
            e.editor.paintEntireComponent (g, true);
            benchmark::ClobberMemory();
        }
    }

    void editorIdleTick (benchmark::State& state)
    {
        OpenEditor e;
        auto* collector = new RepaintCollector (e.editor);
        e.editor.setCachedComponentImage (collector);

        // Settle: the first ticks may still change indicators.
        for (int i = 0; i < 4; ++i)
        {
            e.editor.timerCallback();
            e.paint (&collector->dirty);
            collector->dirty.clear();
        }

        int area = 0;
        for (auto _ : state)
        {
            e.editor.timerCallback();
            area = 0;
            for (const auto& r : collector->dirty)
                area += r.getWidth() * r.getHeight();
            e.paint (&collector->dirty);
            collector->dirty.clear();
            benchmark::ClobberMemory();
        }

        state.counters["repainted_px"] = area;
    }

    constexpr int repetitions = 9;
}

BENCHMARK (editorPaint)->Unit (benchmark::kMillisecond)->Repetitions (repetitions)->MinTime (0.2);
BENCHMARK (editorPaintAfterResize)->Unit (benchmark::kMillisecond)->Repetitions (repetitions)->MinTime (0.2);
BENCHMARK (editorIdleTick)->Unit (benchmark::kMillisecond)->Repetitions (repetitions)->MinTime (0.2);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    FastestReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);

    std::printf ("\nfastest of %d repetitions, one core\n", repetitions);
    std::printf ("full paint at 380 x 918           %6.3f ms   (target 4 ms)\n", reporter.fastestMs["editorPaint"]);
    std::printf ("full paint after a resize         %6.3f ms\n", reporter.fastestMs["editorPaintAfterResize"]);
    std::printf ("idle tick, its repaints painted   %6.3f ms   (target 0.5 ms)\n", reporter.fastestMs["editorIdleTick"]);
    std::printf ("analyser tick, 16384-frame backlog %6.3f ms   (target 1 ms)\n", reporter.fastestMs["analyserTick"]);
    std::printf ("analyser paint, 2 x 10240 dots    %6.3f ms   (target 4 ms)\n", reporter.fastestMs["analyserPaint/dots"]);
    std::printf ("analyser paint, envelope          %6.3f ms   (target 4 ms)\n", reporter.fastestMs["analyserPaint/envelope"]);
    benchmark::Shutdown();
    return 0;
}
