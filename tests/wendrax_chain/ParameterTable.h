/*
 * A hand-written table with one row for each of the 30 parameters, in host order. The rows run
 * through the left-channel controls, the same eight for the right, the stereo controls and mutes,
 * then the two bass-mono rows. The array is an inline variable of constant aggregates, so every
 * file that includes this header shares one definition and nothing runs at start-up.
 */
#pragma once

// Wendrax's 30 parameters as the host lists them, written out by hand: ids, names, kinds,
// ranges, steps, defaults and labels.
namespace WendraxParameterTable
{
    // Every boolean row is written the same way: range 0 to 1, interval 1 and default 0.
    enum class Kind { floating, boolean };

    // ParamRow is brace-initialised by position, so each row's columns must stay in the order of
    // the fields below.
    struct ParamRow
    {
        // Each row's id is distinct from every other.
        const char* id;
        const char* name;
        Kind kind;
        // Each default lies inside its own start and end. For example, panR's 0 is the top of its
        // -100 to 0 range, and width's 100 falls inside 0 to 500.
        float start, end, interval, defaultValue;
        // The label is never null here: rows without a unit carry an empty string.
        const char* label;
    };

    // Host order. Frequency rows use a custom mapping (interval 0).
    inline const ParamRow hostOrder[] = {
        { "gainL",         "Gain L",              Kind::floating, -100, 48,    0.1f,  0,    "dB"  },
        { "panL",          "Pan L",               Kind::floating, 0,    100,   0.1f,  0,    "%"   },
        { "delayL",        "Delay L",             Kind::floating, 0,    50,    0.01f, 0,    "ms"  },
        { "apFcL",         "APF Freq L",          Kind::floating, 1,    20000, 0,     1000, "Hz"  },
        { "apPhaseL",      "APF Phase L",         Kind::floating, 0,    180,   0.1f,  0,    "deg" },
        { "apQL",          "APF Q L",             Kind::floating, 0.1f, 20,    0.01f, 1,    ""    },
        { "apOrder2L",     "APF 2nd Order L",     Kind::boolean,  0,    1,     1,     0,    ""    },
        { "polarityL",     "Inv Polarity L",      Kind::boolean,  0,    1,     1,     0,    ""    },
        { "gainR",         "Gain R",              Kind::floating, -100, 48,    0.1f,  0,    "dB"  },
        { "panR",          "Pan R",               Kind::floating, -100, 0,     0.1f,  0,    "%"   },
        { "delayR",        "Delay R",             Kind::floating, 0,    50,    0.01f, 0,    "ms"  },
        { "apFcR",         "APF Freq R",          Kind::floating, 1,    20000, 0,     1000, "Hz"  },
        { "apPhaseR",      "APF Phase R",         Kind::floating, 0,    180,   0.1f,  0,    "deg" },
        { "apQR",          "APF Q R",             Kind::floating, 0.1f, 20,    0.01f, 1,    ""    },
        { "apOrder2R",     "APF 2nd Order R",     Kind::boolean,  0,    1,     1,     0,    ""    },
        { "polarityR",     "Inv Polarity R",      Kind::boolean,  0,    1,     1,     0,    ""    },
        { "width",         "Width",               Kind::floating, 0,    500,   0.1f,  100,  "%"   },
        { "asymmetry",     "Asymmetry",           Kind::floating, -90,  90,    0.1f,  0,    "deg" },
        { "rotation",      "Rotation",            Kind::floating, -45,  45,    0.1f,  0,    "deg" },
        { "trimOut",       "Trim Out",            Kind::floating, -48,  24,    0.1f,  0,    "dB"  },
        { "midGain",       "Mid",                 Kind::floating, -48,  24,    0.1f,  0,    "dB"  },
        { "sideGain",      "Side",                Kind::floating, -48,  24,    0.1f,  0,    "dB"  },
        { "muteL",         "Mute L",              Kind::boolean,  0,    1,     1,     0,    ""    },
        { "muteR",         "Mute R",              Kind::boolean,  0,    1,     1,     0,    ""    },
        { "muteMid",       "Mute Mid",            Kind::boolean,  0,    1,     1,     0,    ""    },
        { "muteSide",      "Mute Side",           Kind::boolean,  0,    1,     1,     0,    ""    },
        { "mono",          "Mono",                Kind::boolean,  0,    1,     1,     0,    ""    },
        { "bypass",        "Bypass",              Kind::boolean,  0,    1,     1,     0,    ""    },
        { "monoMakerFreq", "Bass Mono Freq",      Kind::floating, 10,   4000,  0,     10,   "Hz"  },
        { "monoMakerInt",  "Bass Mono Intensity", Kind::floating, 0,    100,   1,     0,    "%"   },
    };
}
