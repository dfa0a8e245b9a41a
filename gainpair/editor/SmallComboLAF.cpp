/*
 * Draws the Link ID combo box entirely by hand: a filled rounded box with an outline, and the
 * box's text in gold. The built-in text label is shrunk to nothing.
 */
#include "gainpair/editor/SmallComboLAF.h"

#include "gainpair/editor/PairColours.h"

void SmallComboLAF::drawComboBox (juce::Graphics& g, int width, int height, bool,
                                  int, int, int, int, juce::ComboBox& box)
{
    constexpr float corner = 2.0f;
    const auto boxWidth = (float) width, boxHeight = (float) height;

    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, boxWidth, boxHeight, corner);

    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    // Inset by half a pixel so that the 0.8-pixel outline falls on pixel centres inside the box.
    g.drawRoundedRectangle (0.5f, 0.5f, boxWidth - 1.0f, boxHeight - 1.0f, corner, 0.8f);

    g.setColour (PairColours::gold);
    g.setFont (getComboBoxFont (box));
    g.drawFittedText (box.getText(), juce::Rectangle<int> (4, 0, width - 8, height), juce::Justification::centred, 1);
}

juce::Font SmallComboLAF::getComboBoxFont (juce::ComboBox&)
{
    return juce::Font (10.0f, juce::Font::bold);
}

void SmallComboLAF::positionComboBoxText (juce::ComboBox&, juce::Label& label)
{
    // Only the text drawn by drawComboBox shows.
    label.setBounds (0, 0, 0, 0);
}
