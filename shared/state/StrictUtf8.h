#pragma once

#include <cstddef>

// JUCE 7's UTF-8 decoder is lenient: it reads overlong forms (C0 BC as '<'), surrogates and
// code points above U+10FFFF, and a sequence cut short at the end of a buffer makes it read past
// that end. Bytes from outside (a saved state, a lock file, a file name) are checked with this
// before any JUCE text function sees them.
namespace StrictUtf8
{
    // True when the bytes are UTF-8 as RFC 3629 defines it: every sequence complete and in its
    // shortest form, no surrogates (U+D800..U+DFFF), nothing above U+10FFFF, no byte C0, C1 or
    // F5..FF. NUL bytes are valid characters here; an empty range is valid.
    bool isValid (const char* bytes, std::size_t numBytes) noexcept;
}
