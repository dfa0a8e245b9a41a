#pragma once

#include "shared/widgets/KeyboardLoan.h"

// The pair's Link ID box. Like every control of the pair's editors it takes no keyboard focus,
// so a click on it leaves the keyboard with the host; its list, once open, borrows the keyboard
// (arrow keys, Return, Escape) and gives it back when it closes (KeyboardLoan).
class LinkIdBox : public juce::ComboBox
{
public:
    LinkIdBox() = default;

    void showPopup() override;

private:
    KeyboardLoan keyboardLoan;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinkIdBox)
};
