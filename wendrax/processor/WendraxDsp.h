#pragma once

// The small pure building blocks of Wendrax's chain: all-pass and crossover design, the
// filter ticks and the fractional delay read. Filter coefficients and states are double:
// in single precision the second-order all-pass at 1-2 Hz puts its pole on the unit circle,
// and the 10 Hz crossover at 192 kHz gains about 10 dB at DC.

#include <algorithm>
#include <cmath>

namespace WendraxDsp
{
    constexpr double pi = 3.14159265358979323846;

    // {b0, b1, b2, a1, a2}, a0 normalised to 1.
    struct Biquad
    {
        double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    };

    // Both all-pass designs for one frequency and Q.
    struct AllpassDesign
    {
        double first = 0.0;   // first-order coefficient
        Biquad second;        // second-order section
    };

    struct SineCosine
    {
        float cosine = 1.0f, sine = 0.0f;
    };

    // What a channel's phase parameter makes of its all-pass: whole stages and a fractional
    // one (mixed in by the fraction), at most eight.
    struct AllpassPlan
    {
        bool secondOrder = false;
        int wholeStages = 0;
        bool fractionalStage = false;
        double fraction = 0.0;
        AllpassDesign design;

        bool active() const noexcept { return wholeStages > 0 || fractionalStage; }
    };

    inline AllpassPlan planAllpass (float phaseDegrees, bool secondOrder, const AllpassDesign& design) noexcept
    {
        constexpr float maxStages = 8.0f;
        AllpassPlan plan;
        plan.secondOrder = secondOrder;
        plan.design = design;
        const float k = std::clamp (phaseDegrees / (secondOrder ? 180.0f : 90.0f), 0.0f, maxStages);
        plan.wholeStages = (int) k;
        const float f = k - (float) plan.wholeStages;
        plan.fractionalStage = f > 0.001f && plan.wholeStages < (int) maxStages;
        plan.fraction = f;
        return plan;
    }

    // The per-block settings of the chain that are not smoothed.
    struct ChainPlan
    {
        SineCosine panL, panR;
        AllpassPlan allpassL, allpassR;
        bool muteL = false, muteR = false, muteMid = false, muteSide = false, mono = false;
    };

    // The rate the chain runs at: a host's rate that is zero, negative or not finite counts
    // as 44100 Hz.
    inline double usableSampleRate (double sampleRate) noexcept
    {
        return sampleRate > 0.0 && std::isfinite (sampleRate) ? sampleRate : 44100.0;
    }

    // Length of a delay line at rate fs: the longest delay (50 ms) plus room for the
    // interpolation, as a power of two of at least 64.
    inline int delayLineLength (double fs) noexcept
    {
        const float longest = std::min (0.05f * (float) fs, 1.0e9f);
        const int needed = std::max (64, (int) longest + 4);
        int length = 64;
        while (length < needed)
            length *= 2;
        return length;
    }

    // The all-pass frequency actually designed: 0.5 Hz below 0.5 Hz, at most 0.499 x fs.
    inline double allpassFrequency (float fc, double fs) noexcept
    {
        return fc < 0.5f ? 0.5 : std::min ((double) fc, 0.499 * fs);
    }

    // First-order all-pass coefficient: 90 degrees of phase at fc.
    inline double allpass1Coefficient (float fc, double fs) noexcept
    {
        const double t = std::tan (pi * allpassFrequency (fc, fs) / fs);
        return (t - 1.0) / (t + 1.0);
    }

    // Second-order all-pass: 180 degrees of phase at fc; Q held in [0.1, 100].
    inline Biquad designAllpass2 (float fc, float q, double fs) noexcept
    {
        const double w = 2.0 * pi * allpassFrequency (fc, fs) / fs;
        const double alpha = std::sin (w) / (2.0 * std::clamp ((double) q, 0.1, 100.0));
        const double n = 1.0 / (1.0 + alpha);
        Biquad c;
        c.b0 = c.a2 = (1.0 - alpha) * n;
        c.b1 = c.a1 = -2.0 * std::cos (w) * n;
        c.b2 = 1.0;
        return c;
    }

    // Highest crossover design frequency relative to the sample rate: the Butterworth
    // sections lose stability as the frequency approaches Nyquist.
    constexpr double maxCrossoverRatio = 0.45;

    // One Butterworth section (Q = 1/sqrt 2) of the Linkwitz-Riley low and high pair.
    inline void designCrossover (double fm, double fs, Biquad& lowpass, Biquad& highpass) noexcept
    {
        const double w = 2.0 * pi * std::min (fm, maxCrossoverRatio * fs) / fs;
        const double c = std::cos (w);
        const double s = std::sin (w);
        const double alpha = s / std::sqrt (2.0);
        const double a0 = 1.0 + alpha;

        lowpass.b0 = lowpass.b2 = (1.0 - c) * 0.5 / a0;
        lowpass.b1 = (1.0 - c) / a0;
        highpass.b0 = highpass.b2 = (1.0 + c) * 0.5 / a0;
        highpass.b1 = -(1.0 + c) / a0;
        lowpass.a1 = highpass.a1 = -2.0 * c / a0;
        lowpass.a2 = highpass.a2 = (1.0 - alpha) / a0;
    }

    // First-order all-pass section; state {x1, y1}.
    inline double allpass1Tick (double x, double c, double* s) noexcept
    {
        const double y = c * x + s[0] - c * s[1];
        s[0] = x;
        s[1] = y;
        return y;
    }

    // Direct form I; state {x1, x2, y1, y2}.
    inline double biquadTickDF1 (double x, const Biquad& c, double* s) noexcept
    {
        const double y = c.b0 * x + c.b1 * s[0] + c.b2 * s[1] - c.a1 * s[2] - c.a2 * s[3];
        s[1] = s[0];
        s[0] = x;
        s[3] = s[2];
        s[2] = y;
        return y;
    }

    // Transposed direct form II; state {s1, s2}.
    inline double biquadTickTDF2 (double x, const Biquad& c, double* s) noexcept
    {
        const double y = c.b0 * x + s[0];
        s[0] = c.b1 * x - c.a1 * y + s[1];
        s[1] = c.b2 * x - c.a2 * y;
        return y;
    }

    // A delay of d samples behind write index w (the sample at w is the one just written);
    // linear interpolation between whole samples, none below 0.001.
    inline float readFractionalDelay (const float* line, int mask, int w, float d) noexcept
    {
        if (d < 0.001f)
            return line[w];

        const int i = (int) d;
        const float f = d - (float) i;
        return (1.0f - f) * line[(w - i) & mask] + f * line[(w - i - 1) & mask];
    }
}
