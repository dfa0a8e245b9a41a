/*
 * Opens the list and lends it the keyboard while open.
 */
#include "gainpair/editor/LinkIdBox.h"

void LinkIdBox::showPopup()
{
    juce::ComboBox::showPopup();

    if (isPopupActive())
        keyboardLoan.begin (*this, [this] { return isPopupActive(); });
}
