/*
 * Shows the link role on the editor: roleLookOf turns a role into the badge's fill, colour, letter
 * and crown, and the other functions apply that look. On each tick showRole sets the instance
 * letter label and repaintBadgeIfChanged asks for a repaint only when the badge to show differs
 * from askedBadge. paint then calls paintBadge, which draws inside badgeBounds as resized last
 * placed it. The badge and the letter appear only while the processor reports several live
 * instances on the Link ID.
 */
#include "gainpair/lumora/LumoraAudioProcessorEditor.h"

#include "gainpair/editor/PairColours.h"
#include "shared/widgets/KitFonts.h"
#include "shared/widgets/OnScreen.h"

namespace
{
    // How the editor shows a role while several instances share the Link ID: the badge's fill,
    // its colour (outline, letter, and the letter label's text), its letter and the crown.
    // An instance alone has no badge and a grey letter.
    struct RoleLook
    {
        bool badge = false;
        juce::Colour fill, colour;
        const char* letter = "";
        bool crown = false;
    };

    RoleLook roleLookOf (LinkRole role) noexcept
    {
        switch (role)
        {
            case LinkRole::waiting: return { true, PairColours::waitingFill, PairColours::waiting, "S", false };
            case LinkRole::slave:   return { true, PairColours::slaveFill, PairColours::slave, "S", false };
            case LinkRole::master:  return { true, PairColours::masterFill, PairColours::master, "M", true };
            case LinkRole::alone:   break;
        }

        // Reached for alone. Also reached for any value outside the four named roles, which then
        // shows no badge.
        return { false, {}, PairColours::letterText, "", false };
    }

    constexpr float badgeCorner = 4.0f;
    constexpr float badgeOutline = 1.5f;
    constexpr float crownAlpha = 0.9f;
}

void LumoraAudioProcessorEditor::showRole (LinkRole role)
{
    if (! processor.hasMultipleInstances())
    {
        letterLabel.setVisible (false);
        return;
    }

    const char letter = processor.getInstanceLetter();
    // The char goes through uint8 first, so a byte above 127 becomes a positive code point instead
    // of a negative one. A letter of 0 leaves the label empty.
    letterLabel.setText (letter != 0 ? juce::String::charToString ((juce::juce_wchar) (juce::uint8) letter) : juce::String(),
                         juce::dontSendNotification);
    letterLabel.setColour (juce::Label::textColourId, roleLookOf (role).colour);
    letterLabel.setVisible (true);
}

LinkRole LumoraAudioProcessorEditor::badgeShown() const noexcept
{
    const auto role = processor.getLinkRole();
    // Only waiting, slave and master have a badge, so alone here means no badge at all.
    return processor.hasMultipleInstances() && roleLookOf (role).badge ? role : LinkRole::alone;
}

void LumoraAudioProcessorEditor::repaintBadgeIfChanged()
{
    const auto shown = badgeShown();
    // askedBadge changes only after a repaint has been asked for, so a change made while the
    // editor is off screen is still repainted once it is shown.
    if (shown != askedBadge && isOnScreen (*this))
    {
        repaint (badgeBounds.getSmallestIntegerContainer().expanded (2));   // the outline's outer half
        askedBadge = shown;
    }
}

void LumoraAudioProcessorEditor::paintBadge (juce::Graphics& g)
{
    const auto shownRole = badgeShown();
    if (shownRole == LinkRole::alone)
        return;

    const auto look = roleLookOf (shownRole);

    const auto s = layoutScale();

    g.setColour (look.fill);
    g.fillRoundedRectangle (badgeBounds, badgeCorner);
    g.setColour (look.colour);
    g.drawRoundedRectangle (badgeBounds, badgeCorner, badgeOutline);

    if (look.crown)
        paintCrown (g, s);

    // The master's letter sits below its crown.
    const float d = look.crown ? 7.0f * s : 0.0f;
    g.setColour (look.colour);
    g.setFont (KitFonts::font (juce::jmax (11.0f * s, 9.0f), juce::Font::bold));
    // jmin keeps the trim within the badge's height. For example, at s = 2 the 14 px offset on a
    // 10 px badge trims only 10 px.
    g.drawText (look.letter,
                badgeBounds.withTrimmedTop (juce::jmin (d, badgeBounds.getHeight())),
                juce::Justification::centred, true);
}

void LumoraAudioProcessorEditor::paintCrown (juce::Graphics& g, float s)
{
    const float cx = badgeBounds.getCentreX();
    const float top = badgeBounds.getY() + 3.0f * s;

    juce::Path crown;
    // At s = 1 the crown is 10 px wide. Its sides rise 5 px from a base 8 px below the badge top,
    // and its middle spike reaches 2 px below the top.
    crown.startNewSubPath (cx - 5.0f * s, top + 5.0f * s);
    crown.lineTo (cx - 5.0f * s, top);
    crown.lineTo (cx - 1.5f * s, top + 2.5f * s);
    crown.lineTo (cx, top - s);
    crown.lineTo (cx + 1.5f * s, top + 2.5f * s);
    crown.lineTo (cx + 5.0f * s, top);
    crown.lineTo (cx + 5.0f * s, top + 5.0f * s);
    crown.closeSubPath();

    g.setColour (PairColours::master.withAlpha (crownAlpha));
    g.fillPath (crown);
}
