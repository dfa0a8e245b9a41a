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
        bool centred;
        float fontScale;
        bool valid;
        float radius, bodyRadius, arcRadius, pointerInner, centreY, valueTextY, valueFontHeight, labelFontHeight;
    };

    void PrintTo (const GeometryCase& c, std::ostream* os) { *os << "width " << c.width << (c.centred ? " centred" : ""); }

    class KnobGeometry : public ::testing::TestWithParam<GeometryCase> {};
}

TEST_P (KnobGeometry, LayoutFollowsTheWidth)
{
    const auto& c = GetParam();
    const auto layout = KnobModel::layoutFor (c.width, c.height, c.centred, c.fontScale);
    ASSERT_EQ (layout.has_value(), c.valid);
    if (! c.valid)
        return;

    const auto& l = *layout;
    constexpr float tol = 1.0e-4f;
    EXPECT_NEAR (l.radius, c.radius, tol);
    EXPECT_NEAR (l.bodyRadius, c.bodyRadius, tol);
    EXPECT_NEAR (l.arcRadius, c.arcRadius, tol);
    EXPECT_NEAR (l.pointerOuterRadius, c.arcRadius, tol);
    EXPECT_NEAR (l.pointerInnerRadius, c.pointerInner, tol);
    EXPECT_NEAR (l.centreX, c.width / 2.0f, tol);
    EXPECT_NEAR (l.centreY, c.centreY, tol);
    EXPECT_NEAR (l.valueTextY, c.valueTextY, tol);
    EXPECT_NEAR (l.valueFontHeight, c.valueFontHeight, tol);
    EXPECT_NEAR (l.labelFontHeight, c.labelFontHeight, tol);

    EXPECT_NEAR (l.bodyBounds.getX(), c.width / 2.0f - c.bodyRadius, tol);
    EXPECT_NEAR (l.bodyBounds.getY(), c.centreY - c.bodyRadius, tol);
    EXPECT_NEAR (l.bodyBounds.getWidth(), 2.0f * c.bodyRadius, tol);
    EXPECT_NEAR (l.knobBounds.getY(), c.centreY - c.radius, tol);
    EXPECT_NEAR (l.knobBounds.getWidth(), 2.0f * c.radius, tol);

    // The track spans 270 degrees with the gap at the bottom.
    const auto track = l.trackArc().getBounds();
    EXPECT_NEAR (track.getWidth(), 2.0f * c.arcRadius, 0.05f);
    EXPECT_NEAR (track.getY(), c.centreY - c.arcRadius, 0.05f);
    EXPECT_NEAR (track.getBottom(), c.centreY + c.arcRadius * 0.7071068f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P (Widths, KnobGeometry, ::testing::Values (
    //          w    h   centred scale  valid  r      b       arc     inner   cy     textY   vfont   lfont
    GeometryCase { 46,  62, false, 1.0f,  true,  23.0f, 9.66f,  20.24f, 10.58f, 23.0f, 34.66f, 10.5f,  9.5f },
    GeometryCase { 46,  62, false, 0.85f, true,  23.0f, 9.66f,  20.24f, 10.58f, 23.0f, 34.66f, 8.925f, 8.075f },
    GeometryCase { 60,  80, false, 1.0f,  true,  30.0f, 12.6f,  26.4f,  13.8f,  30.0f, 44.6f,  11.3f,  10.1f },
    GeometryCase { 81, 110, false, 1.0f,  true,  40.5f, 17.01f, 35.64f, 18.63f, 40.5f, 59.51f, 14.5f,  12.5f },
    // The pair's knob without texts is centred vertically.
    GeometryCase { 81, 150, true,  1.0f,  true,  40.5f, 17.01f, 35.64f, 18.63f, 75.0f, 94.01f, 14.5f,  12.5f },
    GeometryCase { 81, 150, false, 1.0f,  true,  40.5f, 17.01f, 35.64f, 18.63f, 40.5f, 59.51f, 14.5f,  12.5f },
    GeometryCase {  3,  40, false, 1.0f,  false, 0, 0, 0, 0, 0, 0, 0, 0 },
    GeometryCase {  0,   0, true,  1.0f,  false, 0, 0, 0, 0, 0, 0, 0, 0 }));

namespace
{
    int differingPixels (const juce::Image& a, const juce::Image& b)
    {
        int n = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                n += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
        return n;
    }
}

TEST (KnobGeometry, ResizeAndLinkToggleInvalidateTheLayout)
{
    // The layout is computed at the first paint and kept until a resize or a link toggle.
    KestrovanKnob knob;
    setUp (knob, 46, 62);
    knob.setValue (30.0);
    knob.setLabel ("Gain");
    render (knob);

    // Resized, the knob is drawn at its new size: its body now covers (40, 40).
    knob.setSize (81, 110);
    const auto resized = render (knob);
    EXPECT_EQ (resized.getPixelAt (40, 40).getAlpha(), 255);
    EXPECT_LT (resized.getPixelAt (40, 40).getSaturation(), 0.03f);

    // A font scale set now waits for the next layout, which a link toggle makes.
    knob.fontScale = 0.6f;
    EXPECT_EQ (differingPixels (render (knob), resized), 0);

    knob.onLinkToggle = [] (bool) {};
    knob.mouseDoubleClick (mouseEvent (knob, 40, 40, mods (juce::ModifierKeys::shiftModifier), 2));
    ASSERT_TRUE (knob.linked);

    KestrovanKnob fresh;
    setUp (fresh, 81, 110);
    fresh.setValue (30.0);
    fresh.setLabel ("Gain");
    fresh.linked = true;
    fresh.fontScale = 0.6f;
    EXPECT_EQ (differingPixels (render (knob), render (fresh)), 0);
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
        knob.setValue (c.value);
        EXPECT_NEAR (knob.getValueProportion(), (c.angle - 3.926991f) / 4.712389f, 1.0e-6) << c.value;
        EXPECT_NEAR (KnobModel::angleFor (knob.getValueProportion()), c.angle, 1.0e-5f) << c.value;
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
        EXPECT_EQ ((int) KitColours::alphaOf (x), expected) << x;
}

TEST (KnobModel, LabelTextAndAccessibility)
{
    const std::tuple<const char*, const char*> cases[] = {
        { "Trim Out", "Trim out" }, { "GAIN", "Gain" }, { "q", "Q" }, { "", "" },
    };
    for (const auto& [text, label] : cases)
    {
        EXPECT_EQ (KnobModel::labelTextFor (text), juce::String (label));

        KestrovanKnob knob;
        knob.setLabel (text);
        EXPECT_EQ (knob.getTitle(), juce::String (text));
        EXPECT_EQ (knob.getDescription(), "Knob: " + juce::String (text));
    }

    // The knob draws the label so spelt: two spellings of one name look the same, another name does not.
    const auto labelled = [] (const char* text)
    {
        auto knob = std::make_unique<KestrovanKnob>();
        setUp (*knob);
        knob->setLabel (text);
        return render (*knob);
    };
    EXPECT_EQ (differingPixels (labelled ("Trim Out"), labelled ("TRIM OUT")), 0);
    EXPECT_GT (differingPixels (labelled ("Trim Out"), labelled ("Trim In")), 0);
}

TEST (KnobModel, ConstructedAsRotarySliderWithoutTextBox)
{
    KestrovanKnob knob;
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_TRUE (knob.isScrollWheelEnabled());
    EXPECT_FALSE (knob.isOpaque());
    EXPECT_FALSE (KnobTestAccess::isAnimating (knob));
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

        KnobPicture (double value, double defaultValue, std::function<void (KestrovanKnob&)> tweak = {})
        {
            setUp (knob, paintWidth, paintHeight);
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

    // A trail tick at 12 o'clock, left there by a drag and faded to `alpha` (1/120 per tick).
    void leaveTrailTickAtTwelve (KestrovanKnob& k, float alpha)
    {
        leaveTrailTick (k, 50.0);
        KnobTestAccess::tick (k, juce::roundToInt ((1.0f - alpha) * 120.0f) - 1);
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
    KnobPicture pic (c.value, c.defaultValue, [&] (KestrovanKnob& k)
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
}

INSTANTIATE_TEST_SUITE_P (Painting, KnobStates, ::testing::ValuesIn (forThisBuild<StateCase> ({
    //         name                 variant value default linked inverted highlight rim  body  arc pixel  arc colour
    { "AtDefault",           W, 75, 75, false, false, false, KitColours::idleGrey, KitColours::knobBody, arcTopPixel, KitColours::knobTrack },
    { "OffDefault",          W, 75, 0,  false, false, false, accent178, KitColours::knobBody, arcTopPixel, KitColours::accent },
    { "OffDefaultPair",      P, 75, 0,  false, false, false, accent178, KitColours::knobBody, arcTopPixel, KitColours::accent },
    { "NearDefault",         W, 75.00005, 75, false, false, false, KitColours::idleGrey, KitColours::knobBody, arcTopPixel, KitColours::knobTrack },
    { "Linked",              W, 75, 0,  true,  false, false, accent230, KitColours::linkedBody, arcTopPixel, KitColours::accent },
    { "LinkedPair",          P, 75, 0,  true,  false, false, accent230, KitColours::linkedBody, arcTopPixel, KitColours::accent },
    { "LinkedAtDefault",     W, 75, 75, true,  false, false, KitColours::idleGrey, KitColours::linkedBody, arcTopPixel, KitColours::knobTrack },
    { "Inverted",            W, 75, 0,  false, true,  false, violet230, KitColours::invertedBody, arcTopPixel, KitColours::accent },
    { "InvertedPair",        P, 75, 0,  false, true,  false, violet230, KitColours::invertedBody, arcTopPixel, KitColours::accent },
    { "BothLinkFlags",       W, 75, 0,  true,  true,  false, violet230, KitColours::invertedBody, arcTopPixel, KitColours::accent },
    { "ArcHighlight",        W, 75, 0,  false, false, true,  violet230, KitColours::knobBody, arcTopPixel, KitColours::violet },
    { "ArcHighlightDefault", W, 75, 75, false, false, true,  violet230, KitColours::knobBody, arcTopPixel, KitColours::knobTrack },
    { "ArcHighlightLinked",  W, 75, 0,  true,  false, true,  violet230, KitColours::linkedBody, arcTopPixel, KitColours::violet },
    // The pair's build has no arc highlight.
    { "ArcHighlightPair",    P, 75, 0,  false, false, true,  accent178, KitColours::knobBody, arcTopPixel, KitColours::accent },
    // The arc grows from the default to either side.
    { "CentreDefaultDown",   W, 0,   50, false, false, false, accent178, KitColours::knobBody, arcLeftPixel, KitColours::accent },
    { "CentreDefaultDownR",  W, 0,   50, false, false, false, accent178, KitColours::knobBody, arcRightPixel, KitColours::knobTrack },
    { "CentreDefaultUp",     W, 100, 50, false, false, false, accent178, KitColours::knobBody, arcRightPixel, KitColours::accent },
    { "CentreDefaultUpL",    W, 100, 50, false, false, false, accent178, KitColours::knobBody, arcLeftPixel, KitColours::knobTrack },
    { "TopDefault",          W, 0,   100, false, false, false, accent178, KitColours::knobBody, arcTopPixel, KitColours::accent } })),
    stateName);

TEST (KnobPainting, OffDefaultByLessThanTheArcThresholdDrawsNoArcButAColouredRim)
{
    // On a 0..100000 knob with its default at 12 o'clock, 0.01 off the default is about 5e-7 rad:
    // no arc (its glow would show above the track at the pointer tip), yet a coloured rim.
    const auto picture = [] (double value)
    {
        return std::make_unique<KnobPicture> (0.0, 0.0, [value] (KestrovanKnob& k)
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
    KnobPicture withArc (75, 0);
    KnobPicture without (75, 75);
    const auto glow = withArc.at ({ 50, 4 });
    EXPECT_TRUE (sameHue (glow, KitColours::accent));
    EXPECT_GT (glow.getAlpha(), 45);
    EXPECT_LT (glow.getAlpha(), 120);
    EXPECT_LT (without.at ({ 50, 4 }).getAlpha(), glow.getAlpha() - 20);
}

TEST (KnobPainting, PointerColour)
{
    struct Case { KitVariant variant; double value, defaultValue; bool linked, highlight; juce::Colour colour; };
    const auto cases = forThisBuild<Case> ({
        { W, 50, 50, false, false, KitColours::idleGrey },
        { P, 50, 50, false, false, KitColours::idleGrey },
        { W, 50, 0,  false, false, KitColours::accent },
        { W, 50, 0,  true,  false, KitColours::accent },
        { W, 50, 50, false, true,  KitColours::violet },
        { W, 50, 0,  false, true,  KitColours::violet },
        { P, 50, 0,  false, true,  KitColours::accent },
    });

    for (const auto& c : cases)
    {
        KnobPicture pic (c.value, c.defaultValue, [&] (KestrovanKnob& k)
        {
            k.linked = c.linked;
            k.arcHighlight = c.highlight;
        });
        EXPECT_TRUE (sameColour (pic.at (tipTopPixel), c.colour)) << c.defaultValue << " " << c.linked << c.highlight;
        // The line is 1.3 px wide, so its pixels are partly covered, in the same colour.
        const auto line = pic.at (lineTopPixel);
        EXPECT_GT (line.getAlpha(), 100);
        EXPECT_TRUE (sameColour (line.withAlpha ((juce::uint8) 255), c.colour, 4));
    }
}

TEST (KnobPainting, TrailTicksAreFaintPointers)
{
    struct Case { KitVariant variant; bool highlight; float alpha; juce::Colour colour; };
    const auto cases = forThisBuild<Case> ({
        { W, false, 1.0f, KitColours::accent.withAlpha ((juce::uint8) 38) },
        { P, false, 1.0f, KitColours::accent.withAlpha ((juce::uint8) 38) },
        { W, false, 0.5f, KitColours::accent.withAlpha ((juce::uint8) 19) },
        { W, true,  1.0f, KitColours::violet.withAlpha ((juce::uint8) 38) },
        { P, true,  1.0f, KitColours::accent.withAlpha ((juce::uint8) 38) },
        { W, false, 0.0f, juce::Colour() },
    });

    for (const auto& c : cases)
    {
        // The pointer itself rests at 225 degrees; one tick points at 12 o'clock, left there by a
        // drag and faded to the alpha of the case.
        KnobPicture pic (0, 0, [&] (KestrovanKnob& k)
        {
            k.arcHighlight = c.highlight;
            leaveTrailTickAtTwelve (k, c.alpha);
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

    KnobPicture rest (50, 50);
    EXPECT_EQ (rest.at (innerRing).getAlpha(), 0);
    EXPECT_EQ (rest.at (outerRing).getAlpha(), 0);
    EXPECT_EQ (rest.at (flashPixel).getAlpha(), 0);

    // A shift press holds fine mode: eight ticks grow the rings to full.
    KnobPicture fine (50, 50, [] (KestrovanKnob& k)
    {
        k.mouseDown (mouseEvent (k, 50, 500, mods (juce::ModifierKeys::shiftModifier)));
        KnobTestAccess::tick (k, 8);
    });
    EXPECT_TRUE (sameColour (fine.at (innerRing), KitColours::accent.withAlpha ((juce::uint8) 96)));
    EXPECT_TRUE (sameColour (fine.at (outerRing), KitColours::accent.withAlpha ((juce::uint8) 37)));

    // White fading linearly from alpha 178 at the centre to 0 at radius 50: about 73 at 29.5.
    KnobPicture flash (50, 50, [] (KestrovanKnob& k)
    {
        k.mouseDoubleClick (mouseEvent (k, 50, 50, mods (juce::ModifierKeys::ctrlModifier), 2));
    });
    const auto f = flash.at (flashPixel);
    EXPECT_NEAR (f.getAlpha(), 73, 10);
    EXPECT_GT (f.getRed(), 245);
    EXPECT_GT (f.getBlue(), 245);
}

TEST (KnobPainting, TextsPerVariant)
{
    // A tall knob: with the pair's showTexts off the circle moves to mid-height, so the text boxes
    // are looked at between the ends of the track.
    struct Case { KitVariant variant; bool showTexts; bool ink; };
    const auto cases = forThisBuild<Case> ({ { W, true, true }, { W, false, true }, { P, true, true }, { P, false, false } });

    for (const auto& c : cases)
    {
        KestrovanKnob knob;
        setUp (knob, 100, 300);
        knob.showTexts = c.showTexts;
        knob.setValue (50.0);
        knob.setDoubleClickReturnValue (true, 50.0);
        knob.setLabel ("Gain");
        const auto image = render (knob);
        const int textY = (int) layoutOf (knob).valueTextY;
        EXPECT_EQ (hasInk (image, { 35, textY, 30, 14 }), c.ink) << c.showTexts;
        EXPECT_EQ (hasInk (image, { 35, textY + 14, 30, 13 }), c.ink) << c.showTexts;
        EXPECT_FALSE (hasInk (image, { 0, textY + 27, 100, 300 - textY - 27 }));
    }
}

TEST (KnobPainting, NarrowKnobPaintsNothing)
{
    // Flashing, in fine mode and with a trail: still nothing.
    KestrovanKnob knob;
    setUp (knob, 3, 40);
    knob.setValue (30.0);
    knob.mouseDoubleClick (mouseEvent (knob, 1, 20, mods (juce::ModifierKeys::ctrlModifier), 2));
    knob.mouseDown (mouseEvent (knob, 1, 500, mods (juce::ModifierKeys::shiftModifier)));
    knob.mouseDrag (mouseEvent (knob, 1, 300, mods (juce::ModifierKeys::shiftModifier)));
    KnobTestAccess::tick (knob, 8);
    const auto image = render (knob);
    EXPECT_FALSE (hasInk (image, image.getBounds()));
}

TEST (KnobPainting, DefaultOutsideTheRangeStartsTheArcAtTheRangeEnd)
{
    // Linear and skewed ranges: the arc starts at 225 degrees and never crosses the gap.
    for (double skew : { 1.0, 0.5 })
    {
        KnobPicture pic (25, -50, [&] (KestrovanKnob& k) { k.setSkewFactor (skew); k.setValue (25.0); });
        EXPECT_FALSE (hasInk (pic.image, { arcBottomPixel.x - 3, arcBottomPixel.y - 1, 7, 3 })) << skew;
        EXPECT_TRUE (sameColour (pic.at (arcLowLeftPixel), KitColours::accent, 40)) << skew;
        EXPECT_TRUE (sameColour (pic.at (rimPixel), accent178)) << skew;
    }
}

TEST (KnobPainting, ValueTextHiddenWhileTheEditorIsOpen)
{
    KestrovanKnob knob;
    setUp (knob, 100, 130);
    knob.setValue (50.0);
    const auto box = juce::Rectangle<int> (35, 73, 30, 14);
    EXPECT_TRUE (hasInk (render (knob), box));
    ASSERT_NE (openEditor (knob), nullptr);
    EXPECT_FALSE (hasInk (render (knob), box));
    ASSERT_TRUE (cancelEditor (knob));
    EXPECT_TRUE (hasInk (render (knob), box));
}
