#pragma once

#include <iterator>

// Wendrax's 30 parameters, one row each, in the order the host lists them. Everything else
// takes them from here: the parameter layout, the index by which the audio thread reads the raw
// values, the editor's knobs (range, step, reset value, mapping and value texts) and the tests.
namespace WendraxParameters
{
    enum class Kind { number, toggle };

    // How a knob shows and reads its value: through the parameter's own texts, or the editor's
    // gain texts ("-∞" at the bottom) or frequency texts ("1.0k" from 1 kHz).
    enum class Texts { own, gain, frequency };

    // A power-law mapping of a frequency range: normalised = proportion ^ toExponent, and back
    // proportion = normalised ^ fromExponent (its inverse rounded to float), single precision.
    // Both exponents 1: a linear range.
    struct Mapping
    {
        float toExponent, fromExponent;

        constexpr bool isLinear() const noexcept { return toExponent == 1.0f && fromExponent == 1.0f; }
    };

    inline constexpr Mapping linear { 1.0f, 1.0f };
    inline constexpr Mapping allpassFrequency { 0.2313f, 4.3233895f };    // mid-travel about 1 kHz
    inline constexpr Mapping bassMonoFrequency { 0.3306f, 3.0248034f };   // mid-travel about 500 Hz

    struct Row
    {
        const char* id;
        const char* name;
        Kind kind;
        float start, end, step, defaultValue;   // a toggle: 0 .. 1, off by default
        const char* unit;                       // null: a float parameter without attributes
        Mapping mapping;
        Texts texts;
    };

    // The kinds of row, without their id (the table below gives it).
    constexpr Row number (const char* name, float start, float end, float step, float defaultValue,
                          const char* unit, Texts texts = Texts::own)
    {
        return { nullptr, name, Kind::number, start, end, step, defaultValue, unit, linear, texts };
    }

    constexpr Row frequency (const char* name, float start, float end, float defaultValue, Mapping mapping)
    {
        return { nullptr, name, Kind::number, start, end, 0.0f, defaultValue, "Hz", mapping, Texts::frequency };
    }

    constexpr Row toggle (const char* name)
    {
        return { nullptr, name, Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, nullptr, linear, Texts::own };
    }

    constexpr Row withId (const char* id, Row row)
    {
        row.id = id;
        return row;
    }

    // The rows: ROW (id, kind (name, range, step, default, unit, texts)).
    #define KV_WENDRAX_PARAMETERS(ROW) \
        ROW (gainL,         number ("Gain L", -100.0f, 48.0f, 0.1f, 0.0f, "dB", Texts::gain)) \
        ROW (panL,          number ("Pan L", 0.0f, 100.0f, 0.1f, 0.0f, "%")) \
        ROW (delayL,        number ("Delay L", 0.0f, 50.0f, 0.01f, 0.0f, "ms")) \
        ROW (apFcL,         frequency ("APF Freq L", 1.0f, 20000.0f, 1000.0f, allpassFrequency)) \
        ROW (apPhaseL,      number ("APF Phase L", 0.0f, 180.0f, 0.1f, 0.0f, "deg")) \
        ROW (apQL,          number ("APF Q L", 0.1f, 20.0f, 0.01f, 1.0f, nullptr)) \
        ROW (apOrder2L,     toggle ("APF 2nd Order L")) \
        ROW (polarityL,     toggle ("Inv Polarity L")) \
        ROW (gainR,         number ("Gain R", -100.0f, 48.0f, 0.1f, 0.0f, "dB", Texts::gain)) \
        ROW (panR,          number ("Pan R", -100.0f, 0.0f, 0.1f, 0.0f, "%")) \
        ROW (delayR,        number ("Delay R", 0.0f, 50.0f, 0.01f, 0.0f, "ms")) \
        ROW (apFcR,         frequency ("APF Freq R", 1.0f, 20000.0f, 1000.0f, allpassFrequency)) \
        ROW (apPhaseR,      number ("APF Phase R", 0.0f, 180.0f, 0.1f, 0.0f, "deg")) \
        ROW (apQR,          number ("APF Q R", 0.1f, 20.0f, 0.01f, 1.0f, nullptr)) \
        ROW (apOrder2R,     toggle ("APF 2nd Order R")) \
        ROW (polarityR,     toggle ("Inv Polarity R")) \
        ROW (width,         number ("Width", 0.0f, 500.0f, 0.1f, 100.0f, "%")) \
        ROW (asymmetry,     number ("Asymmetry", -90.0f, 90.0f, 0.1f, 0.0f, "deg")) \
        ROW (rotation,      number ("Rotation", -45.0f, 45.0f, 0.1f, 0.0f, "deg")) \
        ROW (trimOut,       number ("Trim Out", -48.0f, 24.0f, 0.1f, 0.0f, "dB")) \
        ROW (midGain,       number ("Mid", -48.0f, 24.0f, 0.1f, 0.0f, "dB")) \
        ROW (sideGain,      number ("Side", -48.0f, 24.0f, 0.1f, 0.0f, "dB")) \
        ROW (muteL,         toggle ("Mute L")) \
        ROW (muteR,         toggle ("Mute R")) \
        ROW (muteMid,       toggle ("Mute Mid")) \
        ROW (muteSide,      toggle ("Mute Side")) \
        ROW (mono,          toggle ("Mono")) \
        ROW (bypass,        toggle ("Bypass")) \
        ROW (monoMakerFreq, frequency ("Bass Mono Freq", 10.0f, 4000.0f, 10.0f, bassMonoFrequency)) \
        ROW (monoMakerInt,  number ("Bass Mono Intensity", 0.0f, 100.0f, 1.0f, 0.0f, "%"))

    // Each parameter's index: its place in host order (WendraxParameters::width, ...).
    enum Index : int
    {
        #define KV_WENDRAX_PARAMETER_INDEX(id, row) id,
        KV_WENDRAX_PARAMETERS (KV_WENDRAX_PARAMETER_INDEX)
        #undef KV_WENDRAX_PARAMETER_INDEX
        count
    };

    inline constexpr Row rows[] = {
        #define KV_WENDRAX_PARAMETER_ROW(id, row) withId (#id, row),
        KV_WENDRAX_PARAMETERS (KV_WENDRAX_PARAMETER_ROW)
        #undef KV_WENDRAX_PARAMETER_ROW
    };

    #undef KV_WENDRAX_PARAMETERS

    static_assert (std::size (rows) == count);
}
