#pragma once

#include "shared/state/SavedSetting.h"

// The settings of Wendrax's editor and analyser window that the project keeps: each with its key,
// the value it starts with and the limits a loaded value is held within (the ranges of the controls that write them; window positions and sizes get
// generous screen bounds, a screen left of or above the main one having negative coordinates).
// The processor's members, the state and the windows all take them from here. The analyser's
// real-valued settings are kept in float members; their limits are the knobs' exact ranges.
namespace WendraxSettings
{
    // Link state of a control pair: 0 off, 1 linked, -1 inverted.
    constexpr SavedSetting<int> linkState (const char* key) { return { key, 0, -1, 1 }; }

    inline constexpr SavedSetting<int> editorWidth { "editorWidth", 380, 300, 540 };
    inline constexpr auto tooltipsEnabled = flagSetting ("tooltipsEnabled", false);
    inline constexpr auto languageSpanish = flagSetting ("languageSpanish", false);
    inline constexpr auto meterHold = flagSetting ("meterHold", false);

    inline constexpr auto linkGain = linkState ("linkGain");
    inline constexpr auto linkDelay = linkState ("linkDelay");
    inline constexpr auto linkFreq = linkState ("linkFreq");
    inline constexpr auto linkPhase = linkState ("linkPhase");
    inline constexpr auto linkPan = linkState ("linkPan");
    inline constexpr auto linkMidSide = linkState ("linkMidSide");
    inline constexpr auto linkAsymRot = linkState ("linkAsymRot");
    inline constexpr auto linkQ = linkState ("linkQ");
    inline constexpr auto linkOrd = linkState ("linkOrd");
    inline constexpr auto linkPol = linkState ("linkPol");
    inline constexpr auto linkMuteL = linkState ("linkMuteL");
    inline constexpr auto linkMuteSid = linkState ("linkMuteSid");

    inline constexpr SavedSetting<int> analyserScopeMode { "analyserScopeMode", 0, 0, 1 };   // 0 dots, 1 envelope
    inline constexpr SavedSetting<double> analyserZoom { "analyserZoom", 1.0, 0.5, 4.0 };
    inline constexpr SavedSetting<double> analyserRelScope { "analyserRelScope", 0.15, 0.05, 5.0 };   // seconds
    inline constexpr SavedSetting<double> analyserRelCorr { "analyserRelCorr", 0.15, 0.05, 2.0 };
    inline constexpr SavedSetting<double> analyserRelPan { "analyserRelPan", 0.15, 0.05, 2.0 };
    inline constexpr auto analyserCfgOpen = flagSetting ("analyserCfgOpen", false);
    inline constexpr SavedSetting<int> analyserWinX { "analyserWinX", -1, -32768, 32767 };   // -1: no saved position
    inline constexpr SavedSetting<int> analyserWinY { "analyserWinY", -1, -32768, 32767 };
    inline constexpr SavedSetting<int> analyserWinW { "analyserWinW", 0, 0, 16384 };         // 0: no saved size
    inline constexpr SavedSetting<int> analyserWinH { "analyserWinH", 0, 0, 16384 };
    inline constexpr auto analyserSnapToPlugin = flagSetting ("analyserSnapToPlugin", true);
    inline constexpr auto analyserAlwaysOnTop = flagSetting ("analyserAlwaysOnTop", true);
    inline constexpr auto analyserOpen = flagSetting ("analyserOpen", false);
    inline constexpr SavedSetting<double> analyserTriangleAlpha { "analyserTriangleAlpha", 0.15, 0.0, 0.5 };
    inline constexpr SavedSetting<double> analyserDotDensity { "analyserDotDensity", 1.0, 0.1, 2.0 };
    inline constexpr SavedSetting<double> analyserInputBright { "analyserInputBright", 0.3, 0.05, 1.0 };
    inline constexpr SavedSetting<double> analyserOutputBright { "analyserOutputBright", 0.88, 0.1, 1.0 };
}
