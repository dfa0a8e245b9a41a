// What each plug-in's editor costs its host, measured as a host sees it: the built bundle loaded
// through JUCE's VST3 hosting in a process of its own, audio playing at real time from a thread
// (blocks of 512 frames at 48 kHz, paced by the clock, a signal whose level keeps moving so the
// meters move), and the editor open in a real window that nobody touches, the pointer elsewhere.
// The CPU time of the whole process (every thread; the X server is another process) is taken
// over a few seconds in each of four states: the host's window holding an empty component, the
// editor open in it, the window hidden as Ardour hides a closed plug-in window (the view stays
// attached and alive), and the hidden window without the editor. The editor's figures are net
// of the window without it, in % of one core. Needs an X server: scripts/bench runs it under
// xvfb-run.
//   build/bench/editor_cost/editor_cost_bench [--seconds=8] [--plugin=Wendrax|Lumora|Tessik] [--threads]
// --threads adds each state's busiest threads and when it was measured, in seconds of the monotonic
// clock: `perf record -k CLOCK_MONOTONIC` of a run, sliced with `perf report --time from,to`, shows
// where each state's time goes.
#include "common/TolerantXErrors.h"
#include "host/HostLoading.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include <spawn.h>
#include <unistd.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int settleMs = 1500;   // after each change, before a measurement starts

    // A hidden window: JUCE's X11 window hands its last paints over for 3 s after the last one,
    // then its timer sleeps (cmake/patches/juce_gui_basics.patch). The hidden editor is measured
    // after that, as it stays while a host keeps a closed plug-in window hidden.
    constexpr int settleHiddenMs = 4000;

    // The editor's targets, in % of one core.
    constexpr double openTarget = 3.0, hiddenTarget = 0.5;

    struct Plugin
    {
        const char* name;
        const char* bundlePath;   // the module binary inside the bundle
        bool isReference;
    };

    // The yardstick first: a minimal plug-in with one knob and a 16 ms timer
    // (EditorCostReferenceEntry.cpp), what the framework costs on this machine.
    const Plugin plugins[] = {
        { "reference", KV_BUNDLE_REFERENCE, true },
        { "Wendrax", KV_BUNDLE_WENDRAX, false },
        { "Lumora", KV_BUNDLE_LUMORA, false },
        { "Tessik", KV_BUNDLE_TESSIK, false },
    };

    // One plug-in's figures, as its process hands them to the program that started it: the
    // editor open and hidden (each net of the host's window without it), their wakeups, and
    // what the host costs without the editor (window open, hidden, the polling thread).
    struct Figures
    {
        double open = 0.0, hidden = 0.0, openWakeups = 0.0, hiddenWakeups = 0.0;
        double windowOpen = 0.0, windowHidden = 0.0, polling = 0.0;

        static constexpr const char* tag = "figures:";

        juce::String toLine() const
        {
            juce::String line (tag);
            for (double v : { open, hidden, openWakeups, hiddenWakeups, windowOpen, windowHidden, polling })
                line << " " << v;
            return line;
        }

        static std::optional<Figures> fromLine (const juce::String& line)
        {
            juce::StringArray tokens;
            tokens.addTokens (line.fromFirstOccurrenceOf (tag, false, false), " ", "");
            tokens.removeEmptyStrings();
            if (! line.startsWith (tag) || tokens.size() != 7)
                return std::nullopt;

            Figures f;
            double* fields[] = { &f.open, &f.hidden, &f.openWakeups, &f.hiddenWakeups, &f.windowOpen, &f.windowHidden, &f.polling };
            for (int i = 0; i < 7; ++i)
                *fields[i] = tokens[i].getDoubleValue();
            return f;
        }
    };

    // CPU time, and the times a thread went to sleep (voluntary context switches: on an idle
    // editor nearly each is a timer or an event waking a thread, whose cost varies with the machine).
    struct Usage
    {
        double cpuSeconds = 0.0, wakeups = 0.0;

        Usage operator- (const Usage& o) const noexcept { return { cpuSeconds - o.cpuSeconds, wakeups - o.wakeups }; }
        Usage operator+ (const Usage& o) const noexcept { return { cpuSeconds + o.cpuSeconds, wakeups + o.wakeups }; }
        Usage operator/ (double seconds) const noexcept { return { cpuSeconds / seconds, wakeups / seconds }; }
    };

    // The whole process, every thread that ever ran in it included.
    Usage processUsage()
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        const auto seconds = [] (const timeval& t) { return (double) t.tv_sec + 1.0e-6 * (double) t.tv_usec; };
        return { seconds (usage.ru_utime) + seconds (usage.ru_stime), (double) usage.ru_nvcsw };
    }

    // Each live thread of this process, by thread id, with its name.
    struct ThreadUsage
    {
        juce::String name;
        Usage usage;
    };

    std::map<int, ThreadUsage> threadUsages()
    {
        std::map<int, ThreadUsage> threads;

        for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc/self/task"), false, "*",
                                                                juce::File::findDirectories))
        {
            const auto task = entry.getFile();
            // schedstat: nanoseconds on a CPU, nanoseconds waiting for one, time slices.
            const auto onCpu = task.getChildFile ("schedstat").loadFileAsString().upToFirstOccurrenceOf (" ", false, false);
            const auto status = task.getChildFile ("status").loadFileAsString();
            const auto sleeps = status.fromFirstOccurrenceOf ("\nvoluntary_ctxt_switches:", false, false).trimStart().getLargeIntValue();
            threads[task.getFileName().getIntValue()] = { task.getChildFile ("comm").loadFileAsString().trim(),
                                                          { 1.0e-9 * (double) onCpu.getLargeIntValue(), (double) sleeps } };
        }

        return threads;
    }

    //==============================================================================
    // The host's audio thread: one block every 512 / 48000 s by the clock, like a sound card's
    // callback. The input is a 220 Hz sine whose level sweeps between -36 and -6 dBFS and back
    // every 4 s, so peak, RMS and the hold line keep moving.
    class RealTimeAudio
    {
    public:
        explicit RealTimeAudio (juce::AudioPluginInstance& p)
            : plugin (p),
              buffer (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels(), 1), blockSize),
              thread ([this] { run(); })
        {
        }

        ~RealTimeAudio()
        {
            running = false;
            thread.join();
        }

    private:
        void run()
        {
            pthread_setname_np (pthread_self(), "host audio");
            using Clock = std::chrono::steady_clock;
            const auto period = std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (blockSize / sampleRate));
            auto next = Clock::now();
            juce::MidiBuffer midi;

            while (running)
            {
                next += period;
                std::this_thread::sleep_until (next);
                fill();
                plugin.processBlock (buffer, midi);
                midi.clear();
            }
        }

        void fill()
        {
            for (int i = 0; i < blockSize; ++i, ++frame)
            {
                const double t = (double) frame / sampleRate;
                const double sweep = 1.0 - std::abs (std::fmod (t / 2.0, 2.0) - 1.0);   // 0 .. 1 .. 0 over 4 s
                const double gain = juce::Decibels::decibelsToGain (-36.0 + 30.0 * sweep);
                const auto sample = (float) (gain * std::sin (juce::MathConstants<double>::twoPi * 220.0 * t));

                for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                    buffer.setSample (ch, i, sample);
            }
        }

        juce::AudioPluginInstance& plugin;
        juce::AudioBuffer<float> buffer;
        juce::int64 frame = 0;
        std::atomic<bool> running { true };
        std::thread thread;
    };

    //==============================================================================
    // The host's plug-in window: a plain top-level window holding JUCE's view of the plug-in
    // (VST3PluginWindow, which creates the plug-in's view and attaches it to an X window of its
    // own inside this one, as Linux hosts attach views) or, for the measurements without an
    // editor, an empty component. No title bar of JUCE's drawing: the host paints nothing while
    // it stands.
    class HostWindow : public juce::DocumentWindow
    {
    public:
        explicit HostWindow (juce::Component& content)
            : juce::DocumentWindow ("editor_cost_bench", juce::Colours::black, 0, false)
        {
            setUsingNativeTitleBar (true);
            setContentNonOwned (&content, true);
            setTopLeftPosition (0, 0);
            addToDesktop();
            setVisible (true);
        }

        void closeButtonPressed() override {}
    };

    //==============================================================================
    // What one measurement found, per second: the whole process, and each thread that lived
    // through it.
    struct Measurement
    {
        struct Thread
        {
            int id;
            juce::String name;
            Usage perSecond;
        };

        Usage process;                 // per second
        std::vector<Thread> threads;   // busiest first
        double from = 0.0, to = 0.0;   // seconds of the monotonic clock (perf record -k CLOCK_MONOTONIC)

        // JUCE's plug-in client on Linux runs the plug-in's messages on a thread of its own that
        // polls every millisecond, until a view attaches to the host's run loop; from then until
        // the last view goes the host's loop runs them and that thread is stopped. Its name is
        // too long for Linux, so it keeps the name of the process's main thread.
        Usage pollingThread() const
        {
            Usage sum;
            for (const auto& t : threads)
                if (t.id != (int) getpid() && t.name == mainThreadName())
                    sum = sum + t.perSecond;
            return sum;
        }

        // The process as it would be with the plug-in's messages on the host's loop.
        Usage withoutPollingThread() const { return process - pollingThread(); }

        static juce::String mainThreadName()
        {
            return juce::File ("/proc/self/comm").loadFileAsString().trim();
        }
    };

    // One plug-in in this process: the message loop takes the steps in order, each one's action
    // then, after settling, a measurement.
    class CostRun : private juce::Timer
    {
    public:
        CostRun (const Plugin& p, double secondsEach)
            : plugin (p), measureMs (juce::roundToInt (secondsEach * 1000.0))
        {
            empty.setSize (400, 400);
        }

        ~CostRun() override
        {
            stopTimer();
            window.reset();
            editor.reset();
            audio.reset();
            if (instance != nullptr)
                instance->releaseResources();
        }

        bool start()
        {
            instance = loadThroughJuceHost (bundleFile (plugin.bundlePath), sampleRate, blockSize);
            if (instance == nullptr)
                return false;

            instance->enableAllBuses();
            instance->prepareToPlay (sampleRate, blockSize);

            // The pair on a Link ID of its own, so that instances in other programs on this
            // machine (the test suite, a DAW) do not move its read-outs or start flow dots.
            for (auto* p : instance->getParameters())
                if (p->getName (100) == "Link ID")
                    p->setValueNotifyingHost (1.0f);

            audio = std::make_unique<RealTimeAudio> (*instance);

            // Nobody touches the editor: the pointer rests in the far corner of the screen.
            if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
                juce::Desktop::setMousePosition (display->totalArea.getBottomRight() - juce::Point<int> (2, 2));

            beginStep();
            return true;
        }

        // The editor open and hidden, each net of the same window without the editor (and
        // without the polling thread, which stops while a view is attached), then what the
        // host costs without the editor; in % of one core.
        Figures figures() const
        {
            const auto open = results[editorOpen].process - results[windowOpen].withoutPollingThread();
            const auto hidden = results[editorHidden].process - results[windowHidden].withoutPollingThread();

            return { 100.0 * open.cpuSeconds, 100.0 * hidden.cpuSeconds, open.wakeups, hidden.wakeups,
                     100.0 * results[windowOpen].withoutPollingThread().cpuSeconds,
                     100.0 * results[windowHidden].withoutPollingThread().cpuSeconds,
                     100.0 * results[windowOpen].pollingThread().cpuSeconds };
        }

        // Every step's busiest threads, for finding where the time goes.
        void printThreads() const
        {
            for (size_t i = 0; i < results.size(); ++i)
            {
                std::printf ("  %s, %s (%.3f to %.3f s): the whole process %.1f %%, %.0f wakeups/s\n", plugin.name,
                             stepNames[i], results[i].from, results[i].to, 100.0 * results[i].process.cpuSeconds,
                             results[i].process.wakeups);
                for (const auto& t : results[i].threads)
                    if (t.perSecond.cpuSeconds >= 0.0005)
                        std::printf ("    %-16s %6d %5.1f %% %6.0f wakeups/s\n", t.name.toRawUTF8(), t.id,
                                     100.0 * t.perSecond.cpuSeconds, t.perSecond.wakeups);
            }
            std::fflush (stdout);
        }

    private:
        // The steps, in their order: the host's window without an editor, the editor open in it,
        // the window hidden, and the hidden window without the editor again.
        enum Step { windowOpen, editorOpen, editorHidden, windowHidden, numSteps };
        static constexpr const char* stepNames[numSteps] { "window without the editor", "editor open, idle",
                                                           "editor hidden", "hidden window without the editor" };

        void beginStep()
        {
            switch (step)
            {
                case windowOpen:
                    window = std::make_unique<HostWindow> (empty);
                    break;
                case editorOpen:
                    editor.reset (instance->createEditorIfNeeded());
                    window->setContentNonOwned (editor.get(), true);
                    break;
                case editorHidden:
                    window->setVisible (false);
                    break;
                case windowHidden:
                    window->setContentNonOwned (&empty, true);
                    editor.reset();
                    break;
                default:
                    break;
            }

            // JUCE leaves its requests to the X server in the connection's buffer until it next
            // reads from the server; a host sends them at once. A question to the server (here,
            // whether the window is minimised) sends them.
            if (auto* peer = window->getPeer())
                peer->isMinimised();

            settling = true;
            startTimer (step == editorHidden ? settleHiddenMs : settleMs);
        }

        void timerCallback() override
        {
            if (settling)
            {
                settling = false;
                threadsAtStart = threadUsages();
                processAtStart = processUsage();
                wallAtStart = juce::Time::getMillisecondCounterHiRes();
                startTimer (measureMs);
                return;
            }

            const double wall = 1.0e-3 * (juce::Time::getMillisecondCounterHiRes() - wallAtStart);

            auto& result = results[(size_t) step];
            result.process = (processUsage() - processAtStart) / wall;
            result.from = 1.0e-3 * wallAtStart;
            result.to = result.from + wall;
            for (const auto& [id, end] : threadUsages())
                if (const auto begin = threadsAtStart.find (id); begin != threadsAtStart.end())
                    result.threads.push_back ({ id, end.name, (end.usage - begin->second.usage) / wall });
            std::sort (result.threads.begin(), result.threads.end(),
                       [] (const auto& a, const auto& b) { return a.perSecond.cpuSeconds > b.perSecond.cpuSeconds; });

            if (++step < numSteps)
            {
                beginStep();
                return;
            }

            stopTimer();
            juce::MessageManager::getInstance()->stopDispatchLoop();
        }

        const Plugin& plugin;
        const int measureMs;
        int step = windowOpen;
        bool settling = false;
        std::map<int, ThreadUsage> threadsAtStart;
        Usage processAtStart;
        double wallAtStart = 0.0;
        std::array<Measurement, numSteps> results;

        std::unique_ptr<juce::AudioPluginInstance> instance;
        std::unique_ptr<RealTimeAudio> audio;
        juce::Component empty;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        std::unique_ptr<HostWindow> window;
    };

    //==============================================================================
    // One plug-in, in this process: the host's message loop runs until its steps are done.
    int measureOne (const Plugin& plugin, double seconds, bool withThreads)
    {
        // The pair keeps lock files under the user's configuration folder: a private one here.
        const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getNonexistentChildFile ("kv_editor_cost_home", "", false);
        home.createDirectory();
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

        int result = 1;
        {
            juce::ScopedJuceInitialiser_GUI gui;
            CostRun run (plugin, seconds);

            if (run.start())
            {
                juce::MessageManager::getInstance()->runDispatchLoop();
                std::printf ("%s\n", run.figures().toLine().toRawUTF8());
                if (withThreads)
                    run.printThreads();
                result = 0;
            }
            else
            {
                std::fprintf (stderr, "%s: the bundle did not load (%s)\n", plugin.name, plugin.bundlePath);
            }
        }

        home.deleteRecursively();
        return result;
    }

    // Runs this program again with `arguments`, its output and diagnostics kept in files; answers
    // its output, or nothing when it failed (its diagnostics then go to stderr).
    std::optional<juce::String> runChild (std::vector<std::string> arguments)
    {
        std::vector<char*> argv;
        for (auto& a : arguments)
            argv.push_back (a.data());
        argv.push_back (nullptr);

        // Diagnostics (among them the X errors a bare X server answers some of the framework's
        // requests with) are shown only when the child fails.
        char out[] = "/tmp/kv_editor_cost_XXXXXX";
        char err[] = "/tmp/kv_editor_cost_XXXXXX";
        const int outFd = mkstemp (out), errFd = mkstemp (err);
        if (outFd < 0 || errFd < 0)
            return std::nullopt;

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_adddup2 (&actions, outFd, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2 (&actions, errFd, STDERR_FILENO);

        pid_t pid = 0;
        int status = 0;
        const auto self = std::filesystem::read_symlink ("/proc/self/exe").string();
        const bool ok = posix_spawn (&pid, self.c_str(), &actions, nullptr, argv.data(), environ) == 0
                        && waitpid (pid, &status, 0) == pid && WIFEXITED (status) && WEXITSTATUS (status) == 0;
        posix_spawn_file_actions_destroy (&actions);

        const auto output = juce::File (out).loadFileAsString();
        if (! ok)
            std::fprintf (stderr, "%s%s", output.toRawUTF8(), juce::File (err).loadFileAsString().toRawUTF8());

        for (auto [fd, path] : { std::pair<int, const char*> { outFd, out }, { errFd, err } })
        {
            close (fd);
            unlink (path);
        }

        return ok ? std::optional<juce::String> (output) : std::nullopt;
    }

    // Each plug-in in a process of its own, as a host process with only that plug-in: this
    // program started again with --child and the plug-in's name.
    int measureEach (const std::vector<const Plugin*>& chosen, double seconds, bool withThreads)
    {
        std::printf ("What an idle editor costs its host: CPU time of the whole host process (every thread) in %% of\n"
                     "one core, over %g s per state, audio playing at 48 kHz in blocks of %d. The editor's figures are\n"
                     "net of the same host window without the editor, open or hidden (! over the target: open %g %%,\n"
                     "hidden %g %%), with the times per second a thread of the process went to sleep (wakeups).\n"
                     "\"reference\" is a minimal JUCE plug-in with one knob and a 16 ms timer; \"x ref\" is an editor's\n"
                     "open cost in multiples of its. Without a view, JUCE's plug-in client polls for the plug-in's\n"
                     "messages every millisecond on a thread of its own (\"polling\"); that thread stops while a view\n"
                     "is attached, so the host's own figures leave it out.\n\n",
                     seconds, blockSize, openTarget, hiddenTarget);
        std::printf ("             the editor               wakeups/s      the host without the editor\n"
                     "plug-in     open, idle  hidden  x ref   open hidden    window  hidden  polling\n");
        std::fflush (stdout);

        std::optional<double> referenceOpen;
        int failures = 0;

        for (const auto* p : chosen)
        {
            if (p->isReference && ! juce::File (p->bundlePath).existsAsFile())
            {
                std::printf ("reference   (not built: cmake --build <build folder> --target EditorCostReference_VST3)\n");
                continue;
            }

            std::vector<std::string> arguments { "editor_cost_bench", "--child", std::string ("--plugin=") + p->name,
                                                 "--seconds=" + std::to_string (seconds) };
            if (withThreads)
                arguments.push_back ("--threads");

            const auto output = runChild (arguments);
            const auto figures = output.has_value() ? Figures::fromLine (output->upToFirstOccurrenceOf ("\n", false, false))
                                                    : std::nullopt;
            if (! figures.has_value())
            {
                std::fprintf (stderr, "%s: the measurement failed\n", p->name);
                ++failures;
                continue;
            }

            const auto& f = *figures;
            if (p->isReference)
                referenceOpen = f.open;

            const auto flag = [p] (bool withinTarget) { return p->isReference || withinTarget ? " " : "!"; };
            const auto ratio = referenceOpen.has_value() && ! p->isReference && *referenceOpen > 0.0
                                   ? juce::String (f.open / *referenceOpen, 1) : juce::String();

            std::printf ("%-10s %7.1f %%%s %5.1f %%%s %5s %6.0f %6.0f   %5.1f %% %5.1f %% %6.1f %%\n", p->name,
                         f.open, flag (f.open <= openTarget), f.hidden, flag (f.hidden <= hiddenTarget), ratio.toRawUTF8(),
                         f.openWakeups, f.hiddenWakeups, f.windowOpen, f.windowHidden, f.polling);
            if (withThreads)
                std::printf ("%s", output->fromFirstOccurrenceOf ("\n", false, false).toRawUTF8());
            std::fflush (stdout);
        }

        return failures == 0 ? 0 : 1;
    }
}

int main (int argc, char** argv)
{
    double seconds = 8.0;
    bool child = false, withThreads = false;
    std::vector<const Plugin*> chosen;

    // Options of other benchmark programs (scripts/bench passes its arguments to all) are ignored.
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);

        if (arg.startsWith ("--seconds="))
            seconds = juce::jmax (1.0, arg.fromFirstOccurrenceOf ("=", false, false).getDoubleValue());
        else if (arg == "--child")
            child = true;
        else if (arg == "--threads")
            withThreads = true;
        else if (arg.startsWith ("--plugin="))
            for (const auto& p : plugins)
                if (arg.endsWith (juce::String ("=") + p.name))
                    chosen.push_back (&p);
    }

    if (chosen.empty())
        for (const auto& p : plugins)
            chosen.push_back (&p);

    if (child)
        return measureOne (*chosen.front(), seconds, withThreads);

    if (! xtest::displayAvailable())
    {
        std::fprintf (stderr, "editor_cost_bench needs an X server (run it under xvfb-run)\n");
        return 1;
    }

    return measureEach (chosen, seconds, withThreads);
}
