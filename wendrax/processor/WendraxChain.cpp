// Wendrax's audio path: prepareToPlay and processBlock with the per-sample stereo chain.
#include "wendrax/processor/WendraxAudioProcessor.h"

using namespace WendraxDsp;

namespace
{
    constexpr double shortRampSeconds = 0.02;
    constexpr double monoFreqRampSeconds = 0.15;
    constexpr double monoIntensityRampSeconds = 0.05;
    constexpr float degreesToRadians = 0.017453292f;
    constexpr float rotationThreshold = 1.0e-5f;
    constexpr int maxAllpassStages = 8;
    constexpr int crossoverCheckInterval = 32;
    constexpr float crossoverTolerance = 0.05f;
    constexpr int chunkSize = 64;   // ramping smoothers are read ahead in chunks of this size

    bool isOn (float raw) noexcept { return raw > 0.5f; }

    // Whole all-pass stages and a fractional one, from a phase in degrees.
    struct AllpassPlan
    {
        bool secondOrder = false;
        int wholeStages = 0;
        bool fractionalStage = false;
        double fraction = 0.0;
        double first = 0.0;    // first-order coefficient
        Biquad second;         // second-order coefficients

        bool active() const noexcept { return wholeStages > 0 || fractionalStage; }
    };

    AllpassPlan planAllpass (float phaseDegrees, bool secondOrder) noexcept
    {
        AllpassPlan plan;
        plan.secondOrder = secondOrder;
        const float k = juce::jlimit (0.0f, (float) maxAllpassStages, phaseDegrees / (secondOrder ? 180.0f : 90.0f));
        plan.wholeStages = (int) k;
        const float f = k - (float) plan.wholeStages;
        plan.fractionalStage = f > 0.001f && plan.wholeStages < maxAllpassStages;
        plan.fraction = f;
        return plan;
    }

    // One channel's all-pass: the whole stages in series, then the next stage mixed in by
    // the fraction. Runs in double; an idle all-pass passes the sample as it is.
    inline float runAllpass (float in, const AllpassPlan& p, double (&first)[8][2], double (&second)[8][4]) noexcept
    {
        if (! p.active())
            return in;

        double x = in;

        if (p.secondOrder)
        {
            for (int s = 0; s < p.wholeStages; ++s)
                x = biquadTickDF1 (x, p.second, second[s]);

            if (p.fractionalStage)
                x = x * (1.0 - p.fraction) + biquadTickDF1 (x, p.second, second[p.wholeStages]) * p.fraction;
        }
        else
        {
            for (int s = 0; s < p.wholeStages; ++s)
                x = allpass1Tick (x, p.first, first[s]);

            if (p.fractionalStage)
                x = x * (1.0 - p.fraction) + allpass1Tick (x, p.first, first[p.wholeStages]) * p.fraction;
        }

        return (float) x;
    }

    // Reads d samples behind the write index; `justWritten` is the sample at the write index.
    inline float readDelay (const float* line, int mask, int w, float d, float justWritten) noexcept
    {
        if (d < 0.001f)
            return justWritten;

        const int i = (int) d;
        const float f = d - (float) i;
        const float newer = i == 0 ? justWritten : line[(w - i) & mask];
        return (1.0f - f) * newer + f * line[(w - i - 1) & mask];
    }

    // The four crossover lanes {low L, low R, high L, high R}, two sections each, with the
    // low-pass coefficients in lanes 0-1 and the high-pass ones in lanes 2-3.
    struct CrossoverLanes
    {
        double b0[4], b1[4], b2[4], a1[4], a2[4];

        void load (const Biquad& lp, const Biquad& hp) noexcept
        {
            for (int j = 0; j < 4; ++j)
            {
                const auto& c = j < 2 ? lp : hp;
                b0[j] = c.b0; b1[j] = c.b1; b2[j] = c.b2; a1[j] = c.a1; a2[j] = c.a2;
            }
        }
    };

    inline void runCrossover (double (&x)[4], const CrossoverLanes& c, double (&state)[2][2][4]) noexcept
    {
        for (int stage = 0; stage < 2; ++stage)
        {
            auto& s1 = state[stage][0];
            auto& s2 = state[stage][1];

            for (int j = 0; j < 4; ++j)
            {
                const double y = c.b0[j] * x[j] + s1[j];
                s1[j] = c.b1[j] * x[j] - c.a1[j] * y + s2[j];
                s2[j] = c.b2[j] * x[j] - c.a2[j] * y;
                x[j] = y;
            }
        }
    }

    inline float widthFactor (float w) noexcept
    {
        return 1.0f / std::sqrt (0.5f * (1.0f + w * w));
    }

    // A smoother's values for the next `count` samples (each call advances it once per sample).
    inline void readAhead (juce::SmoothedValue<float>& s, float* dest, int count) noexcept
    {
        if (s.isSmoothing())
            for (int i = 0; i < count; ++i)
                dest[i] = s.getNextValue();
        else
            std::fill (dest, dest + count, s.getTargetValue());
    }

    template <typename T, size_t N>
    bool allFinite (const T (&values)[N]) noexcept
    {
        T check = 0;
        for (auto v : values)
            check += v * (T) 0;   // NaN as soon as one value is not finite
        return check == 0;
    }

    bool allFinite (const float* values, int count) noexcept
    {
        float check = 0.0f;
        for (int i = 0; i < count; ++i)
            check += values[i] * 0.0f;
        return check == 0.0f;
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
struct WendraxAudioProcessor::ChainBlock
{
    SineCosine panL, panR;
    AllpassPlan allpassL, allpassR;
    bool muteL = false, muteR = false, muteMid = false, muteSide = false, mono = false;
};

void WendraxAudioProcessor::readParameters (float* values) const noexcept
{
    // A value that is not a finite number (a damaged state, a faulty host) never reaches
    // the chain: the parameter's default stands in for it.
    for (int i = 0; i < numParameters; ++i)
    {
        const float v = rawParameterValues[(size_t) i]->load();
        values[i] = std::isfinite (v) ? v : parameterDefaults[i];
    }
}

void WendraxAudioProcessor::setBlockTargets (const float* p) noexcept
{
    auto gainOf = [] (Memo<float, 1>& memo, float db) { return memo.get ({ db }, [db] { return decibelsToGain (db); }); };

    const float gainL = gainOf (gainMemoL, p[pGainL]);
    const float gainR = gainOf (gainMemoR, p[pGainR]);
    gainSmootherL.setTargetValue (isOn (p[pPolarityL]) ? -gainL : gainL);
    gainSmootherR.setTargetValue (isOn (p[pPolarityR]) ? -gainR : gainR);
    widthSmoother.setTargetValue (p[pWidth] * 0.01f);
    midGainSmoother.setTargetValue (gainOf (midGainMemo, p[pMidGain]));
    sideGainSmoother.setTargetValue (gainOf (sideGainMemo, p[pSideGain]));
    trimSmoother.setTargetValue (gainOf (trimMemo, p[pTrimOut]));
    asymmetrySmoother.setTargetValue (p[pAsymmetry]);
    rotationSmoother.setTargetValue (p[pRotation] * degreesToRadians);
}

void WendraxAudioProcessor::redesignCrossover (float fm, float fs) noexcept
{
    lastMonoSampleRate = fs;
    lastMonoFreq = fm;
    designCrossover (fm, currentSampleRate, lowpassCoeffs, highpassCoeffs);
}

//==============================================================================
void WendraxAudioProcessor::prepareToPlay (double sampleRate, int)
{
    const double fs = sampleRate > 0.0 && std::isfinite (sampleRate) ? sampleRate : 44100.0;
    currentSampleRate = fs;

    float p[numParameters];
    readParameters (p);

    // The longest delay (50 ms) plus room for the interpolation, as a power of two.
    const float longest = std::min (0.05f * (float) fs, 1.0e9f);
    const int needed = std::max (64, (int) longest + 4);
    int length = 64;
    while (length < needed)
        length *= 2;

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
    delaySmootherL.setCurrentAndTargetValue (juce::jlimit (0.0f, (float) delayMask, p[pDelayL] * 0.001f * (float) fs));
    delaySmootherR.setCurrentAndTargetValue (juce::jlimit (0.0f, (float) delayMask, p[pDelayR] * 0.001f * (float) fs));

    resetMetering (isOn (p[pBypass]));

    std::memset (crossoverState, 0, sizeof (crossoverState));
    lastMonoFreq = lastMonoSampleRate = -1.0f;
    crossoverCheckCounter = 0;

    monoIntensitySmoother.reset (fs, monoIntensityRampSeconds);
    monoIntensitySmoother.setCurrentAndTargetValue (p[pMonoMakerInt] * 0.01f);
    monoFreqSmoother.reset (fs, monoFreqRampSeconds);
    monoFreqSmoother.setCurrentAndTargetValue (p[pMonoMakerFreq]);

    for (auto* s : { &gainSmootherL, &gainSmootherR, &widthSmoother, &midGainSmoother, &sideGainSmoother,
                     &trimSmoother, &asymmetrySmoother, &rotationSmoother })
        s->reset (fs, shortRampSeconds);

    setBlockTargets (p);

    for (auto* s : { &gainSmootherL, &gainSmootherR, &widthSmoother, &midGainSmoother, &sideGainSmoother,
                     &trimSmoother, &asymmetrySmoother, &rotationSmoother })
        s->setCurrentAndTargetValue (s->getTargetValue());

    // Designs depend on the sample rate: compute them afresh.
    for (auto* m : { &panMemoL.valid, &panMemoR.valid, &rotationMemo.valid, &allpassMemoL.valid,
                     &allpassMemoR.valid, &widthFactorMemo.valid })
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

    float p[numParameters];
    readParameters (p);

    monoFreqSmoother.setTargetValue (p[pMonoMakerFreq]);
    monoIntensitySmoother.setTargetValue (p[pMonoMakerInt] * 0.01f);

    const bool bypassed = isOn (p[pBypass]);
    setBlockTargets (p);

    float* left = buffer.getWritePointer (0);
    float* right = buffer.getWritePointer (1);
    const float fs = (float) currentSampleRate;
    const float maxDelay = (float) delayMask;

    delaySmootherL.setTargetValue (juce::jlimit (0.0f, maxDelay, p[pDelayL] * 0.001f * fs));
    delaySmootherR.setTargetValue (juce::jlimit (0.0f, maxDelay, p[pDelayR] * 0.001f * fs));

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

    ChainBlock block;

    auto panOf = [] (Memo<SineCosine, 1>& memo, float angle)
    {
        return memo.get ({ angle }, [angle] { return SineCosine { std::cos (angle), std::sin (angle) }; });
    };
    block.panL = panOf (panMemoL, juce::MathConstants<float>::pi * (p[pPanL] / 100.0f) * 0.5f);
    block.panR = panOf (panMemoR, juce::MathConstants<float>::pi * ((p[pPanR] + 100.0f) / 100.0f) * 0.5f);

    const double sr = currentSampleRate;
    auto planOf = [sr] (Memo<AllpassDesign, 2>& memo, float phase, bool order2, float fc, float q)
    {
        auto plan = planAllpass (phase, order2);
        const auto& design = memo.get ({ fc, q }, [=] { return AllpassDesign { allpass1Coefficient (fc, sr),
                                                                                designAllpass2 (fc, q, sr) }; });
        plan.first = design.first;
        plan.second = design.second;
        return plan;
    };
    block.allpassL = planOf (allpassMemoL, p[pApPhaseL], isOn (p[pApOrder2L]), p[pApFcL], p[pApQL]);
    block.allpassR = planOf (allpassMemoR, p[pApPhaseR], isOn (p[pApOrder2R]), p[pApFcR], p[pApQR]);

    block.muteL = isOn (p[pMuteL]);
    block.muteR = isOn (p[pMuteR]);
    block.muteMid = isOn (p[pMuteMid]);
    block.muteSide = isOn (p[pMuteSide]);
    block.mono = isOn (p[pMono]);

    bool ramping = false;
    for (auto* s : { &gainSmootherL, &gainSmootherR, &delaySmootherL, &delaySmootherR, &monoFreqSmoother,
                     &monoIntensitySmoother, &widthSmoother, &midGainSmoother, &sideGainSmoother,
                     &asymmetrySmoother, &rotationSmoother, &trimSmoother })
        ramping = ramping || s->isSmoothing();

    if (ramping)
        runChain<true> (left, right, n, block);
    else
        runChain<false> (left, right, n, block);

    publishOutput (left, right, n, false);
    clearNonFiniteState (n);
}

//==============================================================================
template <bool ramping>
void WendraxAudioProcessor::runChain (float* left, float* right, int n, const ChainBlock& b) noexcept
{
    float* const lineL = delayLineL.data();
    float* const lineR = delayLineR.data();
    const int mask = delayMask;
    int wL = delayWritePosL, wR = delayWritePosR;

    const float fs = (float) currentSampleRate;
    CrossoverLanes lanes;
    lanes.load (lowpassCoeffs, highpassCoeffs);
    double xstate[2][2][4];
    std::memcpy (xstate, crossoverState, sizeof (xstate));

    // With the frequency at rest and the design made for it at this rate, the checks every
    // 32 samples keep the design: only the counter moves.
    const bool crossoverSettled = ! monoFreqSmoother.isSmoothing() && lastMonoFreq >= 0.0f && lastMonoSampleRate == fs
                                  && ! (std::abs (monoFreqSmoother.getTargetValue() - lastMonoFreq) > crossoverTolerance);
    int counter = crossoverCheckCounter;

    // Values of the smoothers: constants while at rest, read ahead chunk by chunk while ramping.
    enum { sGainL, sGainR, sDelayL, sDelayR, sMonoFreq, sMonoInt, sWidth, sMidGain, sSideGain, sAsym, sRotation, sTrim, numSmoothed };
    juce::SmoothedValue<float>* const smoothers[numSmoothed] = {
        &gainSmootherL, &gainSmootherR, &delaySmootherL, &delaySmootherR, &monoFreqSmoother, &monoIntensitySmoother,
        &widthSmoother, &midGainSmoother, &sideGainSmoother, &asymmetrySmoother, &rotationSmoother, &trimSmoother
    };

    float atRest[numSmoothed];
    for (int s = 0; s < numSmoothed; ++s)
        atRest[s] = smoothers[s]->getTargetValue();

    const float restWidth = atRest[sWidth];
    const float restK = widthFactorMemo.get ({ restWidth }, [restWidth] { return widthFactor (restWidth); });
    const float restRotation = atRest[sRotation];
    const auto restRot = rotationMemo.get ({ restRotation }, [restRotation]
                                           { return SineCosine { std::cos (restRotation), std::sin (restRotation) }; });

    alignas (32) float ahead[ramping ? numSmoothed : 1][ramping ? chunkSize : 1];

    for (int start = 0; start < n; start += (ramping ? chunkSize : n))
    {
        const int count = ramping ? std::min (chunkSize, n - start) : n;

        if constexpr (ramping)
            for (int s = 0; s < numSmoothed; ++s)
                readAhead (*smoothers[s], ahead[s], count);

        float* const outL = left + start;
        float* const outR = right + start;

        for (int i = 0; i < count; ++i)
        {
            auto value = [&] (int s) noexcept
            {
                if constexpr (ramping)
                    return ahead[s][i];
                else
                    return atRest[s];
            };

            // Gain and polarity.
            float L = outL[i] * value (sGainL);
            float R = outR[i] * value (sGainR);

            // All-pass phase shaping.
            L = runAllpass (L, b.allpassL, allpass1State[0], allpass2State[0]);
            R = runAllpass (R, b.allpassR, allpass1State[1], allpass2State[1]);

            // Fractional delay (a delay of 0 returns the sample just written).
            lineL[wL] = L;
            lineR[wR] = R;
            L = readDelay (lineL, mask, wL, value (sDelayL), L);
            R = readDelay (lineR, mask, wR, value (sDelayR), R);
            wL = (wL + 1) & mask;
            wR = (wR + 1) & mask;

            // Pan.
            {
                const float pl = L * b.panL.cosine + R * b.panR.cosine;
                const float pr = L * b.panL.sine + R * b.panR.sine;
                L = pl;
                R = pr;
            }

            // Bass mono: the crossover always runs, its output is mixed in only when g > 0.
            if (! crossoverSettled)
            {
                const float fm = value (sMonoFreq);
                ++counter;

                if (! (counter < crossoverCheckInterval && lastMonoSampleRate == fs && lastMonoFreq >= 0.0f))
                {
                    counter = 0;

                    if (std::abs (fm - lastMonoFreq) > crossoverTolerance || lastMonoSampleRate != fs || lastMonoFreq < 0.0f)
                    {
                        redesignCrossover (fm, fs);
                        lanes.load (lowpassCoeffs, highpassCoeffs);
                    }
                }
            }

            {
                double x[4] = { L, R, L, R };
                runCrossover (x, lanes, xstate);

                const float mi = value (sMonoInt);
                const float g = mi * mi;

                if (g > 0.0f)
                {
                    const double m = 0.5 * (x[0] + x[1]);
                    const double d = (1.0 - g) * 0.5 * (x[0] - x[1]);
                    L = (float) (x[2] + m + d);
                    R = (float) (x[3] + m - d);
                }
            }

            // Mid and side, width, their gains and mutes.
            float mid = 0.5f * (L + R);
            float side = 0.5f * (L - R);
            {
                const float w = value (sWidth);
                float k = restK;
                if constexpr (ramping)
                    if (w != restWidth)
                        k = widthFactor (w);
                mid = mid * k;
                side = side * w * k;
            }
            mid = mid * value (sMidGain);
            side = side * value (sSideGain);
            if (b.muteMid)
                mid = 0.0f;
            if (b.muteSide)
                side = 0.0f;

            // Asymmetry.
            {
                const float a = juce::jlimit (-1.0f, 1.0f, value (sAsym) / 90.0f);
                L = mid + side * (1.0f - std::max (a, 0.0f));
                R = mid - side * (1.0f + std::min (a, 0.0f));
            }

            // Rotation.
            {
                const float r = value (sRotation);
                if (std::abs (r) > rotationThreshold)
                {
                    float c = restRot.cosine, s = restRot.sine;
                    if constexpr (ramping)
                        if (r != restRotation)
                        {
                            c = std::cos (r);
                            s = std::sin (r);
                        }
                    const float rl = L * c - R * s;
                    const float rr = R * c + L * s;
                    L = rl;
                    R = rr;
                }
            }

            // Channel mutes, mono.
            if (b.muteL)
                L = 0.0f;
            if (b.muteR)
                R = 0.0f;
            if (b.mono)
                L = R = 0.5f * (L + R);

            // Trim.
            const float t = value (sTrim);
            outL[i] = L * t;
            outR[i] = R * t;
        }
    }

    if (crossoverSettled)
        counter = (counter + n) % crossoverCheckInterval;

    crossoverCheckCounter = counter;
    std::memcpy (crossoverState, xstate, sizeof (xstate));
    delayWritePosL = wL;
    delayWritePosR = wR;
}

//==============================================================================
void WendraxAudioProcessor::clearNonFiniteState (int numSamples) noexcept
{
    // After a block with samples that are not finite numbers, whatever state they reached
    // is cleared, so that finite input gives finite output again from the next block on.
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
        bool finite = true;
        for (auto& stage : crossoverState)
            for (auto& s : stage)
                finite = finite && std::isfinite (s[lane]);

        if (! finite)
            for (auto& stage : crossoverState)
                for (auto& s : stage)
                    s[lane] = 0.0;
    }

    // The samples this block wrote into the delay lines.
    const int length = delayMask + 1;
    const int written = std::min (numSamples, length);

    for (auto [line, end] : { std::pair<float*, int> { delayLineL.data(), delayWritePosL },
                              std::pair<float*, int> { delayLineR.data(), delayWritePosR } })
    {
        const int first = (end - written) & delayMask;
        const int run = std::min (written, length - first);

        if (! allFinite (line + first, run) || ! allFinite (line, written - run))
        {
            clearNonFinite (line + first, run);
            clearNonFinite (line, written - run);
        }
    }

    for (auto* s : { &gainSmootherL, &gainSmootherR, &delaySmootherL, &delaySmootherR, &monoFreqSmoother,
                     &monoIntensitySmoother, &widthSmoother, &midGainSmoother, &sideGainSmoother,
                     &asymmetrySmoother, &rotationSmoother, &trimSmoother })
        restoreIfNotFinite (*s);
}
