#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The look of the pair editors' Link ID box: a small dark rounded box showing its current text
// centred in gold, without an arrow. The drop-down list keeps the framework's look.
//
// One instance per plug-in module, shared by all of its editors: hold it through
// juce::SharedResourcePointer<SmallComboLAF>, which creates it on first use and deletes it with
// its last holder, so it never outlives the framework's own objects.
class SmallComboLAF : public juce::LookAndFeel_V4
{
public:
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
};
