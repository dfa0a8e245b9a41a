#pragma once

// Saved states in the binary XML framing a host hands back: "VC2!", the text's length as a
// little-endian 32-bit number, the text and a zero byte.
#include <juce_core/juce_core.h>

#include <optional>
#include <string>

namespace StateBlobs
{
    // The text in the host's framing. The length declared in front of it counts the text and its
    // terminator unless `declaredLength` says otherwise (a blob that lies about its length).
    inline juce::MemoryBlock frame (const std::string& text, std::optional<juce::uint32> declaredLength = std::nullopt)
    {
        juce::MemoryBlock block;
        block.append ("VC2!", 4);
        const auto length = juce::ByteOrder::swapIfBigEndian (declaredLength.value_or ((juce::uint32) text.size() + 1));
        block.append (&length, 4);
        block.append (text.data(), text.size() + 1);
        return block;
    }

    // The text in the host's framing without its terminator: the blob ends with the text's last
    // byte, as a cut-off state does, and its length counts the text alone.
    inline juce::MemoryBlock cutOff (const std::string& text)
    {
        auto block = frame (text, (juce::uint32) text.size());
        block.setSize (block.getSize() - 1);
        return block;
    }
}
