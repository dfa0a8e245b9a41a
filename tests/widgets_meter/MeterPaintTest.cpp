// The meter's layout and its painting, checked pixel by pixel on a 40 x 200 meter.
//
// Geometry of a 40 x 200 meter without scale, worked out by hand: bar (2, 16, 36, 161), LED
// rectangle (4, 18, 32, 157), column height 141, column top 25, bottom 166; segment rows
// 164, 161, ... 26 (47 rows); low-zone rows 173, 170, 167; clip strip rows 18..23.
#include "MeterTestUtils.h"
#include "shared/widgets/KitColours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace MeterTest;

namespace
{
    constexpr int lx = 4, lw = 32, top = 25, bottom = 166, clipTop = 18;

    const juce::Colour ledBackground (0xff0f0f0f);

    // Segment colour of a row of the 40 x 200 column: orange in the top eighth, amber down to
    // five eighths, green below (thresholds 42.6 and 77.9 for a 141-px column from row 25).
    juce::Colour rowColour (int y)
    {
        return y <= 42 ? KitColours::ledOrange : y <= 77 ? KitColours::ledAmber : KitColours::ledGreen;
    }

    juce::Colour unlit (int y)
    {
        return over (ledBackground, rowColour (y).withAlpha ((juce::uint8) 18));
    }

    // A meter whose smoothed peak equals `peakDb`, RMS at the floor and no hold line.
    std::unique_ptr<KestrovanMeter> meterAt (float peakDb, float brightness, int width = 40)
    {
        auto m = makeMeter (width, 200);
        setInstantBallistics (*m, brightness);
        m->pushLevels (peakDb, -99.0f);
        clickReadout (*m);
        return m;
    }

    ::testing::AssertionResult pixelIs (const juce::Image& img, int x, int y, juce::Colour expected)
    {
        const auto actual = img.getPixelAt (x, y);
        if (actual.getARGB() == expected.getARGB())
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is "
                                             << actual.toDisplayString (true) << ", expected "
                                             << expected.toDisplayString (true);
    }
}

//==============================================================================
struct LayoutCase
{
    int scale;
    juce::Rectangle<float> caption, bar, readout, scaleArea, led;
};
void PrintTo (const LayoutCase& c, std::ostream* os) { *os << "scale " << c.scale; }

class MeterLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P (MeterLayout, AreasOfA40By200Meter)
{
    const auto c = GetParam();
    const auto layout = MeterGeometry::forSize (40, 200, c.scale);
    ASSERT_TRUE (layout.has_value());
    const auto& l = *layout;

    EXPECT_EQ (l.captionArea, c.caption);
    EXPECT_EQ (l.barArea, c.bar);
    EXPECT_EQ (l.readoutArea, c.readout);
    EXPECT_EQ (l.scaleArea, c.scaleArea);
    EXPECT_EQ (l.ledArea, c.led);

    // Levels map onto the column: 0 dB at its top, +3 dB 6 px above, -48 dB and below at its bottom.
    EXPECT_FLOAT_EQ (l.dbToY (0.0f), 25.0f);
    EXPECT_FLOAT_EQ (l.dbToY (3.0f), 19.0f);
    EXPECT_FLOAT_EQ (l.dbToY (-24.0f), 95.5f);
    EXPECT_FLOAT_EQ (l.dbToY (-6.0f), 42.625f);
    EXPECT_FLOAT_EQ (l.dbToY (-48.0f), 166.0f);
    EXPECT_FLOAT_EQ (l.dbToY (-98.0f), 166.0f);

    // The meter draws there: its bar outline on the bar's left edge, its read-out's below.
    auto m = makeMeter();
    m->setScalePosition (c.scale);
    const auto img = render (*m);
    EXPECT_EQ (img.getPixelAt ((int) c.bar.getX(), 100), KitColours::outline);
    EXPECT_EQ (img.getPixelAt ((int) c.bar.getX() + 1, 100), KitColours::meterBackground);
    EXPECT_EQ (img.getPixelAt ((int) c.bar.getRight() - 1, 100), KitColours::outline);
    EXPECT_EQ (img.getPixelAt ((int) c.readout.getX() + 1, 188), KitColours::meterBackground);
}

INSTANTIATE_TEST_SUITE_P (Geometry, MeterLayout, ::testing::Values (
    LayoutCase { 2, { 2, 0, 36, 14 }, { 2, 16, 36, 161 }, { 2, 179, 36, 19 }, { 40, 16, 0, 161 }, { 4, 18, 32, 157 } },
    LayoutCase { 0, { 22, 0, 16, 14 }, { 22, 16, 16, 161 }, { 22, 179, 16, 19 }, { 0, 16, 20, 161 }, { 24, 18, 12, 157 } },
    LayoutCase { 1, { 2, 0, 16, 14 }, { 2, 16, 16, 161 }, { 2, 179, 16, 19 }, { 20, 16, 20, 161 }, { 4, 18, 12, 157 } }));

TEST (MeterGeometry, TooSmallMetersKeepTheirLastLayout)
{
    // Too small from the start: no layout, and nothing meaningful drawn (empty areas at the origin).
    struct Size { int scale, w, h; };
    for (auto s : { Size { 2, 3, 200 }, Size { 2, 40, 19 }, Size { 2, 40, 39 }, Size { 0, 24, 200 } })
    {
        EXPECT_FALSE (MeterGeometry::forSize (s.w, s.h, s.scale).has_value()) << s.w << " x " << s.h;

        auto m = makeMeter (s.w, s.h);
        m->setScalePosition (s.scale);
        setInstantBallistics (*m);
        m->pushLevels (0.0f, 0.0f);
        const auto img = render (*m);
        int ink = 0;
        for (int y = 0; y < img.getHeight(); ++y)
            for (int x = 0; x < img.getWidth(); ++x)
                ink += img.getPixelAt (x, y) != juce::Colours::black ? 1 : 0;
        EXPECT_LT (ink, 20) << s.w << " x " << s.h;
    }

    // Shrunk below the minimum: the meter keeps drawing its last layout, now cut off.
    auto m = makeMeter();
    setInstantBallistics (*m);
    m->pushLevels (-6.0f, -12.0f);
    const auto full = render (*m);
    m->setSize (40, 30);
    const auto cut = render (*m);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ (cut.getPixelAt (x, y), full.getPixelAt (x, y)) << x << ", " << y;
}

TEST (MeterGeometry, ShortBarDrawsNoColumnButItsFrameAndReadout)
{
    // Height 55: bar 16 px, LED area 12 px: no LED column.
    auto m = makeMeter (40, 55);
    m->applySettings (0.0f, 0.0f, 300.0f, 100.0f);
    m->pushLevels (0.0f, 0.0f);
    const auto img = render (*m);
    ASSERT_TRUE (MeterGeometry::forSize (40, 55, 2).has_value());

    for (int y = 18; y < 30; ++y)
        if (y < 23 || y > 26)         // rows 23..26 carry the hold line at 0 dB
            EXPECT_TRUE (pixelIs (img, 20, y, KitColours::meterBackground)) << y;
    EXPECT_TRUE (pixelIs (img, 2, 20, KitColours::outline));
    EXPECT_NE (img.getPixelAt (20, 25), KitColours::meterBackground);
    EXPECT_TRUE (pixelIs (img, 2, 43, juce::Colour (0xff3a3a3a)));
}

//==============================================================================
struct LitCase { float db; int mainLit, lowLit; bool clip; };
void PrintTo (const LitCase& c, std::ostream* os) { *os << c.db << " dB"; }

class MeterLitRows : public ::testing::TestWithParam<LitCase> {};

TEST_P (MeterLitRows, SegmentRowsArePixelExact)
{
    const auto c = GetParam();
    auto m = meterAt (c.db, 100.0f);                          // lit segments fully opaque
    const auto img = render (*m);
    const int x = 20;                                         // middle of the peak column

    int row = 0;
    for (int y = bottom - 2; y >= top; y -= 3, ++row)
    {
        const auto expected = row < c.mainLit ? rowColour (y) : unlit (y);
        ASSERT_TRUE (pixelIs (img, x, y, expected)) << c.db << " dB, row " << row;
        ASSERT_TRUE (pixelIs (img, x, y + 1, expected)) << c.db << " dB, row " << row;
    }
    EXPECT_EQ (row, 47);

    row = 0;
    for (int y = bottom + 7; y >= bottom + 1; y -= 3, ++row)
    {
        const auto expected = row < c.lowLit ? KitColours::ledGreen
                                             : over (ledBackground, KitColours::ledGreen.withAlpha ((juce::uint8) 18));
        ASSERT_TRUE (pixelIs (img, x, y, expected)) << c.db << " dB, low row " << row;
    }

    const auto clip = c.clip ? KitColours::clipRed : over (ledBackground, KitColours::clipRed.withAlpha ((juce::uint8) 20));
    for (int y = clipTop; y < clipTop + 6; ++y)
        EXPECT_TRUE (pixelIs (img, x, y, clip)) << c.db << " dB";
    EXPECT_TRUE (pixelIs (img, x, clipTop + 6, juce::Colour (0xff2a2a2a)));
}

// Lit rows by hand: bottom - trunc(141 (dB + 48) / 48) is the peak limit; the low zone lights
// rows down to bottom + 9 - trunc(8 (dB + 98) / 50).
INSTANTIATE_TEST_SUITE_P (Painting, MeterLitRows, ::testing::Values (
    LitCase { 3.0f, 47, 3, true },
    LitCase { 0.0f, 47, 3, false },
    LitCase { -6.0f, 41, 3, false },
    LitCase { -24.0f, 23, 3, false },
    LitCase { -47.9f, 0, 3, false },
    LitCase { -48.0f, 0, 3, false },
    LitCase { -73.0f, 0, 1, false },
    LitCase { -98.0f, 0, 0, false },
    LitCase { -99.0f, 0, 0, false }));

TEST (MeterPainting, RmsColumnUnderThePeak)
{
    // RMS at -24 dB lights 23 grey rows across the full column width; peak at the floor.
    auto m = makeMeter();
    m->applySettings (0.0f, 0.0f, 50.0f, 84.0f);
    MeterLevels levels;
    levels.setTimes (0.0f, 0.0f, 50.0f);
    for (int i = 0; i < 200; ++i)
    {
        m->pushLevels (-99.0f, -24.0f);
        levels.push (-99.0f, -24.0f, 1000.0);
    }
    ASSERT_NEAR (levels.getRmsDb(), -24.0f, 1e-3);
    const auto img = render (*m);
    const juce::Colour grey (0xff454545);

    int row = 0;
    for (int y = bottom - 2; y >= top; y -= 3, ++row)
        for (int x : { lx, 20, lx + lw - 1 })
            ASSERT_TRUE (pixelIs (img, x, y, row < 23 ? grey : unlit (y))) << "row " << row;

    for (int y = bottom + 7; y >= bottom + 1; y -= 3)
        EXPECT_TRUE (pixelIs (img, lx, y, grey));
}

//==============================================================================
struct ColumnCase { KitVariant variant; int width, px, pw; };
void PrintTo (const ColumnCase& c, std::ostream* os) { *os << (c.variant == KitVariant::wendrax ? "wendrax" : "pair") << " width " << c.width; }

class MeterPeakColumn : public ::testing::TestWithParam<ColumnCase> {};

TEST_P (MeterPeakColumn, InsetPerBuild)
{
    // Brightness 70: no glow, lit segments at alpha 178 over the unlit row.
    const auto c = GetParam();
    auto m = meterAt (0.0f, 70.0f, c.width);
    const auto img = render (*m);
    const int ledWidth = c.width - 8;
    const int y = bottom - 2;
    const auto base = unlit (y);
    const auto lit = over (base, KitColours::ledGreen.withAlpha ((juce::uint8) 178));

    for (int x = lx; x < lx + ledWidth; ++x)
    {
        const bool inside = x >= c.px && x < c.px + c.pw;
        ASSERT_TRUE (pixelIs (img, x, y, inside ? lit : base)) << "x " << x;
    }
}

// Wendrax: 5 px each side. Pair: clamp(LED width / 8, 1, 3).
INSTANTIATE_TEST_SUITE_P (Painting, MeterPeakColumn, ::testing::ValuesIn (forThisBuild<ColumnCase> ({
    ColumnCase { KitVariant::wendrax, 40, 9, 22 },
    ColumnCase { KitVariant::wendrax, 60, 9, 42 },
    ColumnCase { KitVariant::pair, 40, 7, 26 },
    ColumnCase { KitVariant::pair, 60, 7, 46 },
    ColumnCase { KitVariant::pair, 30, 6, 18 },
    ColumnCase { KitVariant::pair, 20, 5, 10 },
    ColumnCase { KitVariant::pair, 14, 5, 4 } })));

//==============================================================================
struct ClipCase { KitVariant variant; float peakDb, rmsDb; int px, pw; };
void PrintTo (const ClipCase& c, std::ostream* os) { *os << (c.variant == KitVariant::wendrax ? "wendrax" : "pair") << " peak " << c.peakDb << " rms " << c.rmsDb; }

class MeterClipStrip : public ::testing::TestWithParam<ClipCase> {};

TEST_P (MeterClipStrip, RmsStripAcrossTheColumnPeakStripOnlyOnThePeakColumn)
{
    // Brightness 100: lit peak segments opaque. The hold line is cleared so it does not cross
    // the strip rows 18..23.
    const auto c = GetParam();
    auto m = makeMeter();
    m->applySettings (0.0f, 0.0f, 50.0f, 100.0f);
    for (int i = 0; i < 200; ++i)
        m->pushLevels (c.peakDb, c.rmsDb);
    clickReadout (*m);
    const auto img = render (*m);

    const auto empty = over (ledBackground, KitColours::clipRed.withAlpha ((juce::uint8) 20));
    for (int y = clipTop; y < clipTop + 6; ++y)
        for (int x = lx; x < lx + lw; ++x)
        {
            auto expected = c.rmsDb > 0.0f ? juce::Colour (0xff454545) : empty;
            if (c.peakDb > 0.0f && x >= c.px && x < c.px + c.pw)
                expected = KitColours::clipRed;
            ASSERT_TRUE (pixelIs (img, x, y, expected)) << "x " << x << ", y " << y;
        }
}

// Peak column: Wendrax x 9..30, pair (LED width 32: inset 3) x 7..32.
INSTANTIATE_TEST_SUITE_P (Painting, MeterClipStrip, ::testing::ValuesIn (forThisBuild<ClipCase> ({
    ClipCase { KitVariant::wendrax, 2.0f, -20.0f, 9, 22 },
    ClipCase { KitVariant::wendrax, -10.0f, 1.0f, 9, 22 },
    ClipCase { KitVariant::wendrax, 3.0f, 2.0f, 9, 22 },
    ClipCase { KitVariant::pair, 1.0f, 0.5f, 7, 26 },
    ClipCase { KitVariant::pair, 0.0f, 0.0f, 7, 26 } })));

TEST (MeterPainting, VariantFollowsTheBuildDefault)
{
    // A meter made without arguments draws as the build it is compiled in: its peak column
    // starts 5 px into the LED column in Wendrax's build, 3 px in the pair's.
    auto m = meterAt (0.0f, 70.0f);
    const auto img = render (*m);
    const int y = bottom - 2;
    EXPECT_EQ (img.getPixelAt (lx + 3, y) != unlit (y), thisBuild == P);
    EXPECT_NE (img.getPixelAt (lx + 5, y), unlit (y));
}

//==============================================================================
struct GlowCase { KitVariant variant; float brightness; int spread, haloAlpha, coreAlpha; };
void PrintTo (const GlowCase& c, std::ostream* os) { *os << (c.variant == KitVariant::wendrax ? "wendrax" : "pair") << " " << c.brightness << "%"; }

class MeterGlow : public ::testing::TestWithParam<GlowCase> {};

TEST_P (MeterGlow, HaloAndCoreAroundALitSegment)
{
    // -46.9 dB lights exactly one segment of the column (row 164).
    const auto c = GetParam();
    auto lit = meterAt (-46.9f, c.brightness);
    auto dark = meterAt (-99.0f, c.brightness);
    const auto img = render (*lit);
    const auto ref = render (*dark);

    const int px = c.variant == KitVariant::wendrax ? lx + 5 : lx + 3;
    const int pw = c.variant == KitVariant::wendrax ? lw - 10 : lw - 6;
    const int y = 164;
    const auto colour = KitColours::ledGreen;
    const auto halo = colour.withAlpha ((juce::uint8) c.haloAlpha);
    const auto core = colour.withAlpha ((juce::uint8) c.coreAlpha);
    const int barLeft = 2, barRight = 38;

    // The gap row above the segment carries the halo only, clipped to the bar.
    for (int x = 0; x < 40; ++x)
    {
        const bool inHalo = c.spread > 0 && x >= juce::jmax (barLeft, px - 2 * c.spread)
                                         && x < juce::jmin (barRight, px + pw + 2 * c.spread);
        const auto expected = inHalo ? over (ref.getPixelAt (x, y - 1), halo) : ref.getPixelAt (x, y - 1);
        ASSERT_TRUE (pixelIs (img, x, y - 1, expected)) << "x " << x;
    }

    // On the segment row: halo, then core, then the segment itself.
    if (c.spread > 0)
    {
        const int haloOnly = px - c.spread - 1;
        if (haloOnly >= barLeft)
            EXPECT_TRUE (pixelIs (img, haloOnly, y, over (ref.getPixelAt (haloOnly, y), halo)));
        EXPECT_TRUE (pixelIs (img, px - c.spread, y, over (over (ref.getPixelAt (px - c.spread, y), halo), core)));
        EXPECT_TRUE (pixelIs (img, px + pw + c.spread - 1, y,
                              over (over (ref.getPixelAt (px + pw + c.spread - 1, y), halo), core)));
    }

    const auto segment = colour.withAlpha (c.brightness / 100.0f);
    const auto under = c.spread > 0 ? over (over (ref.getPixelAt (px, y), halo), core) : ref.getPixelAt (px, y);
    EXPECT_TRUE (pixelIs (img, px, y, over (under, segment)));
    EXPECT_EQ (img.getPixelAt (px + pw / 2, y - 3), ref.getPixelAt (px + pw / 2, y - 3));   // unlit row above
}

// V = (brightness/100 - 0.7) / 0.3; spread trunc(4V); halo alpha 0.22 V, core 0.55 V (x 255, rounded).
INSTANTIATE_TEST_SUITE_P (Painting, MeterGlow, ::testing::ValuesIn (forThisBuild<GlowCase> ({
    GlowCase { KitVariant::wendrax, 70.0f, 0, 0, 0 },
    GlowCase { KitVariant::wendrax, 90.0f, 2, 37, 93 },
    GlowCase { KitVariant::wendrax, 100.0f, 4, 56, 140 },
    GlowCase { KitVariant::pair, 90.0f, 2, 37, 93 },
    GlowCase { KitVariant::pair, 100.0f, 4, 56, 140 } })));

//==============================================================================
struct HoldLineCase { bool holdMode; int fadeSteps; juce::Colour line; int glowAlpha; };
void PrintTo (const HoldLineCase& c, std::ostream* os) { *os << (c.holdMode ? "hold mode" : "normal") << ", " << c.fadeSteps << " fade steps"; }

class MeterHoldLine : public ::testing::TestWithParam<HoldLineCase> {};

TEST_P (MeterHoldLine, LineAndGlowAcrossTheBar)
{
    // A hold at 0 dB sits on row 25: the line covers rows 24-25, its glow rows 23-26.
    const auto c = GetParam();
    auto m = makeMeter();
    double nowMs = 1000.0;
    MeterTestAccess::setClock (*m, [&nowMs] { return nowMs; });
    setInstantBallistics (*m);
    m->setHoldMode (c.holdMode);
    m->pushLevels (0.0f, -99.0f);

    // Released 3 s later; each tick from then on takes 1/30 off the line's opacity.
    for (int i = 0; i < c.fadeSteps; ++i)
    {
        nowMs = 4000.0 + 16.0 * i;
        m->pushLevels (0.0f, -99.0f);
        MeterTestAccess::tick (*m);
    }
    const auto img = render (*m);

    clickReadout (*m);
    ASSERT_FALSE (showsAnyHoldLine (*m));
    const auto ref = render (*m);

    const auto glow = c.line.withAlpha ((juce::uint8) c.glowAlpha);
    for (int x = 3; x < 37; ++x)
    {
        ASSERT_TRUE (pixelIs (img, x, 23, over (ref.getPixelAt (x, 23), glow)));
        ASSERT_TRUE (pixelIs (img, x, 24, over (over (ref.getPixelAt (x, 24), c.line), glow)));
        ASSERT_TRUE (pixelIs (img, x, 25, over (over (ref.getPixelAt (x, 25), c.line), glow)));
        ASSERT_TRUE (pixelIs (img, x, 26, over (ref.getPixelAt (x, 26), glow)));
        ASSERT_TRUE (pixelIs (img, x, 27, ref.getPixelAt (x, 27)));
    }
    EXPECT_TRUE (pixelIs (img, 2, 24, ref.getPixelAt (2, 24)));
}

INSTANTIATE_TEST_SUITE_P (Painting, MeterHoldLine, ::testing::Values (
    HoldLineCase { false, 0, juce::Colours::white.withAlpha ((juce::uint8) 217), 64 },     // 0.85 and 0.25 of 255
    HoldLineCase { false, 15, juce::Colours::white.withAlpha ((juce::uint8) 108), 32 },    // half faded: 0.425, 0.125
    HoldLineCase { true, 0, KitColours::accent, 64 }));

//==============================================================================
struct ReadoutCase { bool holdMode; float level; juce::Colour text, outline; };
void PrintTo (const ReadoutCase& c, std::ostream* os) { *os << (c.holdMode ? "hold mode " : "normal ") << c.level << " dB"; }

class MeterReadout : public ::testing::TestWithParam<ReadoutCase> {};

TEST_P (MeterReadout, TextAndOutlineColours)
{
    const auto c = GetParam();
    MeterLevels levels;
    levels.setTimes (0.0f, 0.0f, 300.0f);
    levels.setHoldMode (c.holdMode);
    levels.push (c.level, c.level, 1000.0);
    EXPECT_EQ (levels.readoutTextColour(), c.text);
    EXPECT_EQ (levels.readoutOutlineColour(), c.outline);

    auto m = makeMeter();
    setInstantBallistics (*m);
    m->setHoldMode (c.holdMode);
    m->pushLevels (c.level, c.level);

    // The outline's left edge, mid-height, over the read-out fill.
    const auto img = render (*m);
    EXPECT_TRUE (pixelIs (img, 2, 188, over (KitColours::meterBackground, c.outline)));
}

INSTANTIATE_TEST_SUITE_P (Painting, MeterReadout, ::testing::Values (
    ReadoutCase { false, -99.0f, KitColours::meterLabel, juce::Colour (0xff2a2a2a) },
    ReadoutCase { false, -7.84f, juce::Colour (0xffe0e0e0), juce::Colour (0xff3a3a3a) },
    ReadoutCase { false, 0.0f, KitColours::clipRed, juce::Colour (0xff3a3a3a) },
    ReadoutCase { true, -99.0f, KitColours::accent, KitColours::accent.withAlpha ((juce::uint8) 0x99) },
    ReadoutCase { true, -10.0f, KitColours::accent, KitColours::accent.withAlpha ((juce::uint8) 0x99) },
    ReadoutCase { true, 1.0f, KitColours::clipRed, KitColours::accent.withAlpha ((juce::uint8) 0x99) }));

TEST (MeterPainting, ReadoutShowsInkOnlyWithText)
{
    auto m = makeMeter();
    const auto img = render (*m);
    bool ink = false;
    for (int y = 181; y < 196; ++y)
        for (int x = 5; x < 35; ++x)
            ink = ink || img.getPixelAt (x, y) != KitColours::meterBackground;
    EXPECT_TRUE (ink);       // "-inf"
}

//==============================================================================
class MeterScale : public ::testing::TestWithParam<int> {};

TEST_P (MeterScale, TickMarksAtTheSixLevelsOnly)
{
    // Ticks are 3 x 0.8 px at the level's y: right of the bar (x 19..21) or at the right end of
    // a left scale (x 17..19). Column 20 / 18 carries ticks and nothing else.
    const int position = GetParam();
    auto m = makeMeter();
    m->setScalePosition (position);
    const auto img = render (*m);
    const int column = position == 1 ? 20 : 18;

    std::set<int> expectedRows;
    for (float ty : { 25.0f, 42.625f, 60.25f, 77.875f, 95.5f, 130.75f })    // 0, -6, -12, -18, -24, -36 dB
        for (int y = (int) std::floor (ty); (float) y < ty + 0.8f; ++y)
            expectedRows.insert (y);

    std::set<int> inked;
    for (int y = 0; y < 200; ++y)
        if (img.getPixelAt (column, y) != juce::Colours::black)
            inked.insert (y);

    EXPECT_EQ (inked, expectedRows);

    // Numbers beside the ticks.
    bool text = false;
    const int x0 = position == 1 ? 23 : 0, x1 = position == 1 ? 40 : 16;
    for (int y = 20; y < 30; ++y)
        for (int x = x0; x < x1; ++x)
            text = text || img.getPixelAt (x, y) != juce::Colours::black;
    EXPECT_TRUE (text);
}

INSTANTIATE_TEST_SUITE_P (Painting, MeterScale, ::testing::Values (0, 1));

TEST (MeterPainting, CaptionOnlyWhenSet)
{
    auto m = makeMeter();
    auto inkInCaption = [&]
    {
        const auto img = render (*m);
        for (int y = 0; y < 14; ++y)
            for (int x = 2; x < 38; ++x)
                if (img.getPixelAt (x, y) != juce::Colours::black)
                    return true;
        return false;
    };

    EXPECT_FALSE (inkInCaption());
    m->setLabel ("L");
    EXPECT_TRUE (inkInCaption());
}
