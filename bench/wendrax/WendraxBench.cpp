// Cost of Wendrax's processBlock per stereo frame at 48 kHz, with every stage active and at
// the defaults, against a plain reference kernel timed in the same run.
//   build/bench/wendrax/wendrax_bench
#include "wendrax/processor/WendraxAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <random>

namespace
{
    // The rate passed to prepareToPlay and used by the reference kernel's filter design.
    constexpr double sampleRate = 48000.0;

    // Fills a stereo buffer with uniform noise in [-0.5, 0.5). The fixed seed gives every
    // benchmark and every run the same samples. Both channels draw from one generator, left first,
    // so left and right differ.
    juce::AudioBuffer<float> noise (int numSamples)
    {
        juce::AudioBuffer<float> b (2, numSamples);
        std::mt19937 rng (1234);
        std::uniform_real_distribution<float> dist (-0.5f, 0.5f);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < numSamples; ++i)
                b.setSample (ch, i, dist (rng));
        return b;
    }

    void setParam (WendraxAudioProcessor& p, const char* id, float value)
    {
        auto* param = p.parameters.getParameter (id);
        // The value is given in the parameter's own units and mapped through its range to the 0..1
        // the host side expects.
        param->setValueNotifyingHost (param->convertTo0to1 (value));
    }

    // Every stage at work: all-pass on both channels (the right one second order), delays,
    // pan, width, mid/side gains, asymmetry, rotation and bass mono.
    void makeFullyActive (WendraxAudioProcessor& p)
    {
        const std::pair<const char*, float> settings[] = {
            { "gainL", -1.0f }, { "gainR", 1.5f }, { "apPhaseL", 135.0f }, { "apFcL", 700.0f },
            { "apPhaseR", 90.0f }, { "apOrder2R", 1.0f }, { "apFcR", 2500.0f }, { "apQR", 0.7f },
            { "delayL", 10.0f }, { "delayR", 3.33f }, { "panL", 20.0f }, { "panR", -30.0f },
            { "width", 150.0f }, { "midGain", 2.0f }, { "sideGain", -3.0f }, { "asymmetry", 20.0f },
            { "rotation", 10.0f }, { "monoMakerInt", 80.0f }, { "monoMakerFreq", 120.0f }, { "trimOut", -0.5f },
        };
        for (auto& [id, v] : settings)
            setParam (p, id, v);
    }

    void chain (benchmark::State& state, bool active)
    {
        const int blockSize = (int) state.range (0);
        WendraxAudioProcessor proc;
        if (active)
            makeFullyActive (proc);
        proc.prepareToPlay (sampleRate, blockSize);

        // The noise is made once; each iteration copies it back into the working buffer, so every
        // block processes the same input instead of the previous block's output.
        const auto source = noise (blockSize);
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (auto _ : state)
        {
            buffer.copyFrom (0, 0, source, 0, 0, blockSize);
            buffer.copyFrom (1, 0, source, 1, 0, blockSize);
            proc.processBlock (buffer, midi);
            // These keep the compiler from dropping the processing as unused.
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
            benchmark::ClobberMemory();
        }
        // One item is one stereo frame, so items_per_second becomes the per-frame cost that
        // SummaryReporter reports.
        state.SetItemsProcessed (state.iterations() * blockSize);
    }

    //==========================================================================
    // The reference: written straightforwardly, per sample two linear gain ramps, one
    // fractional delay read per channel from a 4096-sample ring, a 2 x 2 pan matrix,
    // mid/side width and four double-precision TDF2 biquads per channel.
    struct ReferenceKernel
    {
        struct Biquad
        {
            // Transposed direct form II state: s1 and s2 carry the partial sums from one sample to
            // the next.
            double b0, b1, b2, a1, a2, s1 = 0, s2 = 0;

            double process (double x)
            {
                const double y = b0 * x + s1;
                s1 = b1 * x - a1 * y + s2;
                s2 = b2 * x - a2 * y;
                return y;
            }
        };

        // Power-of-two rings, so `& 4095` wraps every index, negative ones included: with write at
        // 10 and i0 at 123, 10 - 123 = -113 and -113 & 4095 = 3983.
        float ringL[4096] {}, ringR[4096] {};
        int write = 0;
        float gainL = 0.5f, gainR = 0.5f, stepL = 0.0f, stepR = 0.0f, targetL = 1.0f, targetR = 1.0f;
        // A fractional delay: i0 becomes 123 and frac about 0.4.
        float delay = 123.4f;
        float pan[2][2] { { 0.9f, 0.1f }, { 0.2f, 0.8f } };
        float width = 1.3f;
        Biquad filters[2][4];

        ReferenceKernel()
        {
            // Peaking-like coefficients from a simple stable design, distinct per stage.
            for (int ch = 0; ch < 2; ++ch)
                for (int k = 0; k < 4; ++k)
                {
                    // Centre frequency 100 + 900 k + 50 ch Hz; for example k = 3 on the right
                    // channel gives 2850 Hz. The 0.8 in alpha sets the bandwidth, and the 1.2 on
                    // the numerator gives the peak.
                    const double w = 2.0 * 3.14159265358979 * (100.0 + 900.0 * k + 50.0 * ch) / sampleRate;
                    const double alpha = std::sin (w) / (2.0 * 0.8), c = std::cos (w), a0 = 1.0 + alpha;
                    filters[ch][k] = { (1.0 + alpha * 1.2) / a0, -2.0 * c / a0, (1.0 - alpha * 1.2) / a0,
                                       -2.0 * c / a0, (1.0 - alpha) / a0 };
                }
        }

        void process (float* left, float* right, int n)
        {
            // A new ramp every block, so the gains are always moving.
            targetL = targetL > 0.9f ? 0.8f : 1.0f;
            // The targets alternate: the first block ramps left from 0.5 toward 0.8, the next
            // toward 1.0, and so on.
            targetR = targetR > 0.9f ? 0.85f : 1.0f;
            // The step spreads the ramp over the block so the gain lands on its target at the last
            // sample; with n = 64 and 0.5 to 0.8 the step is 0.3 / 64, about 0.0047.
            stepL = (targetL - gainL) / (float) n;
            stepR = (targetR - gainR) / (float) n;

            const int i0 = (int) delay;
            const float frac = delay - (float) i0;

            for (int i = 0; i < n; ++i)
            {
                gainL += stepL;
                gainR += stepR;
                float l = left[i] * gainL;
                float r = right[i] * gainR;

                // The sample is written before the reads, so the taps at write - 123 and write -
                // 124 are the frames from 123 and 124 samples ago. Blending them with 0.6 and 0.4
                // gives a delay of 123.4 samples.
                ringL[write] = l;
                ringR[write] = r;
                l = (1.0f - frac) * ringL[(write - i0) & 4095] + frac * ringL[(write - i0 - 1) & 4095];
                r = (1.0f - frac) * ringR[(write - i0) & 4095] + frac * ringR[(write - i0 - 1) & 4095];
                write = (write + 1) & 4095;

                // Each output mixes both inputs: pl = 0.9 l + 0.2 r, pr = 0.1 l + 0.8 r.
                const float pl = l * pan[0][0] + r * pan[1][0];
                const float pr = l * pan[0][1] + r * pan[1][1];

                const float mid = 0.5f * (pl + pr);
                // Only the side part is scaled by width, so 1.3 widens the image while mid + side
                // and mid - side keep the mid.
                const float side = 0.5f * (pl - pr) * width;
                double outL = mid + side;
                double outR = mid - side;

                // Four sections in series per channel, run in double precision.
                for (int k = 0; k < 4; ++k)
                {
                    outL = filters[0][k].process (outL);
                    outR = filters[1][k].process (outR);
                }

                left[i] = (float) outL;
                right[i] = (float) outR;
            }
        }
    };

    void reference (benchmark::State& state)
    {
        const int blockSize = (int) state.range (0);
        ReferenceKernel kernel;
        const auto source = noise (blockSize);
        juce::AudioBuffer<float> buffer (2, blockSize);

        for (auto _ : state)
        {
            buffer.copyFrom (0, 0, source, 0, 0, blockSize);
            buffer.copyFrom (1, 0, source, 1, 0, blockSize);
            kernel.process (buffer.getWritePointer (0), buffer.getWritePointer (1), blockSize);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed (state.iterations() * blockSize);
    }

    // Keeps each benchmark's fastest repetition (time per frame) for the summary: on a
    // shared machine the minimum is the steadiest estimate of what the code itself costs.
    class SummaryReporter : public benchmark::ConsoleReporter
    {
    public:
        // Keyed as function name, a slash, then the arguments, which gives names such as
        // reference/64 or chain/active/512, the forms main looks up.
        std::map<std::string, double> nsPerFrame;

        void ReportRuns (const std::vector<Run>& runs) override
        {
            ConsoleReporter::ReportRuns (runs);
            for (const auto& r : runs)
            {
                // Only per-repetition runs count. The aggregate rows (mean, median, deviation) and
                // runs without the items counter are skipped.
                if (r.run_type != Run::RT_Iteration || r.counters.count ("items_per_second") == 0)
                    continue;
                // Frames per second become nanoseconds per frame: for example 2e7 items per second
                // gives 50 ns.
                const double ns = 1.0e9 / r.counters.at ("items_per_second").value;
                const auto name = r.run_name.function_name + "/" + r.run_name.args;
                auto it = nsPerFrame.find (name);
                // Of the nine repetitions, the smallest time per frame stays.
                if (it == nsPerFrame.end() || ns < it->second)
                    nsPerFrame[name] = ns;
            }
        }
    };

    constexpr int repetitions = 9;
}

// The same chain with every stage set and at its defaults, each at blocks of 64 and 512.
BENCHMARK_CAPTURE (chain, active, true)->Arg (64)->Arg (512)->Repetitions (repetitions)->MinTime (0.1);
BENCHMARK_CAPTURE (chain, defaults, false)->Arg (64)->Arg (512)->Repetitions (repetitions)->MinTime (0.1);
BENCHMARK (reference)->Arg (64)->Arg (512)->Repetitions (repetitions)->MinTime (0.1);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);

    std::cout << "\nns per stereo frame at 48 kHz, and the ratio to the reference kernel\n";
    for (int block : { 64, 512 })
    {
        const auto b = std::to_string (block);
        // operator[] gives 0 for a name that did not run, for example one filtered out on the
        // command line. The ratio check below then prints 0 instead of dividing by it.
        const double ref = reporter.nsPerFrame["reference/" + b];
        for (const char* name : { "active", "defaults" })
        {
            const double ns = reporter.nsPerFrame[std::string ("chain/") + name + "/" + b];
            std::printf ("block %4d  chain %-8s %7.2f ns   reference %7.2f ns   ratio %.2f\n",
                         block, name, ns, ref, ref > 0.0 ? ns / ref : 0.0);
        }
    }
    benchmark::Shutdown();
    return 0;
}
