#include "shared/state/StrictUtf8.h"

namespace StrictUtf8
{
    bool isValid (const char* bytes, std::size_t numBytes) noexcept
    {
        const auto* p = reinterpret_cast<const unsigned char*> (bytes);
        std::size_t i = 0;

        while (i < numBytes)
        {
            const unsigned lead = p[i];

            if (lead < 0x80)
            {
                ++i;
                continue;
            }

            // The length of the sequence and the range its second byte must lie in (RFC 3629's
            // table): this is what rules out overlong forms, surrogates and values past U+10FFFF.
            std::size_t length = 0;
            unsigned low = 0x80, high = 0xbf;

            if (lead >= 0xc2 && lead <= 0xdf)      { length = 2; }
            else if (lead == 0xe0)                 { length = 3; low = 0xa0; }
            else if (lead == 0xed)                 { length = 3; high = 0x9f; }
            else if (lead >= 0xe1 && lead <= 0xef) { length = 3; }
            else if (lead == 0xf0)                 { length = 4; low = 0x90; }
            else if (lead == 0xf4)                 { length = 4; high = 0x8f; }
            else if (lead >= 0xf1 && lead <= 0xf3) { length = 4; }
            else                                   { return false; }   // continuation byte, C0, C1, F5..FF

            if (numBytes - i < length || p[i + 1] < low || p[i + 1] > high)
                return false;

            for (std::size_t k = 2; k < length; ++k)
                if ((p[i + k] & 0xc0) != 0x80)
                    return false;

            i += length;
        }

        return true;
    }
}
