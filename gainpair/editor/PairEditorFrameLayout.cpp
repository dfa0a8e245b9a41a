#include "gainpair/editor/PairEditorFrame.h"

#include "shared/widgets/KitFonts.h"

float PairEditorFrame::layoutScale() const noexcept
{
    return frameLayout.scale;
}

void PairEditorFrame::resized()
{
    frameLayout = PairLayout::compute (getWidth(), getHeight(), plugin);
    const auto& f = frameLayout;

    // Layout passes during construction (size limits, UI scale) must not overwrite the saved
    // width; the final size setting then stores the limited one. A size the host imposed is not
    // the user's choice: only a side the editor could take itself is kept.
    if (constructionDone)
        settings.editorWidth.exchange (PairLayout::limitedSide (f.square.getWidth()));

    helpButton.setBounds (f.helpButton);
    linkIdLabel.setBounds (f.linkIdLabel);
    linkIdBox.setBounds (f.linkIdBox);
    logoZone.setBounds (f.logoZone);
    titleZone.setBounds (f.titleZone);
    linkZone.setBounds (f.linkZone);
    scaleZone.setBounds (f.scaleZone);
    meter.setBounds (f.meter);
    bypassButton.setBounds (f.bypassButton);

    if (mainKnob != nullptr)
        mainKnob->setBounds (f.mainKnob);

    gainCaptionLabel.setBounds (f.gainCaption);
    gainValueLabel.setBounds (f.gainValue);
    compensationCaptionLabel.setBounds (f.compensationCaption);
    compensationValueLabel.setBounds (f.compensationValue);
    bypassStatusLabel.setBounds (f.statusBand);

    for (auto* caption : { &gainCaptionLabel, &compensationCaptionLabel })
        caption->setFont (KitFonts::font (f.captionFontHeight, juce::Font::bold));
    for (auto* value : { &gainValueLabel, &compensationValueLabel })
        value->setFont (KitFonts::font (f.valueFontHeight, juce::Font::bold));
}
