// The cost of Lumora's and Tessik's editors on the message thread, in JUCE's software renderer,
// at 300 x 300 and 700 x 700: one full paint (each editor repaints itself completely every
// 16 ms), against the frame alone painted in the same run (a stand-in editor on the frame with
// one knob), and one timer tick with its own work only (meter, read-outs, role or bypass state,
// flow dots; the repaint it asks for is the paint above).
//   build/bench/pair_editors/pair_editors_bench
#include "bench/common/FastestReporter.h"
#include "common/LinkTestEnvironment.h"
#include "common/LinkTimerTestAccess.h"
#include "gainpair/lumora/LumoraAudioProcessorEditor.h"
#include "gainpair/tessik/TessikAudioProcessorEditor.h"
#include "tests/pair_editor/PairEditorTestSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace
{
    void setParam (juce::AudioProcessorValueTreeState& tree, const char* id, float value)
    {
        auto* p = tree.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    void block (juce::AudioProcessor& p)
    {
        juce::AudioBuffer<float> buffer (2, 480);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.3f, 480);
        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);
    }

    // Two Lumora instances on one Link ID, the first claimed master (its badge with the crown
    // shows), and a Tessik after them; the link in a private folder with a manual clock.
    struct OpenPair
    {
        ScopedLinkTestEnvironment env;
        std::unique_ptr<LumoraAudioProcessor> master, slave;
        std::unique_ptr<TessikAudioProcessor> tessik;

        explicit OpenPair()
        {
            env.useManualClock (1'700'000'000'000);
            master = std::make_unique<LumoraAudioProcessor>();
            slave = std::make_unique<LumoraAudioProcessor>();
            tessik = std::make_unique<TessikAudioProcessor>();
            for (auto* p : { (juce::AudioProcessor*) master.get(), (juce::AudioProcessor*) slave.get(), (juce::AudioProcessor*) tessik.get() })
                p->prepareToPlay (48000.0, 480);

            setParam (slave->parameters, "linkID", 1.0f);
            block (*slave);
            for (int i = 0; i < 6; ++i)
                tickLinks();
            master->requestMasterClaim();
            tickLinks();
            setParam (master->parameters, "gain", 4.5f);
            setParam (tessik->parameters, "trim", -1.0f);
        }

        void tickLinks()
        {
            env.advance (100);
            LinkTimerTestAccess::tick (*master);
            LinkTimerTestAccess::tick (*slave);
        }

        // A new gain arrives: Lumora publishes it and Tessik answers.
        void gainMoves (float db)
        {
            setParam (master->parameters, "gain", db);
            block (*master);
            block (*tessik);
        }
    };

    // Lets the editor's flow dots run until both paths carry some.
    template <typename Editor>
    void runDots (Editor& editor, OpenPair& pair)
    {
        pair.gainMoves (7.5f);
        for (int i = 0; i < 200; ++i)
            editor.timerCallback();
    }

    template <typename Editor, typename Processor>
    std::unique_ptr<Editor> openEditor (Processor& p, int width)
    {
        p.editorWidth = width;
        auto editor = std::make_unique<Editor> (p);
        editor->setVisible (true);
        return editor;
    }

    void paintLoop (benchmark::State& state, juce::Component& editor)
    {
        juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true, juce::SoftwareImageType());
        for (auto _ : state)
        {
            juce::Graphics g (image);
            editor.paintEntireComponent (g, true);
            benchmark::ClobberMemory();
        }
    }

    void lumoraPaint (benchmark::State& state)
    {
        OpenPair pair;
        auto editor = openEditor<LumoraAudioProcessorEditor> (*pair.master, (int) state.range (0));
        runDots (*editor, pair);
        paintLoop (state, *editor);
    }

    void tessikPaint (benchmark::State& state)
    {
        OpenPair pair;
        auto editor = openEditor<TessikAudioProcessorEditor> (*pair.tessik, (int) state.range (0));
        runDots (*editor, pair);
        paintLoop (state, *editor);
    }

    // The frame alone: the stand-in editor of the frame's tests, with dots on both paths.
    void framePaint (benchmark::State& state)
    {
        pairtest::TestPairProcessor p;
        p.editorWidth = (int) state.range (0);
        p.peakDb = -6.0f;
        p.rmsDb = -14.0f;
        pairtest::TestPairEditor editor (p, PairPlugin::lumora);
        editor.setVisible (true);
        editor.shownCompensation = -4.5f;
        p.setParameter ("gain", 7.5f);
        editor.watchedIn = -2.0;
        for (int i = 0; i < 200; ++i)
            editor.timerCallback();
        paintLoop (state, editor);
    }

    template <typename Editor>
    void tickLoop (benchmark::State& state, Editor& editor)
    {
        for (auto _ : state)
            editor.timerCallback();
    }

    void lumoraTick (benchmark::State& state)
    {
        OpenPair pair;
        auto editor = openEditor<LumoraAudioProcessorEditor> (*pair.master, 300);
        runDots (*editor, pair);
        tickLoop (state, *editor);
    }

    void tessikTick (benchmark::State& state)
    {
        OpenPair pair;
        auto editor = openEditor<TessikAudioProcessorEditor> (*pair.tessik, 300);
        runDots (*editor, pair);
        tickLoop (state, *editor);
    }

    constexpr int repetitions = 9;
}

BENCHMARK (framePaint)->Arg (300)->Arg (700)->Repetitions (repetitions)->MinTime (0.2)->Unit (benchmark::kMicrosecond);
BENCHMARK (lumoraPaint)->Arg (300)->Arg (700)->Repetitions (repetitions)->MinTime (0.2)->Unit (benchmark::kMicrosecond);
BENCHMARK (tessikPaint)->Arg (300)->Arg (700)->Repetitions (repetitions)->MinTime (0.2)->Unit (benchmark::kMicrosecond);
BENCHMARK (lumoraTick)->Repetitions (repetitions)->MinTime (0.2)->Unit (benchmark::kMicrosecond);
BENCHMARK (tessikTick)->Repetitions (repetitions)->MinTime (0.2)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    FastestReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);

    auto ms = [&] (const std::string& name) { return reporter.fastestMs[name]; };

    std::printf ("\nthe pair's editors on the message thread, software renderer (fastest of %d)\n", repetitions);
    for (const int size : { 300, 700 })
    {
        const auto arg = "/" + std::to_string (size);
        const double frame = ms ("framePaint" + arg);
        std::printf ("full paint at %d: frame alone %.3f ms, Lumora %.3f ms (%.2f x), Tessik %.3f ms (%.2f x)\n", size,
                     frame, ms ("lumoraPaint" + arg), ms ("lumoraPaint" + arg) / frame,
                     ms ("tessikPaint" + arg), ms ("tessikPaint" + arg) / frame);
    }
    std::printf ("timer tick: Lumora %.2f us, Tessik %.2f us\n", 1.0e3 * ms ("lumoraTick"), 1.0e3 * ms ("tessikTick"));

    benchmark::Shutdown();
    return 0;
}
