#include "gainpair/editor/LinkIdBox.h"

LinkIdBox::LinkIdBox()
{
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

void LinkIdBox::showPopup()
{
    juce::ComboBox::showPopup();

    if (isPopupActive())
        keyboardLoan.begin (*this, [this] { return isPopupActive(); });
}
