#pragma once

// A setting that an editor owns and the project keeps: its key in the saved state, the value it
// has until a state or the user sets another, and the limits a loaded value is held within.
template <typename T>
struct SavedSetting
{
    const char* key;
    T defaultValue, minimum, maximum;

    constexpr T clamp (T value) const noexcept
    {
        return value < minimum ? minimum : (maximum < value ? maximum : value);
    }
};

// An on/off setting: off and on are its limits.
constexpr SavedSetting<bool> flagSetting (const char* key, bool defaultValue)
{
    return { key, defaultValue, false, true };
}
