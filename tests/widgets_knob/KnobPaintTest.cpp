// Geometry, angles and painting of the knob: layout per width, and pixels of body, rim, arc,
// pointer, trail, rings and flash (never text glyphs, only whether text ink is present).
#include "KnobTestSupport.h"

#include "shared/widgets/KitColours.h"

using namespace knobtest;

namespace
{
    struct GeometryCase
    {
        int width, height;
        KitVariant variant;
        bool showTexts;
        float fontScale;
        bool valid;
        float radius, bodyRadius, arcRadius, pointerInner, centreY, valueTextY, valueFontHeight, labelFontHeight;
    };

    void PrintTo (const GeometryCase& c, std::ostream* os) { *os << "width " << c.width << " " << variantName (c.variant); }

    class KnobGeometry : public ::testing::TestWithParam<GeometryCase> {};
}

TEST_P (KnobGeometry, LayoutFollowsTheWidth)
{
    const auto& c = GetParam();
    KestrovanKnob knob;
    setUp (knob, c.variant, c.width, c.height);
    knob.showTexts = c.showTexts;
    knob.fontScale = c.fontScale;

    knob.computeLayout();
    ASSERT_EQ (knob.layoutValid, c.valid);
    if (! c.valid)
    {
        EXPECT_EQ (knob.radius, 0.0f);
        return;
    }

    constexpr float tol = 1.0e-4f;
    EXPECT_NEAR (knob.radius, c.radius, tol);
    EXPECT_NEAR (knob.bodyRadius, c.bodyRadius, tol);
    EXPECT_NEAR (knob.arcRadius, c.arcRadius, tol);
    EXPECT_NEAR (knob.pointerOuterRadius, c.arcRadius, tol);
    EXPECT_NEAR (knob.pointerInnerRadius, c.pointerInner, tol);
    EXPECT_NEAR (knob.centreX, c.width / 2.0f, tol);
    EXPECT_NEAR (knob.centreY, c.centreY, tol);
    EXPECT_NEAR (knob.valueTextY, c.valueTextY, tol);
    EXPECT_NEAR (knob.valueFont.getHeight(), c.valueFontHeight, tol);
    EXPECT_NEAR (knob.labelFont.getHeight(), c.labelFontHeight, tol);

    EXPECT_NEAR (knob.bodyBounds.getX(), c.width / 2.0f - c.bodyRadius, tol);
    EXPECT_NEAR (knob.bodyBounds.getY(), c.centreY - c.bodyRadius, tol);
    EXPECT_NEAR (knob.bodyBounds.getWidth(), 2.0f * c.bodyRadius, tol);
    EXPECT_NEAR (knob.knobBounds.getY(), c.centreY - c.radius, tol);
    EXPECT_NEAR (knob.knobBounds.getWidth(), 2.0f * c.radius, tol);

    // The track spans 270 degrees with the gap at the bottom.
    const auto track = knob.trackArc.getBounds();
    EXPECT_NEAR (track.getWidth(), 2.0f * c.arcRadius, 0.05f);
    EXPECT_NEAR (track.getY(), c.centreY - c.arcRadius, 0.05f);
    EXPECT_NEAR (track.getBottom(), c.centreY + c.arcRadius * 0.7071068f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P (Widths, KnobGeometry, ::testing::Values (
    //          w    h   variant              texts  scale  valid  r      b       arc     inner   cy     textY   vfont   lfont
    GeometryCase { 46,  62, KitVariant::wendrax, true,  1.0f,  true,  23.0f, 9.66f,  20.24f, 10.58f, 23.0f, 34.66f, 10.5f,  9.5f },
    GeometryCase { 46,  62, KitVariant::wendrax, true,  0.85f, true,  23.0f, 9.66f,  20.24f, 10.58f, 23.0f, 34.66f, 8.925f, 8.075f },
    GeometryCase { 60,  80, KitVariant::pair,    true,  1.0f,  true,  30.0f, 12.6f,  26.4f,  13.8f,  30.0f, 44.6f,  11.3f,  10.1f },
    GeometryCase { 81, 110, KitVariant::wendrax, true,  1.0f,  true,  40.5f, 17.01f, 35.64f, 18.63f, 40.5f, 59.51f, 14.5f,  12.5f },
    // Without texts the pair's knob is centred vertically; Wendrax's has no such option.
    GeometryCase { 81, 150, KitVariant::pair,    false, 1.0f,  true,  40.5f, 17.01f, 35.64f, 18.63f, 75.0f, 94.01f, 14.5f,  12.5f },
    GeometryCase { 81, 150, KitVariant::wendrax, false, 1.0f,  true,  40.5f, 17.01f, 35.64f, 18.63f, 40.5f, 59.51f, 14.5f,  12.5f },
    GeometryCase {  3,  40, KitVariant::wendrax, true,  1.0f,  false, 0, 0, 0, 0, 0, 0, 0, 0 },
    GeometryCase {  0,   0, KitVariant::pair,    true,  1.0f,  false, 0, 0, 0, 0, 0, 0, 0, 0 }));

TEST (KnobGeometry, ResizeAndLinkToggleInvalidateTheLayout)
{
    KestrovanKnob knob;
    setUp (knob, KitVariant::wendrax, 46, 62);
    render (knob);
    ASSERT_TRUE (knob.layoutValid);

    knob.setSize (81, 110);
    EXPECT_FALSE (knob.layoutValid);
    render (knob);
    EXPECT_NEAR (knob.radius, 40.5f, 1.0e-4f);

    knob.onLinkToggle = [] (bool) {};
    knob.mouseDoubleClick (mouseEvent (knob, 40, 40, mods (juce::ModifierKeys::shiftModifier), 2));
    EXPECT_FALSE (knob.layoutValid);
}

TEST (KnobModel, AnglesSpanTheSweep)
{
    struct Case { double minimum, maximum, skew, value; float angle; };
    const Case cases[] = {
        { 0, 100, 1.0, 0, 3.926991f },
        { 0, 100, 1.0, 100, 8.6393795f },
        { 0, 100, 1.0, 50, 6.2831855f },
        { -12, 12, 1.0, 6, 7.4612827f },
        // A skewed range: a quarter of the range maps onto half the sweep.
        { 0, 100, 0.5, 25, 6.2831855f },
    };

    for (const auto& c : cases)
    {
        KestrovanKnob knob;
        knob.setRange (c.minimum, c.maximum);
        knob.setSkewFactor (c.skew);
        EXPECT_NEAR (knob.angleForValue (c.value), c.angle, 1.0e-5f) << c.value;
        knob.setValue (c.value);
        EXPECT_NEAR (knob.getValueProportion(), (c.angle - 3.926991f) / 4.712389f, 1.0e-6) << c.value;
    }
}

TEST (KnobModel, AlphaOfFloat)
{
    const std::pair<float, int> cases[] = {
        { -1.0f, 0 }, { 0.0f, 0 }, { 0.7f, 178 }, { 0.9f, 230 }, { 1.0f, 255 }, { 3.0f, 255 },
        { 0.5f, 128 },                 // 127.5: halves go to the even neighbour
        { 0.15f, 38 }, { 96.0f / 255.0f, 96 }, { 37.0f / 255.0f, 37 },
        { std::numeric_limits<float>::quiet_NaN(), 0 },
    };
    for (const auto& [x, expected] : cases)
        EXPECT_EQ ((int) KestrovanKnob::alphaOf (x), expected) << x;
}

TEST (KnobModel, LabelTextAndAccessibility)
{
    const std::tuple<const char*, const char*> cases[] = {
        { "Trim Out", "Trim out" }, { "GAIN", "Gain" }, { "q", "Q" }, { "", "" },
    };
    for (const auto& [text, label] : cases)
    {
        KestrovanKnob knob;
        knob.setLabel (text);
        EXPECT_EQ (knob.name, juce::String (text));
        EXPECT_EQ (knob.labelText, juce::String (label));
        EXPECT_EQ (knob.getTitle(), juce::String (text));
        EXPECT_EQ (knob.getDescription(), "Knob: " + juce::String (text));
    }
}

TEST (KnobModel, ConstructedAsRotarySliderWithoutTextBox)
{
    KestrovanKnob knob;
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_TRUE (knob.isScrollWheelEnabled());
    EXPECT_FALSE (knob.isOpaque());
    EXPECT_FALSE (knob.isAnimating());
    EXPECT_EQ (knob.variant, defaultKitVariant());
    EXPECT_EQ (knob.lastTrailAngle, -999.0f);
}

//==============================================================================
// Painted pixels on a 100 x 130 knob: centre (50, 50), body radius 21, rim 19.75..22.25,
// arc radius 44 (value arc 2.2 px, so rows 6 and 7 of the top are fully covered), pointer from
// radius 23 to 44 with its tip from 38 to 44.
namespace
{
    constexpr int paintWidth = 100, paintHeight = 130;

    const juce::Point<int> rimPixel { 71, 50 };       // wholly inside the rim, wholly outside the body
    const juce::Point<int> bodyPixel { 50, 50 };
    const juce::Point<int> arcTopPixel { 50, 6 };     // 12 o'clock
    const juce::Point<int> arcLeftPixel { 6, 50 };    // 9 o'clock
    const juce::Point<int> arcRightPixel { 93, 50 };  // 3 o'clock
    const juce::Point<int> arcBottomPixel { 50, 93 }; // in the gap of the track
    const juce::Point<int> arcLowLeftPixel { 8, 65 }; // 250 degrees
    const juce::Point<int> tipTopPixel { 50, 9 };     // inside the pointer tip at 12 o'clock
    const juce::Point<int> lineTopPixel { 50, 15 };   // on the pointer line at 12 o'clock

    struct KnobPicture
    {
        KestrovanKnob knob;
        juce::Image image;

        KnobPicture (KitVariant variant, double value, double defaultValue,
                     std::function<void (KestrovanKnob&)> tweak = {})
        {
            setUp (knob, variant, paintWidth, paintHeight);
            knob.setDoubleClickReturnValue (true, defaultValue);
            knob.setValue (value, juce::dontSendNotification);
            if (tweak)
                tweak (knob);
            image = render (knob);
        }

        juce::Colour at (juce::Point<int> p) const { return image.getPixelAt (p.x, p.y); }
    };

    // Compares an unpremultiplied pixel with a colour, channel by channel.
    ::testing::AssertionResult sameColour (juce::Colour actual, juce::Colour expected, int tolerance = 3)
    {
        const int d[] = { actual.getAlpha() - expected.getAlpha(), actual.getRed() - expected.getRed(),
                          actual.getGreen() - expected.getGreen(), actual.getBlue() - expected.getBlue() };
        for (auto x : d)
            if (std::abs (x) > tolerance)
                return ::testing::AssertionFailure() << "got " << actual.toString() << ", expected " << expected.toString();
        return ::testing::AssertionSuccess();
    }

    // Same hue as the colour (the body is shaded with black and white, which keep the hue).
    ::testing::AssertionResult sameHue (juce::Colour actual, juce::Colour expected)
    {
        if (expected.getSaturation() < 0.01f)
        {
            if (actual.getSaturation() < 0.03f)
                return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << "grey expected, got " << actual.toString();
        }
        if (actual.getSaturation() > 0.2f && hueDistance (hueDegrees (actual), hueDegrees (expected)) < 6.0f)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "hue of " << expected.toString() << " expected, got " << actual.toString();
    }

    struct StateCase
    {
        const char* name;
        KitVariant variant;
        double value, defaultValue;
        bool linked, inverted, highlight;
        juce::Colour rim, body;
        juce::Point<int> arcPixel;
        juce::Colour arc;  // the opaque colour at arcPixel: value arc, else track
    };

    void PrintTo (const StateCase& c, std::ostream* os) { *os << c.name; }

    class KnobStates : public ::testing::TestWithParam<StateCase> {};

    std::string stateName (const ::testing::TestParamInfo<StateCase>& info) { return info.param.name; }
}

TEST_P (KnobStates, BodyRimAndArc)
{
    const auto& c = GetParam();
    KnobPicture pic (c.variant, c.value, c.defaultValue, [&] (KestrovanKnob& k)
    {
        k.linked = c.linked;
        k.invertedLinked = c.inverted;
        k.arcHighlight = c.highlight;
    });

    EXPECT_TRUE (sameColour (pic.at (rimPixel), c.rim)) << "rim";
    EXPECT_EQ (pic.at (bodyPixel).getAlpha(), 255) << "body";
    EXPECT_TRUE (sameHue (pic.at (bodyPixel), c.body)) << "body";
    EXPECT_TRUE (sameColour (pic.at (c.arcPixel), c.arc)) << "arc";
}

namespace
{
    const auto accent178 = KitColours::accent.withAlpha ((juce::uint8) 178);
    const auto accent230 = KitColours::accent.withAlpha ((juce::uint8) 230);
    const auto violet230 = KitColours::violet.withAlpha ((juce::uint8) 230);
    constexpr auto W = KitVariant::wendrax;
    constexpr auto P = KitVariant::pair;
}

INSTANTIATE_TEST_SUITE_P (Painting, KnobStates, ::testing::Values (
    //         name                 variant value default linked inverted highlight rim  body  arc pixel  arc colour
    StateCase { "AtDefault",           W, 75, 75, false, false, false, KitColours::idleGrey, KitColours::knobBody, arcTopPixel, KitColours::knobTrack },
    StateCase { "OffDefault",          W, 75, 0,  false, false, false, accent178, KitColours::knobBody, arcTopPixel, KitColours::accent },
    StateCase { "OffDefaultPair",      P, 75, 0,  false, false, false, accent178, KitColours::knobBody, arcTopPixel, KitColours::accent },
    StateCase { "NearDefault",         W, 75.00005, 75, false, false, false, KitColours::idleGrey, KitColours::knobBody, arcTopPixel, KitColours::knobTrack },
    StateCase { "Linked",              W, 75, 0,  true,  false, false, accent230, KitColours::linkedBody, arcTopPixel, KitColours::accent },
    StateCase { "LinkedPair",          P, 75, 0,  true,  false, false, accent230, KitColours::linkedBody, arcTopPixel, KitColours::accent },
    StateCase { "LinkedAtDefault",     W, 75, 75, true,  false, false, KitColours::idleGrey, KitColours::linkedBody, arcTopPixel, KitColours::knobTrack },
    StateCase { "Inverted",            W, 75, 0,  false, true,  false, violet230, KitColours::invertedBody, arcTopPixel, KitColours::accent },
    StateCase { "InvertedPair",        P, 75, 0,  false, true,  false, violet230, KitColours::invertedBody, arcTopPixel, KitColours::accent },
    StateCase { "BothLinkFlags",       W, 75, 0,  true,  true,  false, violet230, KitColours::invertedBody, arcTopPixel, KitColours::accent },
    StateCase { "ArcHighlight",        W, 75, 0,  false, false, true,  violet230, KitColours::knobBody, arcTopPixel, KitColours::violet },
    StateCase { "ArcHighlightDefault", W, 75, 75, false, false, true,  violet230, KitColours::knobBody, arcTopPixel, KitColours::knobTrack },
    StateCase { "ArcHighlightLinked",  W, 75, 0,  true,  false, true,  violet230, KitColours::linkedBody, arcTopPixel, KitColours::violet },
    // The pair's build has no arc highlight.
    StateCase { "ArcHighlightPair",    P, 75, 0,  false, false, true,  accent178, KitColours::knobBody, arcTopPixel, KitColours::accent },
    // The arc grows from the default to either side.
    StateCase { "CentreDefaultDown",   W, 0,   50, false, false, false, accent178, KitColours::knobBody, arcLeftPixel, KitColours::accent },
    StateCase { "CentreDefaultDownR",  W, 0,   50, false, false, false, accent178, KitColours::knobBody, arcRightPixel, KitColours::knobTrack },
    StateCase { "CentreDefaultUp",     W, 100, 50, false, false, false, accent178, KitColours::knobBody, arcRightPixel, KitColours::accent },
    StateCase { "CentreDefaultUpL",    W, 100, 50, false, false, false, accent178, KitColours::knobBody, arcLeftPixel, KitColours::knobTrack },
    StateCase { "TopDefault",          W, 0,   100, false, false, false, accent178, KitColours::knobBody, arcTopPixel, KitColours::accent }),
    stateName);

TEST (KnobPainting, OffDefaultByLessThanTheArcThresholdDrawsNoArcButAColouredRim)
{
    // On a 0..100000 knob with its default at 12 o'clock, 0.01 off the default is about 5e-7 rad:
    // no arc (its glow would show above the track at the pointer tip), yet a coloured rim.
    const auto picture = [] (double value)
    {
        return std::make_unique<KnobPicture> (KitVariant::wendrax, 0.0, 0.0, [value] (KestrovanKnob& k)
        {
            k.setRange (0.0, 100000.0);
            k.setDoubleClickReturnValue (true, 50000.0);
            k.setValue (value, juce::dontSendNotification);
        });
    };
    const juce::Point<int> aboveTrack { 50, 4 };

    auto atDefault = picture (50000.0);
    auto tiny = picture (50000.01);
    auto visible = picture (50100.0);   // 0.0047 rad: a short arc

    EXPECT_TRUE (sameColour (atDefault->at (rimPixel), KitColours::idleGrey));
    EXPECT_TRUE (sameColour (tiny->at (rimPixel), accent178));
    EXPECT_NEAR (tiny->at (aboveTrack).getAlpha(), atDefault->at (aboveTrack).getAlpha(), 3);
    EXPECT_GT (visible->at (aboveTrack).getAlpha(), atDefault->at (aboveTrack).getAlpha() + 15);
}

TEST (KnobPainting, ValueArcHasAGlow)
{
    // Rows 3 and 4 lie outside the 2.2 px arc but inside its 5.2 px glow.
    KnobPicture withArc (KitVariant::wendrax, 75, 0);
    KnobPicture without (KitVariant::wendrax, 75, 75);
    const auto glow = withArc.at ({ 50, 4 });
    EXPECT_TRUE (sameHue (glow, KitColours::accent));
    EXPECT_GT (glow.getAlpha(), 45);
    EXPECT_LT (glow.getAlpha(), 120);
    EXPECT_LT (without.at ({ 50, 4 }).getAlpha(), glow.getAlpha() - 20);
}

TEST (KnobPainting, PointerColour)
{
    struct Case { KitVariant variant; double value, defaultValue; bool linked, highlight; juce::Colour colour; };
    const Case cases[] = {
        { W, 50, 50, false, false, KitColours::idleGrey },
        { P, 50, 50, false, false, KitColours::idleGrey },
        { W, 50, 0,  false, false, KitColours::accent },
        { W, 50, 0,  true,  false, KitColours::accent },
        { W, 50, 50, false, true,  KitColours::violet },
        { W, 50, 0,  false, true,  KitColours::violet },
        { P, 50, 0,  false, true,  KitColours::accent },
    };

    for (const auto& c : cases)
    {
        KnobPicture pic (c.variant, c.value, c.defaultValue, [&] (KestrovanKnob& k)
        {
            k.linked = c.linked;
            k.arcHighlight = c.highlight;
        });
        EXPECT_TRUE (sameColour (pic.at (tipTopPixel), c.colour)) << variantName (c.variant) << " " << c.defaultValue;
        // The line is 1.3 px wide, so its pixels are partly covered, in the same colour.
        const auto line = pic.at (lineTopPixel);
        EXPECT_GT (line.getAlpha(), 100);
        EXPECT_TRUE (sameColour (line.withAlpha ((juce::uint8) 255), c.colour, 4));
    }
}

TEST (KnobPainting, TrailTicksAreFaintPointers)
{
    struct Case { KitVariant variant; bool highlight; float alpha; juce::Colour colour; };
    const Case cases[] = {
        { W, false, 1.0f, KitColours::accent.withAlpha ((juce::uint8) 38) },
        { P, false, 1.0f, KitColours::accent.withAlpha ((juce::uint8) 38) },
        { W, false, 0.5f, KitColours::accent.withAlpha ((juce::uint8) 19) },
        { W, true,  1.0f, KitColours::violet.withAlpha ((juce::uint8) 38) },
        { P, true,  1.0f, KitColours::accent.withAlpha ((juce::uint8) 38) },
        { W, false, 0.0f, juce::Colour() },
    };

    for (const auto& c : cases)
    {
        // The pointer itself rests at 225 degrees; one tick points at 12 o'clock.
        KnobPicture pic (c.variant, 0, 0, [&] (KestrovanKnob& k)
        {
            k.arcHighlight = c.highlight;
            k.trail.push_back ({ 6.2831855f, c.alpha });
        });
        const auto tip = pic.at (tipTopPixel);
        if (c.colour.getAlpha() == 0)
            EXPECT_EQ (tip.getAlpha(), 0);
        else
        {
            // The tip pixel is also 65 % covered by the 1.3 px line, drawn first at the same alpha.
            const auto a = (float) c.colour.getAlpha();
            EXPECT_NEAR (tip.getAlpha(), a + 0.65f * a * (1.0f - a / 255.0f), 3.0f);
            EXPECT_TRUE (sameHue (tip, c.colour));
        }
    }
}

TEST (KnobPainting, FineRingsAndResetFlash)
{
    const juce::Point<int> innerRing { 73, 50 }, outerRing { 76, 50 }, flashPixel { 20, 50 };

    for (auto variant : { W, P })
    {
        KnobPicture rest (variant, 50, 50);
        EXPECT_EQ (rest.at (innerRing).getAlpha(), 0);
        EXPECT_EQ (rest.at (outerRing).getAlpha(), 0);
        EXPECT_EQ (rest.at (flashPixel).getAlpha(), 0);

        KnobPicture fine (variant, 50, 50, [] (KestrovanKnob& k) { k.fineGlow = 1.0f; });
        EXPECT_TRUE (sameColour (fine.at (innerRing), KitColours::accent.withAlpha ((juce::uint8) 96)));
        EXPECT_TRUE (sameColour (fine.at (outerRing), KitColours::accent.withAlpha ((juce::uint8) 37)));

        // White fading linearly from alpha 178 at the centre to 0 at radius 50: about 73 at 29.5.
        KnobPicture flash (variant, 50, 50, [] (KestrovanKnob& k) { k.resetFlash = 1.0f; });
        const auto f = flash.at (flashPixel);
        EXPECT_NEAR (f.getAlpha(), 73, 10);
        EXPECT_GT (f.getRed(), 245);
        EXPECT_GT (f.getBlue(), 245);
    }
}

TEST (KnobPainting, TextsPerVariant)
{
    // A tall knob: with the pair's showTexts off the circle moves to mid-height, so the text boxes
    // are looked at between the ends of the track.
    struct Case { KitVariant variant; bool showTexts; bool ink; };
    const Case cases[] = { { W, true, true }, { W, false, true }, { P, true, true }, { P, false, false } };

    for (const auto& c : cases)
    {
        KestrovanKnob knob;
        setUp (knob, c.variant, 100, 300);
        knob.showTexts = c.showTexts;
        knob.setValue (50.0);
        knob.setDoubleClickReturnValue (true, 50.0);
        knob.setLabel ("Gain");
        const auto image = render (knob);
        const int textY = (int) knob.valueTextY;
        EXPECT_EQ (hasInk (image, { 35, textY, 30, 14 }), c.ink) << variantName (c.variant) << c.showTexts;
        EXPECT_EQ (hasInk (image, { 35, textY + 14, 30, 13 }), c.ink) << variantName (c.variant) << c.showTexts;
        EXPECT_FALSE (hasInk (image, { 0, textY + 27, 100, 300 - textY - 27 }));
    }
}

TEST (KnobPainting, NarrowKnobPaintsNothing)
{
    for (auto variant : { W, P })
    {
        KestrovanKnob knob;
        setUp (knob, variant, 3, 40);
        knob.setValue (30.0);
        knob.resetFlash = 1.0f;
        knob.fineGlow = 1.0f;
        knob.trail.push_back ({ 5.0f, 1.0f });
        const auto image = render (knob);
        EXPECT_FALSE (knob.layoutValid);
        EXPECT_FALSE (hasInk (image, image.getBounds()));
    }
}

TEST (KnobPainting, DefaultOutsideTheRangeStartsTheArcAtTheRangeEnd)
{
    // Linear and skewed ranges: the arc starts at 225 degrees and never crosses the gap.
    for (double skew : { 1.0, 0.5 })
    {
        KnobPicture pic (W, 25, -50, [&] (KestrovanKnob& k) { k.setSkewFactor (skew); k.setValue (25.0); });
        EXPECT_FALSE (hasInk (pic.image, { arcBottomPixel.x - 3, arcBottomPixel.y - 1, 7, 3 })) << skew;
        EXPECT_TRUE (sameColour (pic.at (arcLowLeftPixel), KitColours::accent, 40)) << skew;
        EXPECT_TRUE (sameColour (pic.at (rimPixel), accent178)) << skew;
    }
}

TEST (KnobPainting, ValueTextHiddenWhileTheEditorIsOpen)
{
    KestrovanKnob knob;
    setUp (knob, W, 100, 130);
    knob.setValue (50.0);
    const auto box = juce::Rectangle<int> (35, 73, 30, 14);
    EXPECT_TRUE (hasInk (render (knob), box));
    knob.showValueEditor();
    ASSERT_NE (knob.valueEditor, nullptr);
    EXPECT_FALSE (hasInk (render (knob), box));
    knob.closeValueEditor();
    EXPECT_TRUE (hasInk (render (knob), box));
}
