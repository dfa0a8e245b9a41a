#pragma once

#include <atomic>

// The settings that the pair's editors own but the project keeps. They live in the processor so
// that it saves them with its state and a newly opened editor finds them. Each processor of the
// pair derives from this struct, so the settings read as its own members
// (processor.editorWidth, processor.uiScale, ...). Editors write and read them on the message
// thread; the audio thread never touches them.
struct PairEditorSettings
{
    static constexpr int minEditorWidth = 300;
    static constexpr int maxEditorWidth = 700;
    static constexpr float minUiScale = 0.5f;
    static constexpr float maxUiScale = 1.5f;

    std::atomic<int> editorWidth { 300 };     // editor side length in pixels
    std::atomic<bool> tooltipsOn { false };   // tooltips shown
    std::atomic<bool> isSpanish { false };    // Spanish texts
    std::atomic<float> uiScale { 1.0f };      // editor zoom factor
    std::atomic<bool> meterHold { false };    // meter peak-hold mode

    // Advanced by every state load once its settings are in place (PairState::load). An open
    // editor compares it on each tick and then shows the loaded settings, instead of keeping
    // its own older ones.
    unsigned int getLoadGeneration() const noexcept { return loadGeneration.load(); }
    void noteStateLoaded() noexcept { loadGeneration.fetch_add (1); }

private:
    std::atomic<unsigned int> loadGeneration { 0 };
};
