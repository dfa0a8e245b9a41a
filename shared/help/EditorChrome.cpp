/*
 * Paints the shared editor frame and opens the maker's page. paint runs its helpers in a fixed
 * back-to-front order: background gradient, vignette, header with its rule, logo, title, footer
 * with its line, version and maker name. Each later layer covers what the earlier ones drew.
 * logoBounds gives the painter and click handling the same box. MakerPage keeps one process-wide
 * launcher, built on first use. Each open goes through that launcher, or through the default
 * browser while it is empty.
 */
#include "shared/help/EditorChrome.h"

#include "shared/widgets/KitColours.h"
#include "shared/widgets/KitFonts.h"

namespace EditorChrome
{
namespace
{
    const juce::Colour backgroundTop    { 0xff2a2a2a };
    const juce::Colour backgroundBottom { 0xff141414 };
    const juce::Colour vignetteEdge     { 0x8c000000 };
    const juce::Colour headerTop        { 0xff171717 };
    const juce::Colour headerBottom     { 0xff212121 };
    const juce::Colour logoText         { 0x99000000 };
    const juce::Colour titleText        { 0xffe0e0e0 };
    const juce::Colour footerFill       { 0xff171717 };
    const juce::Colour versionText      { 0xccaaaaaa };
    const juce::Colour makerText        { 0xff666666 };
    const juce::Colour& gold = KitColours::accent;
    const juce::Colour& darkGold = KitColours::linkedBody;

    constexpr juce::uint8 footerLineAlpha = 0x59;
    const char* const version = "v2.0.0";
    const char* const makerName = "Kestrovane";

    void drawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box, juce::Justification j)
    {
        // No ellipsis is added: text that is too wide for its box is simply cut off by the box.
        g.drawText (text, box, j, false);
    }

    void paintBackground (juce::Graphics& g, float w, float h)
    {
        g.setGradientFill (juce::ColourGradient (backgroundTop, w * 0.5f, 0.0f, backgroundBottom, w * 0.5f, h, false));
        g.fillRect (0.0f, 0.0f, w, h);
    }

    void paintVignette (juce::Graphics& g, float w, float h)
    {
        // A radial gradient centred at 39% of the height, whose edge colour is reached at the
        // bottom edge, so its radius is 0.61 h. For h = 400 the centre sits at y 156 and the
        // radius is 244. Points further out, such as the corners, take the edge colour.
        juce::ColourGradient vignette (juce::Colours::transparentBlack, w * 0.5f, h * 0.5f * 0.78f,
                                       vignetteEdge, w * 0.5f, h, true);
        // The centre stays clear out to 52% of the radius, and only the outer part darkens.
        vignette.addColour (0.52, juce::Colours::transparentBlack);
        g.setGradientFill (vignette);
        g.fillRect (0.0f, 0.0f, w, h);
    }

    void paintHeader (juce::Graphics& g, float w)
    {
        const auto hd = (float) headerHeight;
        g.setGradientFill (juce::ColourGradient (headerTop, 0.0f, 0.0f, headerBottom, 0.0f, hd, false));
        g.fillRect (0.0f, 0.0f, w, hd);
        g.setColour (darkGold);
        // A 2 px rule along the header's bottom edge: rows 28 to 30 when headerHeight is 30.
        g.fillRect (0.0f, hd - 2.0f, w, 2.0f);
    }

    void paintLogo (juce::Graphics& g)
    {
        const auto box = logoBounds().toFloat();
        g.setGradientFill (juce::ColourGradient (gold.brighter (0.3f), box.getX(), box.getY(),
                                                 darkGold.darker (0.4f), box.getRight(), box.getBottom(), false));
        g.fillRoundedRectangle (box, 3.0f);
        g.setColour (logoText);
        g.setFont (KitFonts::font (8.5f, juce::Font::bold));
        drawText (g, "KE", box, juce::Justification::centred);
    }

    void paintTitle (juce::Graphics& g, const Title& title)
    {
        g.setColour (titleText);
        g.setFont (KitFonts::font (11.5f, juce::Font::bold));
        // The box starts at x 28, just right of the logo, which ends at x 24. Each editor gives
        // the box's width in Title.
        drawText (g, title.text, { 28.0f, 0.0f, (float) title.boxWidth, (float) headerHeight },
                  juce::Justification::centredLeft);
    }

    void paintFooter (juce::Graphics& g, float w, float h)
    {
        const auto top = h - (float) footerHeight;
        g.setColour (footerFill);
        g.fillRect (0.0f, top, w, (float) footerHeight);
        g.setColour (darkGold.withAlpha (footerLineAlpha));
        // A 1 px line along the footer's top edge, drawn over the fill.
        g.fillRect (0.0f, top, w, 1.0f);
    }

    void paintVersion (juce::Graphics& g, float h)
    {
        g.setColour (versionText);
        g.setFont (KitFonts::font (10.5f));
        // The version sits in a 40 px box at the left end of the footer, centred vertically in it.
        drawText (g, version, { 4.0f, h - (float) footerHeight, 40.0f, (float) footerHeight },
                  juce::Justification::centredLeft);
    }

    void paintMakerName (juce::Graphics& g, float w, float h)
    {
        g.setColour (makerText);
        g.setFont (KitFonts::font (10.5f));
        // A 13 px strip starting 14 px below the footer's top, centred across the full width. With
        // a 28 px footer it covers rows h − 14 to h − 1.
        drawText (g, makerName, { 0.0f, h - (float) footerHeight + 14.0f, w, 13.0f }, juce::Justification::centred);
    }
}

juce::Rectangle<int> logoBounds() noexcept
{
    // The 18 px box is centred vertically in the header: (30 − 18) / 2 = 6, which gives { 4, 6,
    // 20, 18 }. Integer division drops any half pixel.
    return { 4, (headerHeight - 18) / 2, 20, 18 };
}

void paint (juce::Graphics& g, int width, int height, const Title& title)
{
    const auto w = (float) width, h = (float) height;
    paintBackground (g, w, h);
    paintVignette (g, w, h);
    paintHeader (g, w);
    paintLogo (g);
    paintTitle (g, title);
    paintFooter (g, w, h);
    paintVersion (g, h);
    paintMakerName (g, w, h);
}
}

//==============================================================================
namespace MakerPage
{
namespace
{
    Launcher& launcher()
    {
        // A function-local static is built on first use, so setLauncher works even before the
        // first open, and one replacement holds for the whole process.
        static Launcher l;
        return l;
    }
}

void open()
{
    open (url);
}

void open (const char* constantUrl)
{
    const juce::URL page (constantUrl);

    // An empty std::function tests false, which is how setLauncher with an empty function returns
    // to the default browser.
    if (auto& l = launcher())
        l (page);
    else
        page.launchInDefaultBrowser();
}

void setLauncher (Launcher newLauncher)
{
    launcher() = std::move (newLauncher);
}
}
