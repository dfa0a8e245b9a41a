/*
 * Test helpers that save a processor's state, build framed state blobs from raw text or XML, parse
 * blobs back to XML, and run a test body in isolation. On POSIX, runContained forks a child with
 * CPU and address-space limits and reads its message back through a pipe. It then reports an exit
 * code, a signal or a timeout. On Windows the body runs on a detached thread limited only by
 * wall-clock time. On both, an empty returned string means success, and exceptions become message
 * text.
 */
#include "StateTestSupport.h"
#include "common/StateBlobs.h"

#include <chrono>
#include <cstdio>
#include <thread>

#if JUCE_WINDOWS
 #include <future>
#else
 #include <csignal>
 #include <fcntl.h>
 #include <sys/resource.h>
 #include <sys/wait.h>
 #include <unistd.h>
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 // Under AddressSanitizer or ThreadSanitizer the child's RLIMIT_AS cap is skipped, because those
 // runtimes reserve large address ranges.
 #define KV_TEST_SANITIZED 1
#else
 #define KV_TEST_SANITIZED 0
#endif

namespace StateTest
{
    juce::MemoryBlock saveState (WendraxAudioProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    juce::MemoryBlock frameText (const juce::String& xmlText)
    {
        // The length is counted in UTF-8 bytes, not characters, so it matches the std::string's
        // size: for example, "é" counts as 2.
        return StateBlobs::frame (xmlText.toStdString(), (juce::uint32) xmlText.getNumBytesAsUTF8());
    }

    juce::MemoryBlock frameXml (const juce::XmlElement& xml)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (xml, block);
        return block;
    }

    std::unique_ptr<juce::XmlElement> parseState (const juce::MemoryBlock& blob)
    {
        return juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    }

   #if JUCE_WINDOWS
    // Windows has no fork: the body runs in this process on a thread of its own, with the wall
    // clock as its only limit. A crash ends the whole test program (which fails the run), and a
    // body that overruns is left behind and reported as timed out.
    ChildResult runContained (const std::function<std::string()>& body, int seconds, size_t)
    {
        ChildResult result;
        // The task is shared so the detached thread keeps it alive after a timeout has already
        // returned from this function.
        auto task = std::make_shared<std::packaged_task<std::string()>> ([body]
        {
            try
            {
                return body();
            }
            catch (const std::exception& e)
            {
                return std::string ("exception: ") + e.what();
            }
            catch (...)
            {
                return std::string ("exception");
            }
        });

        auto outcome = task->get_future();
        std::thread ([task] { (*task)(); }).detach();

        // The wall-clock budget is twice the CPU budget plus five seconds; seconds = 3 gives 11
        // seconds.
        if (outcome.wait_for (std::chrono::seconds (2 * seconds + 5)) != std::future_status::ready)
        {
            result.timedOut = true;
            return result;
        }

        result.message = outcome.get();
        result.finished = true;
        // An empty message is the body's success signal and maps to exit code 0, matching the
        // forked child's exit status.
        result.exitCode = result.message.empty() ? 0 : 1;
        return result;
    }
   #else
    namespace
    {
        size_t currentAddressSpace()
        {
            // The first field of statm is the total program size in pages. If the read fails this
            // returns 0, and the limit becomes just extraBytes.
            size_t pages = 0;
            if (FILE* f = std::fopen ("/proc/self/statm", "r"))
            {
                if (std::fscanf (f, "%zu", &pages) != 1)
                    pages = 0;
                std::fclose (f);
            }
            return pages * (size_t) sysconf (_SC_PAGESIZE);
        }
    }

    ChildResult runContained (const std::function<std::string()>& body, int seconds, size_t extraBytes)
    {
        ChildResult result;
        int fds[2];
        if (pipe (fds) != 0)
            return result;

        // The limit is measured before forking, so the child gets the parent's current footprint
        // plus extraBytes of headroom.
        const size_t limit = currentAddressSpace() + extraBytes;
        const pid_t pid = fork();

        if (pid < 0)
        {
            close (fds[0]);
            close (fds[1]);
            return result;
        }

        if (pid == 0)
        {
            close (fds[0]);
            // The soft limit raises SIGXCPU after `seconds` of CPU time, and the hard limit one
            // second later kills the child.
            rlimit cpu { (rlim_t) seconds, (rlim_t) seconds + 1 };
            setrlimit (RLIMIT_CPU, &cpu);
           #if ! KV_TEST_SANITIZED
            rlimit as { (rlim_t) limit, (rlim_t) limit };
            setrlimit (RLIMIT_AS, &as);
           #else
            juce::ignoreUnused (limit);
           #endif

            std::string message;
            try
            {
                message = body();
            }
            catch (const std::exception& e)
            {
                message = std::string ("exception: ") + e.what();
            }
            catch (...)
            {
                message = "exception";
            }

            if (! message.empty())
                juce::ignoreUnused (write (fds[1], message.data(), message.size()));
            close (fds[1]);
            // _exit skips static destructors and atexit handlers inherited from the parent's
            // copied state.
            _exit (message.empty() ? 0 : 1);
        }

        close (fds[1]);
        // Non-blocking reads let the loop alternate between draining the pipe and polling waitpid.
        // This keeps a child writing a long message from stalling on a full pipe.
        fcntl (fds[0], F_SETFL, O_NONBLOCK);

        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (2 * seconds + 5);
        int status = 0;
        char chunk[512];

        for (;;)
        {
            ssize_t got;
            while ((got = read (fds[0], chunk, sizeof (chunk))) > 0)
                result.message.append (chunk, (size_t) got);

            const pid_t done = waitpid (pid, &status, WNOHANG);
            if (done == pid)
                break;

            if (std::chrono::steady_clock::now() > deadline)
            {
                // The killed child is reaped with a blocking wait, so status holds SIGKILL and no
                // zombie remains.
                kill (pid, SIGKILL);
                waitpid (pid, &status, 0);
                result.timedOut = true;
                break;
            }

            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }

        ssize_t got;
        // Any output written just before the child exited is collected here.
        while ((got = read (fds[0], chunk, sizeof (chunk))) > 0)
            result.message.append (chunk, (size_t) got);
        close (fds[0]);

        // A timed-out child was killed, so it falls to the signal branch and finished stays false.
        if (WIFEXITED (status) && ! result.timedOut)
        {
            result.finished = true;
            result.exitCode = WEXITSTATUS (status);
        }
        else if (WIFSIGNALED (status))
        {
            result.signal = WTERMSIG (status);
        }

        return result;
    }
   #endif
}
