#include "wendrax/processor/WendraxAudioProcessor.h"

void WendraxAudioProcessor::fillEmptySlots()
{
}
