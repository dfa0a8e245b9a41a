#pragma once

#include "wendrax/processor/WendraxAudioProcessor.h"

// What the metering tests share: the size of the processor's sample rings, and bypass switched
// as a host switches it.
namespace meteringsteps
{
    constexpr int ringSize = 16384;

    inline void setBypass (WendraxAudioProcessor& p, bool on)
    {
        p.parameters.getParameter ("bypass")->setValueNotifyingHost (on ? 1.0f : 0.0f);
    }
}
