#include "gainpair/editor/PairEditorFrame.h"

#include "shared/widgets/KitFonts.h"

float PairEditorFrame::layoutScale() const noexcept
{
    return frameLayout.scale;
}

void PairEditorFrame::resized()
{
    frameLayout = PairLayout::compute (getWidth(), getHeight(), plugin);
    const auto& frame = frameLayout;

    // Layout passes during construction (size limits, UI scale) must not overwrite the saved
    // width; the final size setting then stores the limited one. A size the host imposed is not
    // the user's choice: only a side the editor could take itself is kept.
    if (constructionDone)
        settings.editorWidth.exchange (PairLayout::limitedSide (frame.square.getWidth()));

    helpButton.setBounds (frame.helpButton);
    linkIdLabel.setBounds (frame.linkIdLabel);
    linkIdBox.setBounds (frame.linkIdBox);
    logoZone.setBounds (frame.logoZone);
    titleZone.setBounds (frame.titleZone);
    linkZone.setBounds (frame.linkZone);
    scaleZone.setBounds (frame.scaleZone);
    meter.setBounds (frame.meter);
    bypassButton.setBounds (frame.bypassButton);

    if (mainKnob != nullptr)
        mainKnob->setBounds (frame.mainKnob);

    gainCaptionLabel.setBounds (frame.gainCaption);
    gainValueLabel.setBounds (frame.gainValue);
    compensationCaptionLabel.setBounds (frame.compensationCaption);
    compensationValueLabel.setBounds (frame.compensationValue);
    bypassStatusLabel.setBounds (frame.statusBand);

    for (auto* caption : { &gainCaptionLabel, &compensationCaptionLabel })
        caption->setFont (KitFonts::font (frame.captionFontHeight, juce::Font::bold));
    for (auto* value : { &gainValueLabel, &compensationValueLabel })
        value->setFont (KitFonts::font (frame.valueFontHeight, juce::Font::bold));
}
