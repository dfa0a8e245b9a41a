/*
 * Implements Tessik's audio side. Each block reads the partner's gain from the link record and
 * ramps two dB smoothers: the compensation (the negated partner gain, or 0 when the partner is
 * bypassed) and Tessik's own trim. Their clamped sum is applied to up to eight channels, the
 * target total is written back to the record, and the output is metered. Under the host's bypass
 * the link and meter keep running. State loads and the link timer pass new values to the audio
 * thread by requesting smoother jumps, which the next block applies before setting its targets.
 */
#include "gainpair/tessik/TessikAudioProcessor.h"

#include "gainpair/settings/LinkId.h"
#include "shared/maths/Decibels.h"
#include "shared/plugin/EditorFactory.h"
#include "shared/plugin/ParameterText.h"

#include <cmath>

namespace
{
    // Only the first eight channels are gained; any further channels pass through unchanged.
    constexpr int maxGainedChannels = 8;

    constexpr float minTrimDb = -12.0f;
    constexpr float maxTrimDb = 12.0f;
}

TessikAudioProcessor::TessikAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, PairState::rootTag, createParameterLayout())
{
    // The raw atomics are cached once. The getters fall back to defaults when a lookup returned
    // null.
    trimParam = parameters.getRawParameterValue ("trim");
    linkIdParam = parameters.getRawParameterValue ("linkID");
    bypassParam = parameters.getRawParameterValue ("bypass");

    // startLink must follow the pointer setup because it reads getLinkId and may set linkID. It
    // may also accept a record, which fills peerGainDb before the compensation ramp is seeded
    // below.
    startLink();

    // A partner found at start-up is compensated from the first sample on.
    compensationSmoother.setSampleRate (44100.0);
    // These rates only set the ramp lengths until prepareToPlay supplies the host's rate.
    trimSmoother.setSampleRate (44100.0);
    trimSmoother.setCurrentAndTargetValue (0.0f);
    compensationSmoother.setCurrentAndTargetValue (compensationFor (peerGainDb.load(), peerBypassed.load()));

    // The timer starts last, so its first switch or reopen runs on a fully built processor.
    startTimer (timerIntervalMs);
}

TessikAudioProcessor::~TessikAudioProcessor()
{
    // The timer stops first so that no tick rewrites the lock file after it has been deleted. The
    // record is closed last.
    stopTimer();
    deleteOwnLockFile();
    link.close();
}

juce::AudioProcessorValueTreeState::ParameterLayout TessikAudioProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { "trim", 0 }, "Trim",
        juce::NormalisableRange<float> (minTrimDb, maxTrimDb, 0.1f), 0.0f,
        juce::String(), juce::AudioProcessorParameter::genericParameter,
        [] (float value, int maximumLength) { return dbValueToText (value, maximumLength); },
        floatParameterFromText));
    layout.add (createLinkIdParameter());
    layout.add (createBypassParameter());

    return layout;
}

float TessikAudioProcessor::getTrimDb() const noexcept
{
    if (trimParam == nullptr)
        return 0.0f;

    const auto trim = trimParam->load (std::memory_order_relaxed);
    // A non-finite stored value reads as 0 dB; any other value is held within ±12 dB.
    return std::isfinite (trim) ? juce::jlimit (minTrimDb, maxTrimDb, trim) : 0.0f;
}

int TessikAudioProcessor::getLinkId() const noexcept
{
    if (linkIdParam == nullptr)
        return 1;

    return LinkId::fromParameterValue (linkIdParam->load (std::memory_order_relaxed));
}

bool TessikAudioProcessor::isBypassed() const noexcept
{
    // The raw bool value is 0 or 1, and anything above 0.5 counts as on.
    return bypassParam != nullptr && bypassParam->load (std::memory_order_relaxed) > 0.5f;
}

float TessikAudioProcessor::trimTarget() const noexcept
{
    // Tessik's own bypass removes only the trim; the compensation keeps running.
    return isBypassed() ? 0.0f : getTrimDb();
}

bool TessikAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Mono or stereo out; the input plays no part.
    const auto out = layouts.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo();
}

juce::AudioProcessorEditor* TessikAudioProcessor::createEditor()
{
    return EditorFactory<TessikAudioProcessor>::createFor (*this);
}

void TessikAudioProcessor::prepareToPlay (double sampleRate, int)
{
    compensationSmoother.setSampleRate (sampleRate);
    trimSmoother.setSampleRate (sampleRate);
    // Both ramps are set straight to their targets, so playback starts without a glide from old
    // values.
    trimSmoother.setCurrentAndTargetValue (trimTarget());
    compensationSmoother.setCurrentAndTargetValue (compensationFor (peerGainDb.load(), peerBypassed.load()));
}

bool TessikAudioProcessor::acceptFreshRecord() noexcept
{
    float gainDb = 0.0f;
    bool bypassed = false;

    // A stale or unreadable record, or a non-finite gain, leaves the last accepted values in
    // force.
    if (! link.readFresh (gainDb, bypassed) || ! std::isfinite (gainDb))
        return false;

    // A gain beyond ±maxPeerGainDb from the other process is held at that limit.
    peerGainDb.store (juce::jlimit (-maxPeerGainDb, maxPeerGainDb, gainDb));
    peerBypassed.store (bypassed);
    return true;
}

void TessikAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    // The flag is cleared on every normal block, so it shows whether the host's last block went
    // through the bypass path.
    hostBypassOn.store (false);

    const int numSamples = buffer.getNumSamples();
    const int numChannels = std::min (getTotalNumInputChannels(), buffer.getNumChannels());

    // Output channels beyond the inputs are cleared; for example, a mono input with a stereo
    // output clears channel 1.
    for (int ch = numChannels; ch < std::min (getTotalNumOutputChannels(), buffer.getNumChannels()); ++ch)
        buffer.clear (ch, 0, numSamples);

    // Jumps asked for by the timer or a state load land before this block's targets.
    compensationSmoother.applyPendingJump();
    trimSmoother.applyPendingJump();

    // This only records the request. The timer performs the switch, which keeps the file and
    // mapping work off the audio thread.
    noteLinkIdRequest();
    acceptFreshRecord();

    // The targets use the record just accepted. With the partner at +6 dB and a trim of -2 dB, the
    // ramps head for -6 and -2, a total of -8 dB.
    const float compensationTarget = compensationFor (peerGainDb.load(), peerBypassed.load());
    const float trimTargetDb = trimTarget();
    compensationSmoother.setTargetValue (compensationTarget);
    trimSmoother.setTargetValue (trimTargetDb);

    const int gained = std::min (numChannels, maxGainedChannels);
    auto* const* channels = buffer.getArrayOfWritePointers();

    for (int i = 0; i < numSamples; ++i)
    {
        // The sum is clamped on each sample before conversion, so the factor stays within the
        // combined range even while both ramps move.
        const float db = juce::jlimit (-maxTotalDb, maxTotalDb,
                                       compensationSmoother.getNextValue() + trimSmoother.getNextValue());
        const float factor = Decibels::dbToGain (db);

        for (int ch = 0; ch < gained; ++ch)
            channels[ch][i] *= factor;
    }

    // The written total is the target, not the current ramp value, so the partner sees where the
    // gain is heading.
    writeTotalApplied (juce::jlimit (-maxTotalDb, maxTotalDb, compensationTarget + trimTargetDb));
    meterOutput (buffer);
}

void TessikAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // The host's own bypass switch: the framework passes the audio through. The link goes on:
    // the partner's values are taken (the editor shows them), the total applied, none, is written
    // back for Lumora's read-out, and the meter shows the output. The ramps stay where they are.
    juce::AudioProcessor::processBlockBypassed (buffer, midi);

    juce::ScopedNoDenormals noDenormals;
    hostBypassOn.store (true);

    noteLinkIdRequest();
    acceptFreshRecord();
    writeTotalApplied (0.0f);
    meterOutput (buffer);
}

void TessikAudioProcessor::noteLinkIdRequest() noexcept
{
    const int requestedId = getLinkId();
    // Only an ID that differs from the current one is queued; seeing the same value again just
    // rewrites the same request.
    if (requestedId != currentLinkId.load())
        pendingLinkId.store (requestedId);
}

void TessikAudioProcessor::writeTotalApplied (float totalDb) noexcept
{
    totalAppliedDb.store (totalDb);
    // The atomic feeds the editor, and the record carries the same total to Lumora.
    link.writeTotalApplied (totalDb);
}

void TessikAudioProcessor::meterOutput (const juce::AudioBuffer<float>& buffer) noexcept
{
    // Every input channel, after the gain.
    const int numChannels = std::min (getTotalNumInputChannels(), buffer.getNumChannels());

    // The peak updates every block. The RMS updates only when measure reports that its 512-sample
    // window has closed.
    const bool windowClosed = outputMeter.measure (buffer.getArrayOfReadPointers(), numChannels, buffer.getNumSamples());
    peakDb.store (outputMeter.peakDb());
    if (windowClosed)
        rmsDb.store (outputMeter.rmsDb());
}

void TessikAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    PairState::write (parameters, *this, destData);
}

void TessikAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // A rejected blob returns before any link or ramp step, so nothing changes.
    if (! PairState::load (data, sizeInBytes, parameters, *this))
        return;

    // A loaded linkID that differs from the current ID queues a switch for the timer.
    noteLinkIdRequest();

    // The trim jumps to the loaded value instead of ramping to it; the jump lands at the start of
    // the next block.
    trimSmoother.requestJump (trimTarget());

    // The compensation jumps only when a fresh record has just been accepted; otherwise its ramp
    // keeps the earlier partner values.
    if (acceptFreshRecord())
        compensationSmoother.requestJump (compensationFor (peerGainDb.load(), peerBypassed.load()));
}
