/*
 * Holds the single table of plug-in bundles that the host tests walk. Each entry carries
 * identifying codes and strings, an expected bus-layout rule and editor size, and each parameter's
 * id, name, unit and normalised default. It also lists checks that pair a parameter index and a
 * normalised value with an expected text. The table is a function-local static, built on the first
 * call and shared by every later one.
 */
#include "Bundles.h"

#include "HostFixture.h"

#include <cmath>

// apFcDefault is worked out on each call, but only the first call uses it, to build the table.
// (999 / 19999) raised to 0.2313 comes to about 0.5, so that frequency's default sits near the
// middle of its normalised range.
const std::vector<BundleCase>& bundles()
{
    // Normalised defaults worked out from each range: (default - start) / (end - start), or
    // through the power mapping for Wendrax's two frequencies.
    const double apFcDefault = std::pow (999.0 / 19999.0, 0.2313);

    // Defaults are fractions of each range; trimOut's 48.0 / 72.0, for example, is a default 48
    // units above the start of a 72-unit range. The second bundle's checks map 0.5 to "0.0 dB",
    // 1.0 to "48.0 dB" and 0.5625 to "6.0 dB": (0.5625 - 0.5) × 96 = 6, a linear span of 48 dB
    // either side. The third bundle's span is 24 dB, so the same 0.0625 step shows "1.5 dB".
    static const std::vector<BundleCase> table {
        { "Wendrax", KV_BUNDLE_WENDRAX, fourCC ("Kstv"), fourCC ("WX2t"), "Fx|Tools", "", "",
          { classIdWord0, componentWord1, fourCC ("Ktrv"), fourCC ("Lmrx") },
          &BusLayoutRules::Rule::wendrax, 380, 918,
          {
              { "gainL", "Gain L", "dB", 100.0 / 148.0 },
              { "panL", "Pan L", "%", 0.0 },
              { "delayL", "Delay L", "ms", 0.0 },
              { "apFcL", "APF Freq L", "Hz", apFcDefault },
              { "apPhaseL", "APF Phase L", "deg", 0.0 },
              { "apQL", "APF Q L", "", 0.9 / 19.9 },
              { "apOrder2L", "APF 2nd Order L", "", 0.0 },
              { "polarityL", "Inv Polarity L", "", 0.0 },
              { "gainR", "Gain R", "dB", 100.0 / 148.0 },
              { "panR", "Pan R", "%", 1.0 },
              { "delayR", "Delay R", "ms", 0.0 },
              { "apFcR", "APF Freq R", "Hz", apFcDefault },
              { "apPhaseR", "APF Phase R", "deg", 0.0 },
              { "apQR", "APF Q R", "", 0.9 / 19.9 },
              { "apOrder2R", "APF 2nd Order R", "", 0.0 },
              { "polarityR", "Inv Polarity R", "", 0.0 },
              { "width", "Width", "%", 0.2 },
              { "asymmetry", "Asymmetry", "deg", 0.5 },
              { "rotation", "Rotation", "deg", 0.5 },
              { "trimOut", "Trim Out", "dB", 48.0 / 72.0 },
              { "midGain", "Mid", "dB", 48.0 / 72.0 },
              { "sideGain", "Side", "dB", 48.0 / 72.0 },
              { "muteL", "Mute L", "", 0.0 },
              { "muteR", "Mute R", "", 0.0 },
              { "muteMid", "Mute Mid", "", 0.0 },
              { "muteSide", "Mute Side", "", 0.0 },
              { "mono", "Mono", "", 0.0 },
              { "bypass", "Bypass", "", 0.0 },
              { "monoMakerFreq", "Bass Mono Freq", "Hz", 0.0 },
              { "monoMakerInt", "Bass Mono Intensity", "%", 0.0 },
          },
          {} },
        { "Lumora", KV_BUNDLE_LUMORA, fourCC ("Ktrv"), fourCC ("Lmrx"), "Fx|Dynamics",
          "https://kestrovane.com", "support@kestrovane.com",
          { classIdWord0, controllerWord1, fourCC ("Ktrv"), fourCC ("Tssx") },
          &BusLayoutRules::Rule::lumora, 300, 300,
          { { "gain", "Gain", "", 0.5 }, { "linkID", "Link ID", "", 0.0 }, { "bypass", "Bypass", "", 0.0 } },
          { { 0, 0.5f, "0.0 dB" }, { 0, 1.0f, "48.0 dB" }, { 0, 0.0f, "-48.0 dB" }, { 0, 0.5625f, "6.0 dB" },
            { 1, 0.0f, "1" }, { 1, 1.0f, "50" } } },
        { "Tessik", KV_BUNDLE_TESSIK, fourCC ("Ktrv"), fourCC ("Tssx"), "Fx|Dynamics",
          "https://kestrovane.com", "support@kestrovane.com",
          { classIdWord0, controllerWord1, fourCC ("Ktrv"), fourCC ("Lmrx") },
          &BusLayoutRules::Rule::tessik, 300, 300,
          { { "trim", "Trim", "", 0.5 }, { "linkID", "Link ID", "", 0.0 }, { "bypass", "Bypass", "", 0.0 } },
          { { 0, 0.5f, "0.0 dB" }, { 0, 0.5625f, "1.5 dB" }, { 0, 0.0f, "-12.0 dB" }, { 0, 1.0f, "12.0 dB" },
            { 1, 0.0f, "1" }, { 1, 1.0f, "50" } } },
    };
    // The static lives until the program ends, so callers may keep the reference.
    return table;
}
