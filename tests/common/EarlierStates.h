#pragma once

// States that earlier builds saved, kept in the fuzz corpus (tests/fuzz/corpus/<target>/real-*):
// each must load into a new instance and be saved back byte for byte, so that a change that no
// longer reads what an earlier build wrote fails.
#include "common/BuildPaths.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

template <typename Processor>
void expectEarlierStatesSaveBackAsTheyWere (const char* target, std::initializer_list<const char*> names)
{
    for (const char* name : names)
    {
        SCOPED_TRACE (name);
        const auto saved = corpusInput (target, name);
        ASSERT_GT (saved.getSize(), 0u);

        auto processor = std::make_unique<Processor>();
        processor->setStateInformation (saved.getData(), (int) saved.getSize());
        juce::MemoryBlock again;
        processor->getStateInformation (again);
        EXPECT_EQ (again, saved);
    }
}
