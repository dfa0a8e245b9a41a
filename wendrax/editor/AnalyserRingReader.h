#pragma once

#include "wendrax/editor/AnalyserMath.h"
#include "wendrax/processor/WendraxAudioProcessor.h"

// Follows one of the processor's analyser rings from the message thread without any lock.
// Frames are copied only from behind the published count, and a copy the writer may have
// overrun meanwhile is cut to its complete, newest part, so old and new frames never mix.
class AnalyserRingReader
{
public:
    explicit AnalyserRingReader (WendraxAudioProcessor::RingReader ring) noexcept;

    // From now on only frames written after this call are new.
    void skipToNow() noexcept;

    // Copies the frames written since the last read into left and right, which must hold
    // AnalyserMath::maxBacklog frames each: all of them, or the newest
    // AnalyserMath::restartBacklog after a longer stall. Answers how many were copied.
    int readNew (float* left, float* right) noexcept;

    // Copies the newest `count` frames (at most the ring's size) into left and right; answers
    // how many are complete (fewer when fewer exist or the writer overran the oldest).
    int readLatest (float* left, float* right, int count) const noexcept;

private:
    int copy (AnalyserMath::FrameSpan, float* left, float* right) const noexcept;

    WendraxAudioProcessor::RingReader ring;
    juce::uint64 readCount = 0;
};
