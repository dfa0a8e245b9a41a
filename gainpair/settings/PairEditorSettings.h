#pragma once

#include "shared/state/SavedSetting.h"

#include <atomic>

// The keys of the pair's saved settings, the values they start with and the limits the editors
// and a loaded state hold them within.
namespace PairSettings
{
    inline constexpr SavedSetting<int> editorWidth { "editorWidth", 300, 300, 700 };   // editor side in pixels
    inline constexpr auto tooltipsOn = flagSetting ("tooltipsOn", false);
    inline constexpr auto isSpanish = flagSetting ("isSpanish", false);
    inline constexpr SavedSetting<float> uiScale { "uiScale", 1.0f, 0.5f, 1.5f };     // editor zoom factor
    inline constexpr auto meterHold = flagSetting ("meterHold", false);
}

// The settings that the pair's editors own but the project keeps. They live in the processor so
// that it saves them with its state and a newly opened editor finds them. Each processor of the
// pair derives from this struct, so the settings read as its own members
// (processor.editorWidth, processor.uiScale, ...). Editors write and read them on the message
// thread; the audio thread never touches them.
struct PairEditorSettings
{
    std::atomic<int> editorWidth { PairSettings::editorWidth.defaultValue };
    std::atomic<bool> tooltipsOn { PairSettings::tooltipsOn.defaultValue };   // tooltips shown
    std::atomic<bool> isSpanish { PairSettings::isSpanish.defaultValue };     // Spanish texts
    std::atomic<float> uiScale { PairSettings::uiScale.defaultValue };
    std::atomic<bool> meterHold { PairSettings::meterHold.defaultValue };     // meter peak-hold mode

    // Advanced by every state load once its settings are in place (PairState::load). An open
    // editor compares it on each tick and then shows the loaded settings, instead of keeping
    // its own older ones.
    unsigned int getLoadGeneration() const noexcept { return loadGeneration.load(); }
    void noteStateLoaded() noexcept { loadGeneration.fetch_add (1); }

private:
    std::atomic<unsigned int> loadGeneration { 0 };
};
