// The editor's size rules, its layout on the design grid, its painting and the logo click.
#include "EditorTestSupport.h"

#include "shared/help/EditorChrome.h"

using namespace edtest;

namespace
{
    using R = juce::Rectangle<int>;

    struct SizeCase
    {
        int stored;
        int width, height;
    };
}

TEST (EditorSize, OpensAtTheStoredWidthWithinTheLimits)
{
    // 540 would give 1305 at the aspect ratio, above the 1304 limit.
    const SizeCase cases[] = { { 380, 380, 918 }, { 300, 300, 725 }, { 540, 540, 1304 }, { 1000, 540, 1304 },
                               { 100, 300, 725 }, { 400, 400, 967 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        EditorRig rig;
        rig.processor->editorWidth = c.stored;
        rig.open();
        EXPECT_EQ (rig.editor->getWidth(), c.width);
        EXPECT_EQ (rig.editor->getHeight(), c.height);
        EXPECT_EQ (Editor::initialSize (c.stored), R (c.width, c.height));
        EXPECT_EQ (rig.processor->editorWidth.load(), c.stored);   // construction stores no width
    }
}

TEST (EditorSize, OnlyResizesWithinTheLimitsAfterConstructionAreStored)
{
    EditorRig rig;
    rig.open();
    ASSERT_EQ (rig.processor->editorWidth.load(), 380);

    rig.editor->setSize (400, 967);
    EXPECT_EQ (rig.processor->editorWidth.load(), 400);

    // Forced outside the limits: laid out all the same, not stored.
    rig.editor->setSize (600, 1450);
    EXPECT_EQ (rig.processor->editorWidth.load(), 400);
    EXPECT_EQ (rig.find ("bypassOverlay").getBounds(), R (0, 30, 600, 1450 - 58));

    // The next editor opens at the stored width.
    rig.close();
    rig.open();
    EXPECT_EQ (rig.editor->getBounds(), R (400, 967));

    // The host's constrained resizes (and the corner's) keep the aspect ratio within the limits,
    // whichever side leads, and their width is stored as it is.
    for (const auto& wanted : { R (450, 700), R (333, 1000), R (512, 900), R (310, 760), R (700, 2000) })
    {
        rig.editor->setBoundsConstrained (wanted);
        EXPECT_NEAR ((double) rig.editor->getWidth() / rig.editor->getHeight(), Editor::aspectRatio, 0.002) << wanted.toString();
        EXPECT_GE (rig.editor->getHeight(), Editor::minHeight);
        EXPECT_EQ (rig.processor->editorWidth.load(), rig.editor->getWidth()) << wanted.toString();
    }
}

TEST (EditorSize, ASizeTheHostImposesIsLaidOutButKeepsTheUsersWidth)
{
    // As JUCE's VST3 wrapper applies a host's size: without the constrainer. Ardour makes a view
    // at least as wide as its toolbar (392 px).
    const struct { int saved, width, height, kept; } cases[] = {
        { 380, 392, 918, 380 },    // around the default editor
        { 300, 392, 725, 300 },    // around the smallest
        { 380, 380, 1000, 380 },   // taller than the width asks for
        { 380, 500, 1100, 455 },   // the host's window dragged larger: the width its height allows
        { 380, 400, 967, 400 },    // a size the editor takes itself
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        EditorRig rig;
        rig.processor->editorWidth = c.saved;
        rig.open();

        rig.editor->setBounds (0, 0, c.width, c.height);
        EXPECT_EQ (rig.find ("bypassOverlay").getBounds(), R (0, 30, c.width, c.height - 58));
        EXPECT_EQ (rig.find ("helpButton").getBounds(), R (c.width - 22, 7, 18, 16));
        EXPECT_EQ (rig.processor->editorWidth.load(), c.kept);

        // Opened again (a session reopened): at the kept width, at the editor's own proportions.
        rig.close();
        rig.open();
        EXPECT_EQ (rig.editor->getBounds(), Editor::initialSize (c.kept));
    }

    // Every size the editor opens at is one it takes itself.
    for (int w = Editor::minWidth; w <= Editor::maxWidth; ++w)
    {
        const auto size = Editor::initialSize (w);
        EXPECT_EQ (Editor::widthWithin (size.getWidth(), size.getHeight()), w);
    }
}

//==============================================================================
namespace
{
    struct Placement
    {
        const char* id;
        R bounds;
    };

    struct LayoutCase
    {
        int width, height;
        std::vector<Placement> controls;
    };
}

TEST (EditorLayout, ControlsOnTheDesignGridAtThreeSizes)
{
    const LayoutCase cases[] = {
        { 380, 918, {
            { "gainKnobL", { 14, 56, 81, 115 } }, { "apFreqKnobL", { 28, 341, 49, 70 } },
            { "meterL", { 113, 34, 74, 593 } }, { "monoButton", { 136, 857, 108, 26 } },
            { "muteSideButton", { 258, 857, 108, 26 } }, { "trimOutKnob", { 299, 760, 67, 115 } },
            { "slotButtonA", { 157, 7, 20, 16 } }, { "slotButtonB", { 180, 7, 20, 16 } },
            { "slotButtonC", { 203, 7, 20, 16 } }, { "copyToAButton", { 226, 7, 40, 16 } },
            { "helpButton", { 358, 7, 18, 16 } }, { "bypassOverlay", { 0, 30, 380, 860 } } } },
        { 300, 725, {
            { "gainKnobL", { 11, 50, 64, 89 } }, { "apFreqKnobL", { 22, 272, 39, 55 } },
            { "meterL", { 89, 33, 58, 460 } }, { "monoButton", { 107, 671, 85, 20 } },
            { "trimOutKnob", { 236, 596, 53, 89 } }, { "slotButtonA", { 117, 7, 20, 16 } },
            { "helpButton", { 278, 7, 18, 16 } } } },
        { 540, 1304, {
            { "gainKnobL", { 20, 68, 115, 166 } }, { "apFreqKnobL", { 40, 481, 70, 102 } },
            { "meterL", { 160, 35, 105, 859 } }, { "monoButton", { 193, 1228, 153, 38 } },
            { "muteSideButton", { 366, 1228, 153, 38 } }, { "trimOutKnob", { 425, 1088, 95, 166 } },
            { "copyToAButton", { 306, 7, 40, 16 } }, { "helpButton", { 518, 7, 18, 16 } } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        EditorRig rig;
        rig.processor->editorWidth = c.width;
        rig.open();
        ASSERT_EQ (rig.editor->getBounds(), R (c.width, c.height));

        for (const auto& p : c.controls)
            EXPECT_EQ (rig.find (p.id).getBounds(), p.bounds) << p.id;
    }
}

//==============================================================================
namespace
{
    bool goldish (juce::Colour c)
    {
        return c.getRed() > c.getGreen() && c.getGreen() > c.getBlue() && c.getRed() - c.getBlue() > 0x28;
    }

    // Pixels in a box whose colour is within the tolerance of the given one (text ink).
    int pixelsNear (const juce::Image& img, R box, juce::Colour colour, int tolerance)
    {
        int n = 0;
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                if (near (img.getPixelAt (x, y), colour, tolerance))
                    ++n;
        return n;
    }
}

TEST (EditorPaint, ChromeSeparatorDividersLettersAndPanels)
{
    EditorRig rig;
    rig.open();
    rig.tick();
    const auto img = rig.paint();
    const int h = 918;

    // Header: two dark-gold rows at its bottom; footer: its one-pixel line over its fill.
    EXPECT_EQ (img.getPixelAt (300, 28).getARGB(), 0xffb8860bu);
    EXPECT_EQ (img.getPixelAt (300, 29).getARGB(), 0xffb8860bu);
    EXPECT_TRUE (near (img.getPixelAt (300, h - 28), juce::Colour (0xff171717).overlaidWith (juce::Colour (0x59b8860b)), 1));

    // Separator at row 632 (gold at half alpha), the lower area's flat fill right below it.
    EXPECT_TRUE (goldish (img.getPixelAt (2, 632))) << img.getPixelAt (2, 632).toDisplayString (true);
    EXPECT_FALSE (goldish (img.getPixelAt (2, 631)));
    EXPECT_EQ (img.getPixelAt (2, 633).getARGB(), 0xff242424u);
    EXPECT_EQ (img.getPixelAt (2, 700).getARGB(), 0xff242424u);

    // Column dividers at x = 109 and 271: a lighter hairline from the header to the separator.
    for (const int x : { 109, 271 })
        for (const int y : { 200, 600 })
        {
            const auto line = img.getPixelAt (x - 1, y).getRed() + img.getPixelAt (x, y).getRed();
            const auto beside = img.getPixelAt (x - 5, y).getRed() + img.getPixelAt (x + 4, y).getRed();
            EXPECT_GT (line, beside + 3) << x << "," << y;
        }
    EXPECT_NEAR (img.getPixelAt (108, 635).getRed() + img.getPixelAt (109, 635).getRed(),
                 img.getPixelAt (104, 635).getRed() + img.getPixelAt (113, 635).getRed(), 2);   // not below the separator

    // Channel letters: blue "L" in the left column's top, red "R" in the right one's.
    const juce::Colour blue (0xff5599ff), red (0xffff6666);
    EXPECT_GT (pixelsNear (img, { 0, 32, 109, 12 }, blue, 48), 2);
    EXPECT_EQ (pixelsNear (img, { 0, 32, 109, 12 }, red, 60), 0);
    EXPECT_GT (pixelsNear (img, { 271, 32, 109, 12 }, red, 48), 2);
    EXPECT_EQ (pixelsNear (img, { 271, 32, 109, 12 }, blue, 60), 0);

    // The all-pass panel's gold outline 5 px above the frequency knob (at y 341).
    EXPECT_TRUE (goldish (img.getPixelAt (54, 336))) << img.getPixelAt (54, 336).toDisplayString (true);
}

//==============================================================================
TEST (EditorLogo, AClickInsideTheLogoOpensTheMakersPage)
{
    int opened = 0;
    juce::String address;
    MakerPage::setLauncher ([&] (const juce::URL& u) { ++opened; address = u.toString (true); });

    EditorRig rig;
    rig.open();
    rig.paint();

    const struct { int x, y; bool opens; } clicks[] = {
        { 4, 6, true }, { 23, 23, true }, { 24, 6, false }, { 4, 24, false }, { 3, 10, false }, { 200, 15, false },
    };

    for (const auto& c : clicks)
    {
        const int before = opened;
        rig.editor->mouseDown (mouseEvent (*rig.editor, { (float) c.x, (float) c.y },
                                           juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
        EXPECT_EQ (opened - before, c.opens ? 1 : 0) << c.x << "," << c.y;
    }

    MakerPage::setLauncher ({});
    EXPECT_EQ (address, "https://kestrovane.com");
}
