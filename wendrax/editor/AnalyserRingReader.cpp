/*
 * Keeps a running read count against the ring's published stored count and lets AnalyserMath pick
 * which frames to copy. Each copy maps running counts to ring slots through the mask. It then
 * loads the writer's started count behind an acquire fence and shifts away any leading frames the
 * writer may have replaced, so callers receive only the complete, newest part.
 */
#include "wendrax/editor/AnalyserRingReader.h"

#include <cstring>

static_assert (AnalyserMath::maxBacklog < WendraxAudioProcessor::fifoSize,
               "a reader must stay clear of the frames the writer is replacing");

AnalyserRingReader::AnalyserRingReader (WendraxAudioProcessor::RingReader r) noexcept
    : ring (r)
{
    skipToNow();
}

void AnalyserRingReader::skipToNow() noexcept
{
    readCount = ring.framesStored();
}

int AnalyserRingReader::readNew (float* left, float* right) noexcept
{
    const auto span = AnalyserMath::framesToRead (readCount, ring.framesStored());
    // The read position moves to the span's end even when copy drops an overrun head, so those
    // frames are skipped for good.
    readCount = span.first + (juce::uint64) span.count;
    return copy (span, left, right);
}

int AnalyserRingReader::readLatest (float* left, float* right, int count) const noexcept
{
    // Frames older than the ring's size have already been replaced.
    count = std::min (count, WendraxAudioProcessor::fifoSize);
    return copy (AnalyserMath::latestFrames (ring.framesStored(), count), left, right);
}

int AnalyserRingReader::copy (AnalyserMath::FrameSpan span, float* left, float* right) const noexcept
{
    constexpr auto mask = (juce::uint64) WendraxAudioProcessor::fifoMask;

    for (int i = 0; i < span.count; ++i)
    {
        const auto index = (int) ((span.first + (juce::uint64) i) & mask);
        left[i] = ring.frame (0, index);
        right[i] = ring.frame (1, index);
    }

    // Pairs with the writer's fence after it announced a block: a frame the copy saw replaced
    // means `started` already covers that block.
    std::atomic_thread_fence (std::memory_order_acquire);
    const auto started = ring.framesStarted();
    const int lost = AnalyserMath::framesOverrun (span, started, WendraxAudioProcessor::fifoSize);

    if (lost > 0)
    {
        const auto kept = (size_t) (span.count - lost);
        std::memmove (left, left + lost, kept * sizeof (float));
        std::memmove (right, right + lost, kept * sizeof (float));
    }

    return span.count - lost;
}
