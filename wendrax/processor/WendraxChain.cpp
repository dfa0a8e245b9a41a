// Wendrax's audio path: prepareToPlay and processBlock with the per-sample stereo chain.
//
// The chain runs in chunks of up to 64 samples, in two passes per chunk: the first carries
// everything with memory (gain, all-pass, delay, pan, bass-mono crossover), the second the
// memoryless stereo image (mid/side, width, gains, mutes, asymmetry, rotation, mono, trim),
// which the compiler can run several samples at a time. Every sample still goes through the
// same operations in the same order, so the result is what a sample-by-sample loop gives.
#include "wendrax/processor/WendraxAudioProcessor.h"

#include "shared/maths/Decibels.h"

#if (defined (__GNUC__) || defined (__clang__)) && defined (__x86_64__) && ! defined (_WIN32)
 #define WENDRAX_WIDE_VECTORS 1
 #define WENDRAX_INLINE inline __attribute__ ((always_inline))
 #define WENDRAX_INLINE_LAMBDA __attribute__ ((always_inline))
#else
 #define WENDRAX_WIDE_VECTORS 0
 #define WENDRAX_INLINE inline
 #define WENDRAX_INLINE_LAMBDA
#endif

using namespace WendraxDsp;
namespace Param = WendraxParameters;

namespace
{
    constexpr double shortRampSeconds = 0.02;
    constexpr double monoFreqRampSeconds = 0.15;
    constexpr double monoIntensityRampSeconds = 0.05;
    constexpr float degreesToRadians = 0.017453292f;
    constexpr float rotationThreshold = 1.0e-5f;
    constexpr int crossoverCheckInterval = 32;
    constexpr float crossoverTolerance = 0.05f;
    constexpr int chunkSize = 64;

    bool isOn (float raw) noexcept { return raw > 0.5f; }

    //==========================================================================
    // One channel's all-pass: the whole stages in series, then the next stage mixed in by
    // the fraction. Runs in double; an idle all-pass passes the sample as it is.
    WENDRAX_INLINE float runAllpass (float in, const AllpassPlan& p, double (&first)[8][2], double (&second)[8][4]) noexcept
    {
        if (! p.active())
            return in;

        double x = in;

        if (p.secondOrder)
        {
            for (int s = 0; s < p.wholeStages; ++s)
                x = biquadTickDF1 (x, p.design.second, second[s]);

            if (p.fractionalStage)
                x = x * (1.0 - p.fraction) + biquadTickDF1 (x, p.design.second, second[p.wholeStages]) * p.fraction;
        }
        else
        {
            for (int s = 0; s < p.wholeStages; ++s)
                x = allpass1Tick (x, p.design.first, first[s]);

            if (p.fractionalStage)
                x = x * (1.0 - p.fraction) + allpass1Tick (x, p.design.first, first[p.wholeStages]) * p.fraction;
        }

        return (float) x;
    }

    // The sections a channel runs within the parameter's range (up to 180 degrees: at most
    // three first-order or two second-order sections), held in locals for the block so that
    // their states can stay in registers. The same ticks as above, on copies of the states.
    struct CompactAllpass
    {
        double s0[4] {}, s1[4] {}, s2[4] {};

        static bool fits (const AllpassPlan& p) noexcept
        {
            return p.wholeStages <= (p.secondOrder ? 1 : 2);
        }

        void load (const AllpassPlan& p, const double (&first)[8][2], const double (&second)[8][4]) noexcept
        {
            if (p.secondOrder)
            {
                std::copy (second[0], second[0] + 4, s0);
                std::copy (second[1], second[1] + 4, s1);
            }
            else
            {
                std::copy (first[0], first[0] + 2, s0);
                std::copy (first[1], first[1] + 2, s1);
                std::copy (first[2], first[2] + 2, s2);
            }
        }

        void store (const AllpassPlan& p, double (&first)[8][2], double (&second)[8][4]) const noexcept
        {
            if (p.secondOrder)
            {
                std::copy (s0, s0 + 4, second[0]);
                std::copy (s1, s1 + 4, second[1]);
            }
            else
            {
                std::copy (s0, s0 + 2, first[0]);
                std::copy (s1, s1 + 2, first[1]);
                std::copy (s2, s2 + 2, first[2]);
            }
        }

        WENDRAX_INLINE float run (float in, const AllpassPlan& p) noexcept
        {
            if (! p.active())
                return in;

            double x = in;
            auto mix = [&p] (double dry, double wet) WENDRAX_INLINE_LAMBDA { return dry * (1.0 - p.fraction) + wet * p.fraction; };

            // Each case names its sections outright, so that their states stay in registers.
            if (p.secondOrder)
            {
                const auto& c = p.design.second;
                if (p.wholeStages == 0)
                {
                    x = mix (x, biquadTickDF1 (x, c, s0));
                }
                else
                {
                    x = biquadTickDF1 (x, c, s0);
                    if (p.fractionalStage)
                        x = mix (x, biquadTickDF1 (x, c, s1));
                }
            }
            else
            {
                const double c = p.design.first;
                if (p.wholeStages == 0)
                {
                    x = mix (x, allpass1Tick (x, c, s0));
                }
                else if (p.wholeStages == 1)
                {
                    x = allpass1Tick (x, c, s0);
                    if (p.fractionalStage)
                        x = mix (x, allpass1Tick (x, c, s1));
                }
                else
                {
                    x = allpass1Tick (allpass1Tick (x, c, s0), c, s1);
                    if (p.fractionalStage)
                        x = mix (x, allpass1Tick (x, c, s2));
                }
            }

            return (float) x;
        }
    };

    //==========================================================================
    // A delay read split into its whole and fractional parts.
    struct DelayTap
    {
        bool direct = true;   // below 0.001 samples: the sample just written
        int whole = 0;
        float fraction = 0.0f;

        explicit DelayTap (float d) noexcept
        {
            if (d < 0.001f)
                return;
            direct = false;
            whole = (int) d;
            fraction = d - (float) whole;
        }

        WENDRAX_INLINE float read (const float* line, int mask, int w, float justWritten) const noexcept
        {
            if (direct)
                return justWritten;
            const float newer = whole == 0 ? justWritten : line[(w - whole) & mask];
            return (1.0f - fraction) * newer + fraction * line[(w - whole - 1) & mask];
        }
    };

    //==========================================================================
    // Four doubles worked on together: the crossover lanes {low L, low R, high L, high R}.
   #if defined (__GNUC__) || defined (__clang__)
    typedef double Lanes4 __attribute__ ((vector_size (32)));
   #else
    struct Lanes4
    {
        double v[4];
        double& operator[] (int i) noexcept { return v[i]; }
        double operator[] (int i) const noexcept { return v[i]; }
        friend Lanes4 operator+ (Lanes4 a, const Lanes4& b) noexcept { for (int i = 0; i < 4; ++i) a.v[i] += b.v[i]; return a; }
        friend Lanes4 operator- (Lanes4 a, const Lanes4& b) noexcept { for (int i = 0; i < 4; ++i) a.v[i] -= b.v[i]; return a; }
        friend Lanes4 operator* (Lanes4 a, const Lanes4& b) noexcept { for (int i = 0; i < 4; ++i) a.v[i] *= b.v[i]; return a; }
    };
   #endif

   #if defined (__GNUC__) || defined (__clang__)
    typedef float Floats4 __attribute__ ((vector_size (16)));
    WENDRAX_INLINE Floats4 toFloats (const Lanes4& x) noexcept { return __builtin_convertvector (x, Floats4); }
   #else
    struct Floats4
    {
        float v[4];
        float operator[] (int i) const noexcept { return v[i]; }
    };
    WENDRAX_INLINE Floats4 toFloats (const Lanes4& x) noexcept { return { { (float) x[0], (float) x[1], (float) x[2], (float) x[3] } }; }
   #endif

    // Both sections share the coefficients: low-pass in lanes 0-1, high-pass in lanes 2-3.
    struct CrossoverLanes
    {
        Lanes4 b0, b1, b2, a1, a2;

        void load (const Biquad& lp, const Biquad& hp) noexcept
        {
            b0 = Lanes4 { lp.b0, lp.b0, hp.b0, hp.b0 };
            b1 = Lanes4 { lp.b1, lp.b1, hp.b1, hp.b1 };
            b2 = Lanes4 { lp.b2, lp.b2, hp.b2, hp.b2 };
            a1 = Lanes4 { lp.a1, lp.a1, hp.a1, hp.a1 };
            a2 = Lanes4 { lp.a2, lp.a2, hp.a2, hp.a2 };
        }
    };

    // The transposed-direct-form-II states {s1, s2} of one section in all four lanes.
    struct CrossoverSection
    {
        Lanes4 s1, s2;

        // x becomes the section's output.
        WENDRAX_INLINE void tick (Lanes4& x, const CrossoverLanes& c) noexcept
        {
            const Lanes4 y = c.b0 * x + s1;
            s1 = c.b1 * x - c.a1 * y + s2;
            s2 = c.b2 * x - c.a2 * y;
            x = y;
        }
    };

    WENDRAX_INLINE float widthFactor (float w) noexcept
    {
        return 1.0f / std::sqrt (0.5f * (1.0f + w * w));
    }

    // Exact selections through the bits, so that the loops below need no branches.
    WENDRAX_INLINE std::uint32_t bitsOf (float x) noexcept { std::uint32_t u; std::memcpy (&u, &x, sizeof (u)); return u; }
    WENDRAX_INLINE float floatOf (std::uint32_t u) noexcept { float x; std::memcpy (&x, &u, sizeof (x)); return x; }
    WENDRAX_INLINE std::uint32_t maskOf (bool b) noexcept { return b ? ~0u : 0u; }
    // a where the mask is set, else b
    WENDRAX_INLINE float pick (float a, float b, std::uint32_t mask) noexcept { return floatOf ((bitsOf (a) & mask) | (bitsOf (b) & ~mask)); }
    // x where the mask is set, else +0
    WENDRAX_INLINE float keep (float x, std::uint32_t mask) noexcept { return floatOf (bitsOf (x) & mask); }
    // 1 - max (a, 0) and 1 + min (a, 0); a zero of either sign leaves 1.
    WENDRAX_INLINE float oneMinusPositivePart (float a) noexcept { return 1.0f - keep (a, ~(std::uint32_t) ((std::int32_t) bitsOf (a) >> 31)); }
    WENDRAX_INLINE float onePlusNegativePart (float a) noexcept { return 1.0f + keep (a, (std::uint32_t) ((std::int32_t) bitsOf (a) >> 31)); }
    // x held in [-1, 1]
    WENDRAX_INLINE float clampUnit (float x) noexcept
    {
        const float low = pick (-1.0f, x, maskOf (x < -1.0f));
        return pick (1.0f, low, maskOf (1.0f < low));
    }

    // A smoother's values for the next `count` samples (each advances it by one sample).
    void readAhead (juce::SmoothedValue<float>& s, float* dest, int count) noexcept
    {
        if (s.isSmoothing())
            for (int i = 0; i < count; ++i)
                dest[i] = s.getNextValue();
        else
            std::fill (dest, dest + count, s.getTargetValue());
    }

    //==========================================================================
    enum Smoothed { sGainL, sGainR, sDelayL, sDelayR, sMonoFreq, sMonoInt, sWidth, sMidGain, sSideGain, sAsym, sRotation, sTrim, numSmoothed };

    // What one block needs beyond the processor's own state.
    struct BlockPlan
    {
        const ChainPlan& plan;
        float restWidthFactor = 1.0f;   // of the width smoother's target
        SineCosine restRotation;        // of the rotation smoother's target
    };

    // The processor's chain state for the length of one block.
    struct ChainState
    {
        WendraxAudioProcessor* p;
        float* lineL;
        float* lineR;
        int mask, wL, wR;
        float fs;
        CrossoverLanes lanes;
        CrossoverSection crossover[2];
        int counter;
        bool compactAllpass[2];
        CompactAllpass allpass[2];
    };

    // Second pass: mid and side with width, gains and mutes, asymmetry, rotation, channel
    // mutes, mono and trim, from tmpL / tmpR into the output, with the controls moving.
    struct Switches
    {
        std::uint32_t keepMid, keepSide, keepL, keepR, mono;   // bit masks

        explicit Switches (const ChainPlan& b) noexcept
            : keepMid (maskOf (! b.muteMid)), keepSide (maskOf (! b.muteSide)), keepL (maskOf (! b.muteL)),
              keepR (maskOf (! b.muteR)), mono (maskOf (b.mono)) {}
    };

    WENDRAX_INLINE void stereoImage (const float* __restrict tmpL, const float* __restrict tmpR,
                                     float* __restrict outL, float* __restrict outR, int count, const Switches sw,
                                     const float* __restrict w, const float* __restrict k,
                                     const float* __restrict midGain, const float* __restrict sideGain,
                                     const float* __restrict asym, const float* __restrict rotation,
                                     const float* __restrict cosR, const float* __restrict sinR,
                                     const float* __restrict trim) noexcept
    {
        for (int i = 0; i < count; ++i)
        {
            float mid = 0.5f * (tmpL[i] + tmpR[i]);
            float side = 0.5f * (tmpL[i] - tmpR[i]);
            mid = mid * k[i];
            side = side * w[i] * k[i];
            mid = mid * midGain[i];
            side = side * sideGain[i];
            mid = keep (mid, sw.keepMid);
            side = keep (side, sw.keepSide);

            const float a = clampUnit (asym[i] / 90.0f);
            float L = mid + side * oneMinusPositivePart (a);
            float R = mid - side * onePlusNegativePart (a);

            const auto rotate = maskOf (std::abs (rotation[i]) > rotationThreshold);
            const float rl = L * cosR[i] - R * sinR[i];
            const float rr = R * cosR[i] + L * sinR[i];
            L = pick (rl, L, rotate);
            R = pick (rr, R, rotate);

            L = keep (L, sw.keepL);
            R = keep (R, sw.keepR);
            const float m = 0.5f * (L + R);
            L = pick (m, L, sw.mono);
            R = pick (m, R, sw.mono);

            outL[i] = L * trim[i];
            outR[i] = R * trim[i];
        }
    }

    // The same with every control at rest: one value of each for the whole chunk.
    struct RestImage
    {
        float w, k, midGain, sideGain, leftSide, rightSide, cosine, sine, trim;
    };

    template <bool rotate>
    WENDRAX_INLINE void stereoImageAtRest (const float* __restrict tmpL, const float* __restrict tmpR,
                                           float* __restrict outL, float* __restrict outR, int count,
                                           const Switches sw, const RestImage v) noexcept
    {
        for (int i = 0; i < count; ++i)
        {
            float mid = 0.5f * (tmpL[i] + tmpR[i]);
            float side = 0.5f * (tmpL[i] - tmpR[i]);
            mid = mid * v.k;
            side = side * v.w * v.k;
            mid = mid * v.midGain;
            side = side * v.sideGain;
            mid = keep (mid, sw.keepMid);
            side = keep (side, sw.keepSide);

            float L = mid + side * v.leftSide;
            float R = mid - side * v.rightSide;

            if constexpr (rotate)
            {
                const float rl = L * v.cosine - R * v.sine;
                const float rr = R * v.cosine + L * v.sine;
                L = rl;
                R = rr;
            }

            L = keep (L, sw.keepL);
            R = keep (R, sw.keepR);
            const float m = 0.5f * (L + R);
            L = pick (m, L, sw.mono);
            R = pick (m, R, sw.mono);

            outL[i] = L * v.trim;
            outR[i] = R * v.trim;
        }
    }

   #if WENDRAX_WIDE_VECTORS
    const bool cpuHasWideVectors = []
    {
        __builtin_cpu_init();   // this may run before the compiler's own start-up code has
        return __builtin_cpu_supports ("avx2") != 0;
    }();
   #else
    const bool cpuHasWideVectors = false;
   #endif

    std::atomic<bool> wideVectorsAllowed { true };

    //==========================================================================
    // Whether every value is a finite number, from the exponent bits (all ones: not finite).
    bool allFinite (const float* values, int count) noexcept
    {
        std::uint32_t notFinite = 0;
        for (int i = 0; i < count; ++i)
        {
            std::uint32_t u;
            std::memcpy (&u, values + i, sizeof (u));
            notFinite |= (u & 0x7f800000u) + 0x00800000u;
        }
        return (notFinite & 0x80000000u) == 0;
    }

    bool allFinite (const double* values, int count) noexcept
    {
        std::uint64_t notFinite = 0;
        for (int i = 0; i < count; ++i)
        {
            std::uint64_t u;
            std::memcpy (&u, values + i, sizeof (u));
            notFinite |= (u & 0x7ff0000000000000ull) + 0x0010000000000000ull;
        }
        return (notFinite & 0x8000000000000000ull) == 0;
    }

    template <typename T, size_t N>
    bool allFinite (const T (&values)[N]) noexcept
    {
        return allFinite (values, (int) N);
    }

    void clearNonFinite (float* values, int count) noexcept
    {
        for (int i = 0; i < count; ++i)
            if (! std::isfinite (values[i]))
                values[i] = 0.0f;
    }

    void restoreIfNotFinite (juce::SmoothedValue<float>& s) noexcept
    {
        if (! std::isfinite (s.getCurrentValue()) || ! std::isfinite (s.getTargetValue()))
            s.setCurrentAndTargetValue (std::isfinite (s.getTargetValue()) ? s.getTargetValue() : 0.0f);
    }
}

//==============================================================================
// The chain's steps that work on the processor's state. Everything else they use above is
// pure and takes its state as arguments.
struct WendraxAudioProcessor::Chain
{
    // Every smoother advances once per sample; their order does not matter to the values.
    static void listSmoothers (WendraxAudioProcessor& p, juce::SmoothedValue<float>* (&s)[numSmoothed]) noexcept;

    static void redesignCrossover (WendraxAudioProcessor& p, float fm, float fs) noexcept;

    // First pass over a chunk: gain, all-pass, delay, pan and bass mono, into tmpL / tmpR.
    // `value (s, i)` gives smoother s at sample i of the chunk.
    template <bool ramping, bool withAllpass, typename Value>
    static WENDRAX_INLINE void firstPass (ChainState& st, const BlockPlan& b, const float* inL, const float* inR,
                                          float* tmpL, float* tmpR, int count, bool crossoverSettled, Value&& value) noexcept;

    // The whole block: both passes over chunks of up to 64 samples, the state kept in locals.
    template <bool ramping>
    static WENDRAX_INLINE void chainBody (WendraxAudioProcessor& p, const BlockPlan& b, float* left, float* right, int n) noexcept;

    template <bool ramping>
    static void runDefault (WendraxAudioProcessor& p, const BlockPlan& b, float* left, float* right, int n) noexcept;

   #if WENDRAX_WIDE_VECTORS
    // The same code built for AVX2 (without fused multiply-add, so every operation rounds
    // exactly as in the default build).
    template <bool ramping>
    static __attribute__ ((target ("avx2"))) void runWide (WendraxAudioProcessor& p, const BlockPlan& b, float* left, float* right, int n) noexcept;
   #endif
};

// Defined outside the class, so that the compiler weighs inlining them as it does free
// functions (a member defined in the class counts as declared inline).
void WendraxAudioProcessor::Chain::listSmoothers (WendraxAudioProcessor& p, juce::SmoothedValue<float>* (&s)[numSmoothed]) noexcept
{
    s[sGainL] = &p.gainSmootherL;          s[sGainR] = &p.gainSmootherR;
    s[sDelayL] = &p.delaySmootherL;        s[sDelayR] = &p.delaySmootherR;
    s[sMonoFreq] = &p.monoFreqSmoother;    s[sMonoInt] = &p.monoIntensitySmoother;
    s[sWidth] = &p.widthSmoother;          s[sMidGain] = &p.midGainSmoother;
    s[sSideGain] = &p.sideGainSmoother;    s[sAsym] = &p.asymmetrySmoother;
    s[sRotation] = &p.rotationSmoother;    s[sTrim] = &p.trimSmoother;
}

void WendraxAudioProcessor::Chain::redesignCrossover (WendraxAudioProcessor& p, float fm, float fs) noexcept
{
    p.lastMonoSampleRate = fs;
    p.lastMonoFreq = fm;
    designCrossover (fm, p.currentSampleRate, p.lowpassCoeffs, p.highpassCoeffs);
}

template <bool ramping, bool withAllpass, typename Value>
WENDRAX_INLINE void WendraxAudioProcessor::Chain::firstPass (ChainState& st, const BlockPlan& b,
                                                            const float* inL, const float* inR, float* tmpL, float* tmpR,
                                                            int count, bool crossoverSettled, Value&& value) noexcept
{
    auto& p = *st.p;
    const DelayTap restTapL (value (sDelayL, 0)), restTapR (value (sDelayR, 0));

    // Gain and all-pass of sample i.
    auto gainAndAllpass = [&] (int i, float& L, float& R) WENDRAX_INLINE_LAMBDA
    {
        // Gain and polarity.
        L = inL[i] * value (sGainL, i);
        R = inR[i] * value (sGainR, i);

        // All-pass phase shaping (a build without it serves blocks where neither runs).
        if constexpr (withAllpass)
        {
            L = st.compactAllpass[0] ? st.allpass[0].run (L, b.plan.allpassL)
                                     : runAllpass (L, b.plan.allpassL, p.allpass1State[0], p.allpass2State[0]);
            R = st.compactAllpass[1] ? st.allpass[1].run (R, b.plan.allpassR)
                                     : runAllpass (R, b.plan.allpassR, p.allpass1State[1], p.allpass2State[1]);
        }
    };

    // Delay and pan of sample i.
    auto front = [&] (int i, float L, float R, float& outL, float& outR) WENDRAX_INLINE_LAMBDA
    {
        // Fractional delay (a delay of 0 gives the sample just written).
        st.lineL[st.wL] = L;
        st.lineR[st.wR] = R;
        if constexpr (ramping)
        {
            L = DelayTap (value (sDelayL, i)).read (st.lineL, st.mask, st.wL, L);
            R = DelayTap (value (sDelayR, i)).read (st.lineR, st.mask, st.wR, R);
        }
        else
        {
            L = restTapL.read (st.lineL, st.mask, st.wL, L);
            R = restTapR.read (st.lineR, st.mask, st.wR, R);
        }
        st.wL = (st.wL + 1) & st.mask;
        st.wR = (st.wR + 1) & st.mask;

        // Pan.
        outL = L * b.plan.panL.cosine + R * b.plan.panR.cosine;
        outR = L * b.plan.panL.sine + R * b.plan.panR.sine;
    };

    // Bass mono of sample i: the design follows the frequency at every 32nd sample (and
    // at once when there is none for this rate); the crossover always runs, its bands
    // are mixed in only when g > 0.
    auto bassMono = [&] (int i, float pl, float pr) WENDRAX_INLINE_LAMBDA
    {
        if (! crossoverSettled)
        {
            const float fm = value (sMonoFreq, i);
            ++st.counter;

            if (! (st.counter < crossoverCheckInterval && p.lastMonoSampleRate == st.fs && p.lastMonoFreq >= 0.0f))
            {
                st.counter = 0;

                if (std::abs (fm - p.lastMonoFreq) > crossoverTolerance || p.lastMonoSampleRate != st.fs
                    || p.lastMonoFreq < 0.0f)
                {
                    redesignCrossover (p, fm, st.fs);
                    st.lanes.load (p.lowpassCoeffs, p.highpassCoeffs);
                }
            }
        }

        Lanes4 x { pl, pr, pl, pr };
        st.crossover[0].tick (x, st.lanes);
        st.crossover[1].tick (x, st.lanes);

        const float mi = value (sMonoInt, i);
        const float g = mi * mi;

        if (g > 0.0f)
        {
            // The bands leave the double-precision filters here; the mix is single precision.
            const auto bands = toFloats (x);
            const float lowL = bands[0], lowR = bands[1], highL = bands[2], highR = bands[3];
            const float m = 0.5f * (lowL + lowR);
            const float d = (1.0f - g) * 0.5f * (lowL - lowR);
            tmpL[i] = highL + m + d;
            tmpR[i] = highR + m - d;
        }
        else
        {
            tmpL[i] = pl;
            tmpR[i] = pr;
        }
    };

    for (int i = 0; i < count; ++i)
    {
        float L, R, pl, pr;
        gainAndAllpass (i, L, R);
        front (i, L, R, pl, pr);
        bassMono (i, pl, pr);
    }
}

template <bool ramping>
WENDRAX_INLINE void WendraxAudioProcessor::Chain::chainBody (WendraxAudioProcessor& p, const BlockPlan& b, float* left, float* right, int n) noexcept
{
    // Local copies, so that the filter states and positions can live in registers.
    ChainState st { &p, p.delayLineL.data(), p.delayLineR.data(), p.delayMask, p.delayWritePosL, p.delayWritePosR,
                    (float) p.currentSampleRate, {}, {}, p.crossoverCheckCounter, {}, {} };
    st.lanes.load (p.lowpassCoeffs, p.highpassCoeffs);

    const AllpassPlan* plans[2] = { &b.plan.allpassL, &b.plan.allpassR };
    for (int ch = 0; ch < 2; ++ch)
    {
        st.compactAllpass[ch] = CompactAllpass::fits (*plans[ch]);
        if (st.compactAllpass[ch])
            st.allpass[ch].load (*plans[ch], p.allpass1State[ch], p.allpass2State[ch]);
    }
    for (int stage = 0; stage < 2; ++stage)
        for (int lane = 0; lane < 4; ++lane)
        {
            st.crossover[stage].s1[lane] = p.crossoverState[stage][0][lane];
            st.crossover[stage].s2[lane] = p.crossoverState[stage][1][lane];
        }

    juce::SmoothedValue<float>* smoothers[numSmoothed];
    listSmoothers (p, smoothers);

    float rest[numSmoothed];
    for (int s = 0; s < numSmoothed; ++s)
        rest[s] = smoothers[s]->getTargetValue();

    // With the frequency at rest and the design made for it at this rate, every check
    // keeps the design: only the counter moves.
    const bool crossoverSettled = ! ramping && p.lastMonoFreq >= 0.0f && p.lastMonoSampleRate == st.fs
                                  && ! (std::abs (rest[sMonoFreq] - p.lastMonoFreq) > crossoverTolerance);

    const Switches switches (b.plan);
    const bool anyAllpass = b.plan.allpassL.active() || b.plan.allpassR.active();
    const float restAsym = clampUnit (rest[sAsym] / 90.0f);
    const RestImage restImage { rest[sWidth], b.restWidthFactor, rest[sMidGain], rest[sSideGain],
                                oneMinusPositivePart (restAsym), onePlusNegativePart (restAsym),
                                b.restRotation.cosine, b.restRotation.sine, rest[sTrim] };
    const bool rotateAtRest = std::abs (rest[sRotation]) > rotationThreshold;

    alignas (32) float tmpL[chunkSize], tmpR[chunkSize];
    alignas (32) float ahead[ramping ? numSmoothed : 1][ramping ? chunkSize : 1];
    alignas (32) float k[ramping ? chunkSize : 1], cosR[ramping ? chunkSize : 1], sinR[ramping ? chunkSize : 1];

    for (int start = 0; start < n; start += chunkSize)
    {
        const int count = std::min (chunkSize, n - start);
        float* const outL = left + start;
        float* const outR = right + start;

        if constexpr (ramping)
        {
            for (int s = 0; s < numSmoothed; ++s)
                readAhead (*smoothers[s], ahead[s], count);

            for (int i = 0; i < count; ++i)
                k[i] = widthFactor (ahead[sWidth][i]);

            for (int i = 0; i < count; ++i)
            {
                const float r = ahead[sRotation][i];
                const bool atRest = r == rest[sRotation];
                cosR[i] = atRest ? b.restRotation.cosine : std::cos (r);
                sinR[i] = atRest ? b.restRotation.sine : std::sin (r);
            }

            firstPass<true, true> (st, b, outL, outR, tmpL, tmpR, count, false,
                             [&] (int s, int i) WENDRAX_INLINE_LAMBDA { return ahead[s][i]; });
            stereoImage (tmpL, tmpR, outL, outR, count, switches, ahead[sWidth], k, ahead[sMidGain],
                         ahead[sSideGain], ahead[sAsym], ahead[sRotation], cosR, sinR, ahead[sTrim]);
        }
        else
        {
            auto restValue = [&] (int s, int) WENDRAX_INLINE_LAMBDA { return rest[s]; };
            if (anyAllpass)
                firstPass<false, true> (st, b, outL, outR, tmpL, tmpR, count, crossoverSettled, restValue);
            else
                firstPass<false, false> (st, b, outL, outR, tmpL, tmpR, count, crossoverSettled, restValue);
            if (rotateAtRest)
                stereoImageAtRest<true> (tmpL, tmpR, outL, outR, count, switches, restImage);
            else
                stereoImageAtRest<false> (tmpL, tmpR, outL, outR, count, switches, restImage);
        }
    }

    if (crossoverSettled)
        st.counter = (st.counter + n) % crossoverCheckInterval;

    p.crossoverCheckCounter = st.counter;
    for (int stage = 0; stage < 2; ++stage)
        for (int lane = 0; lane < 4; ++lane)
        {
            p.crossoverState[stage][0][lane] = st.crossover[stage].s1[lane];
            p.crossoverState[stage][1][lane] = st.crossover[stage].s2[lane];
        }
    p.delayWritePosL = st.wL;
    p.delayWritePosR = st.wR;

    for (int ch = 0; ch < 2; ++ch)
        if (st.compactAllpass[ch])
            st.allpass[ch].store (*plans[ch], p.allpass1State[ch], p.allpass2State[ch]);
}

template <bool ramping>
void WendraxAudioProcessor::Chain::runDefault (WendraxAudioProcessor& p, const BlockPlan& b, float* left, float* right, int n) noexcept
{
    chainBody<ramping> (p, b, left, right, n);
}

#if WENDRAX_WIDE_VECTORS
template <bool ramping>
__attribute__ ((target ("avx2"))) void WendraxAudioProcessor::Chain::runWide (WendraxAudioProcessor& p, const BlockPlan& b, float* left, float* right, int n) noexcept
{
    chainBody<ramping> (p, b, left, right, n);
}
#endif

//==============================================================================
void WendraxAudioProcessor::allowWideVectors (bool allowed) noexcept
{
    wideVectorsAllowed = allowed;
}

bool WendraxAudioProcessor::wideVectorsInUse() noexcept
{
    return cpuHasWideVectors && wideVectorsAllowed;
}

void WendraxAudioProcessor::readParameters (float* values) const noexcept
{
    // A value that is not a finite number (a damaged state, a faulty host) never reaches
    // the chain: the parameter's default stands in for it.
    for (int i = 0; i < Param::count; ++i)
    {
        const float v = rawParameterValues[(size_t) i]->load();
        values[i] = std::isfinite (v) ? v : Param::rows[i].defaultValue;
    }
}

void WendraxAudioProcessor::setBlockTargets (const float* p) noexcept
{
    auto gainOf = [] (Memo<float, 1>& memo, float db) { return memo.get ({ db }, [db] { return Decibels::dbToGain (db); }); };

    const float gainL = gainOf (gainMemoL, p[Param::gainL]);
    const float gainR = gainOf (gainMemoR, p[Param::gainR]);
    gainSmootherL.setTargetValue (isOn (p[Param::polarityL]) ? -gainL : gainL);
    gainSmootherR.setTargetValue (isOn (p[Param::polarityR]) ? -gainR : gainR);
    widthSmoother.setTargetValue (p[Param::width] * 0.01f);
    midGainSmoother.setTargetValue (gainOf (midGainMemo, p[Param::midGain]));
    sideGainSmoother.setTargetValue (gainOf (sideGainMemo, p[Param::sideGain]));
    trimSmoother.setTargetValue (gainOf (trimMemo, p[Param::trimOut]));
    asymmetrySmoother.setTargetValue (p[Param::asymmetry]);
    rotationSmoother.setTargetValue (p[Param::rotation] * degreesToRadians);
}

//==============================================================================
void WendraxAudioProcessor::prepareToPlay (double sampleRate, int)
{
    const double fs = usableSampleRate (sampleRate);
    currentSampleRate = fs;

    float p[Param::count];
    readParameters (p);

    const int length = delayLineLength (fs);
    delayLineL.assign ((size_t) length, 0.0f);
    delayLineR.assign ((size_t) length, 0.0f);
    delayMask = length - 1;
    delayWritePosL = delayWritePosR = 0;

    std::memset (allpass1State, 0, sizeof (allpass1State));
    std::memset (allpass2State, 0, sizeof (allpass2State));

    // Held inside the line like every later target (the parameter range never reaches
    // its end; a raw value from elsewhere must not reach the integer conversion).
    delaySmootherL.reset (fs, shortRampSeconds);
    delaySmootherR.reset (fs, shortRampSeconds);
    delaySmootherL.setCurrentAndTargetValue (juce::jlimit (0.0f, (float) delayMask, p[Param::delayL] * 0.001f * (float) fs));
    delaySmootherR.setCurrentAndTargetValue (juce::jlimit (0.0f, (float) delayMask, p[Param::delayR] * 0.001f * (float) fs));

    resetMetering (isOn (p[Param::bypass]));

    std::memset (crossoverState, 0, sizeof (crossoverState));
    lastMonoFreq = lastMonoSampleRate = -1.0f;
    crossoverCheckCounter = 0;

    monoIntensitySmoother.reset (fs, monoIntensityRampSeconds);
    monoIntensitySmoother.setCurrentAndTargetValue (p[Param::monoMakerInt] * 0.01f);
    monoFreqSmoother.reset (fs, monoFreqRampSeconds);
    monoFreqSmoother.setCurrentAndTargetValue (p[Param::monoMakerFreq]);

    for (auto* s : { &gainSmootherL, &gainSmootherR, &widthSmoother, &midGainSmoother, &sideGainSmoother,
                     &trimSmoother, &asymmetrySmoother, &rotationSmoother })
        s->reset (fs, shortRampSeconds);

    setBlockTargets (p);

    for (auto* s : { &gainSmootherL, &gainSmootherR, &widthSmoother, &midGainSmoother, &sideGainSmoother,
                     &trimSmoother, &asymmetrySmoother, &rotationSmoother })
        s->setCurrentAndTargetValue (s->getTargetValue());

    // Designs depend on the sample rate: compute them afresh.
    for (auto* m : { &panMemoL.valid, &panMemoR.valid, &rotationMemo.valid, &allpassMemoL.valid,
                     &allpassMemoR.valid, &widthFactorMemo.valid, &chainPlanMemo.valid })
        *m = false;

    chainPrepared = true;
}

//==============================================================================
void WendraxAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int n = buffer.getNumSamples();

    if (n <= 0 || buffer.getNumChannels() < 2 || ! chainPrepared)
        return;

    writeInputRing (buffer, n);

    float p[Param::count];
    readParameters (p);

    monoFreqSmoother.setTargetValue (p[Param::monoMakerFreq]);
    monoIntensitySmoother.setTargetValue (p[Param::monoMakerInt] * 0.01f);

    const bool bypassed = isOn (p[Param::bypass]);
    setBlockTargets (p);

    float* left = buffer.getWritePointer (0);
    float* right = buffer.getWritePointer (1);
    const float fs = (float) currentSampleRate;
    const float maxDelay = (float) delayMask;

    delaySmootherL.setTargetValue (juce::jlimit (0.0f, maxDelay, p[Param::delayL] * 0.001f * fs));
    delaySmootherR.setTargetValue (juce::jlimit (0.0f, maxDelay, p[Param::delayR] * 0.001f * fs));

    if (bypassed)
    {
        // The input passes untouched; every short-ramp control lands on its value, so
        // processing resumes without a ramp. The filters and delay lines keep their state.
        for (auto* s : { &delaySmootherL, &delaySmootherR, &gainSmootherL, &gainSmootherR, &widthSmoother,
                         &midGainSmoother, &sideGainSmoother, &trimSmoother, &asymmetrySmoother, &rotationSmoother })
            s->setCurrentAndTargetValue (s->getTargetValue());

        publishOutput (left, right, n, true);
        return;
    }

    runChain (left, right, n, p);

    publishOutput (left, right, n, false);
    clearNonFiniteState (n);
}

void WendraxAudioProcessor::runChain (float* left, float* right, int n, const float* p) noexcept
{
    // What the switches, pan and all-pass parameters make of the block, kept while they stay.
    const auto& plan = chainPlanMemo.get ({ p[Param::panL], p[Param::panR], p[Param::apFcL], p[Param::apFcR], p[Param::apPhaseL], p[Param::apPhaseR],
                                            p[Param::apQL], p[Param::apQR], p[Param::apOrder2L], p[Param::apOrder2R], p[Param::muteL], p[Param::muteR],
                                            p[Param::muteMid], p[Param::muteSide], p[Param::mono] }, [&]
    {
        ChainPlan c;
        auto panOf = [] (Memo<SineCosine, 1>& memo, float angle)
        {
            return memo.get ({ angle }, [angle] { return SineCosine { std::cos (angle), std::sin (angle) }; });
        };
        c.panL = panOf (panMemoL, juce::MathConstants<float>::pi * (p[Param::panL] / 100.0f) * 0.5f);
        c.panR = panOf (panMemoR, juce::MathConstants<float>::pi * ((p[Param::panR] + 100.0f) / 100.0f) * 0.5f);

        const double sr = currentSampleRate;
        auto designOf = [sr] (Memo<AllpassDesign, 2>& memo, float fc, float q)
        {
            return memo.get ({ fc, q }, [=] { return AllpassDesign { allpass1Coefficient (fc, sr), designAllpass2 (fc, q, sr) }; });
        };
        c.allpassL = planAllpass (p[Param::apPhaseL], isOn (p[Param::apOrder2L]), designOf (allpassMemoL, p[Param::apFcL], p[Param::apQL]));
        c.allpassR = planAllpass (p[Param::apPhaseR], isOn (p[Param::apOrder2R]), designOf (allpassMemoR, p[Param::apFcR], p[Param::apQR]));

        c.muteL = isOn (p[Param::muteL]);
        c.muteR = isOn (p[Param::muteR]);
        c.muteMid = isOn (p[Param::muteMid]);
        c.muteSide = isOn (p[Param::muteSide]);
        c.mono = isOn (p[Param::mono]);
        return c;
    });

    BlockPlan block { plan, 1.0f, {} };

    bool ramping = false;
    for (auto* s : { &gainSmootherL, &gainSmootherR, &delaySmootherL, &delaySmootherR, &monoFreqSmoother,
                     &monoIntensitySmoother, &widthSmoother, &midGainSmoother, &sideGainSmoother,
                     &asymmetrySmoother, &rotationSmoother, &trimSmoother })
        ramping = ramping || s->isSmoothing();

    // Values that stay put while their smoother rests: computed when the target changes.
    const float restWidth = widthSmoother.getTargetValue();
    block.restWidthFactor = widthFactorMemo.get ({ restWidth }, [restWidth] { return widthFactor (restWidth); });
    const float restRotation = rotationSmoother.getTargetValue();
    block.restRotation = rotationMemo.get ({ restRotation }, [restRotation]
                                          { return SineCosine { std::cos (restRotation), std::sin (restRotation) }; });

    const bool wide = wideVectorsInUse();
   #if WENDRAX_WIDE_VECTORS
    if (wide)
    {
        if (ramping)
            Chain::runWide<true> (*this, block, left, right, n);
        else
            Chain::runWide<false> (*this, block, left, right, n);
    }
    else
   #endif
    {
        juce::ignoreUnused (wide);
        if (ramping)
            Chain::runDefault<true> (*this, block, left, right, n);
        else
            Chain::runDefault<false> (*this, block, left, right, n);
    }
}

//==============================================================================
void WendraxAudioProcessor::clearNonFiniteState (int numSamples) noexcept
{
    // After a block with samples that are not finite numbers, whatever state they reached
    // is cleared, so that finite input gives finite output again from the next block on.
    //
    // Everything the gain and the all-pass stages produced this block went into the delay
    // lines, and a stage whose state is not finite produces no finite output: so the samples
    // just written and the crossover states tell whether anything needs clearing.
    const int length = delayMask + 1;
    const int written = std::min (numSamples, length);

    struct Region { float* start; int count; };
    Region regions[2][2];
    bool finite = allFinite (&crossoverState[0][0][0], (int) (sizeof (crossoverState) / sizeof (double)));

    for (int ch = 0; ch < 2; ++ch)
    {
        float* const line = ch == 0 ? delayLineL.data() : delayLineR.data();
        const int first = ((ch == 0 ? delayWritePosL : delayWritePosR) - written) & delayMask;
        const int run = std::min (written, length - first);
        regions[ch][0] = { line + first, run };
        regions[ch][1] = { line, written - run };   // the part that wrapped round

        for (auto& r : regions[ch])
            finite = finite && allFinite (r.start, r.count);
    }

    if (finite)
        return;

    for (auto& channel : regions)
        for (auto& r : channel)
            clearNonFinite (r.start, r.count);

    auto clearSections = [] (auto& sections)
    {
        for (auto& section : sections)
            if (! allFinite (section))
                std::fill (std::begin (section), std::end (section), 0.0);
    };

    for (int ch = 0; ch < 2; ++ch)
    {
        clearSections (allpass1State[ch]);
        clearSections (allpass2State[ch]);
    }

    for (int lane = 0; lane < 4; ++lane)
    {
        bool laneFinite = true;
        for (auto& stage : crossoverState)
            for (auto& st : stage)
                laneFinite = laneFinite && std::isfinite (st[lane]);

        if (! laneFinite)
            for (auto& stage : crossoverState)
                for (auto& st : stage)
                    st[lane] = 0.0;
    }

    for (auto* sm : { &gainSmootherL, &gainSmootherR, &delaySmootherL, &delaySmootherR, &monoFreqSmoother,
                      &monoIntensitySmoother, &widthSmoother, &midGainSmoother, &sideGainSmoother,
                      &asymmetrySmoother, &rotationSmoother, &trimSmoother })
        restoreIfNotFinite (*sm);
}
