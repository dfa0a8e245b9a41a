// The meter's level model: clamping, ballistics, decay, peak hold and its gestures.
#include "MeterTestUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace MeterTest;

namespace
{
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();

    const juce::ModifierKeys shift { juce::ModifierKeys::shiftModifier | juce::ModifierKeys::leftButtonModifier };
    const juce::ModifierKeys plainClick { juce::ModifierKeys::leftButtonModifier };

    // A meter whose hold clock the test moves by hand.
    struct ClockedMeter
    {
        double nowMs = 1000.0;
        std::unique_ptr<KestrovanMeter> meter = makeMeter();

        ClockedMeter()  { meter->setClock ([this] { return nowMs; }); }

        void tickAt (double ms)  { nowMs = ms; meter->timerCallback(); }
    };

    void clickReadout (KestrovanMeter& m)
    {
        m.mouseDown (mouseEvent (m, m.getReadoutArea().getCentre(), plainClick));
    }

    void layOut (KestrovanMeter& m)
    {
        render (m);
        ASSERT_TRUE (m.isLayoutValid());
    }
}

//==============================================================================
struct ClampCase { float input, stored; };
void PrintTo (const ClampCase& c, std::ostream* os) { *os << c.input << " dB"; }

class MeterClamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P (MeterClamp, InputIsClampedBeforeSmoothingAndHold)
{
    const auto c = GetParam();
    auto m = makeMeter();
    setInstantBallistics (*m);

    m->pushLevels (c.input, c.input);

    EXPECT_FLOAT_EQ (m->getPeakDb(), c.stored);
    EXPECT_FLOAT_EQ (m->getHoldDb(), c.stored);
    EXPECT_FLOAT_EQ (m->getRmsDb(), -99.0f + (c.stored + 99.0f) * m->getRmsRiseCoeff());
}

INSTANTIATE_TEST_SUITE_P (Levels, MeterClamp, ::testing::Values (
    ClampCase { -99.5f, -99.0f },
    ClampCase { -99.0f, -99.0f },
    ClampCase { -98.7f, -98.0f },
    ClampCase { -98.0f, -98.0f },
    ClampCase { -20.0f, -20.0f },
    ClampCase {   3.0f,   3.0f },
    ClampCase {   6.0f,   3.0f },
    ClampCase {    infinity,   3.0f },
    ClampCase {   -infinity, -99.0f },
    ClampCase {    notANumber, -99.0f }));

TEST (MeterLevels, NotANumberNeverReachesTheBallisticsOrTheReadout)
{
    auto m = makeMeter();
    m->pushLevels (-10.0f, -10.0f);
    m->pushLevels (notANumber, notANumber);
    m->timerCallback();

    EXPECT_TRUE (std::isfinite (m->getPeakDb()));
    EXPECT_TRUE (std::isfinite (m->getRmsDb()));
    EXPECT_LT (m->getPeakDb(), -10.0f);      // released towards the floor
    EXPECT_FLOAT_EQ (m->getHoldDb(), -10.0f);
    EXPECT_EQ (KestrovanMeter::readoutTextFor (m->getHoldDb()), "-10.0");

    // Only not-a-number levels from the start: everything stays at the floor.
    auto fresh = makeMeter();
    for (int i = 0; i < 5; ++i)
        fresh->pushLevels (notANumber, notANumber);
    EXPECT_FLOAT_EQ (fresh->getPeakDb(), -99.0f);
    EXPECT_FLOAT_EQ (fresh->getRmsDb(), -99.0f);
    EXPECT_FLOAT_EQ (fresh->getHoldDb(), -99.0f);
}

//==============================================================================
struct CoeffCase { float ms; double expected; };
void PrintTo (const CoeffCase& c, std::ostream* os) { *os << c.ms << " ms"; }

class MeterCoefficient : public ::testing::TestWithParam<CoeffCase> {};

TEST_P (MeterCoefficient, OnePoleStepAtSixtyUpdatesPerSecond)
{
    EXPECT_NEAR (KestrovanMeter::coefficientForMs (GetParam().ms), GetParam().expected, 1e-6);
}

// 1 - exp(-1 / (t * 0.06)) worked out by hand.
INSTANTIATE_TEST_SUITE_P (Ballistics, MeterCoefficient, ::testing::Values (
    CoeffCase { -5.0f, 1.0 },
    CoeffCase { 0.0f, 1.0 },
    CoeffCase { 1.0f, 0.99999994 },
    CoeffCase { 50.0f, 0.28346869 },
    CoeffCase { 200.0f, 0.07995558 },
    CoeffCase { 300.0f, 0.05404053 },
    CoeffCase { 1000.0f, 0.01652855 }));

TEST (MeterSettings, InitialCoefficientsAndSetters)
{
    auto m = makeMeter();
    const auto c = KestrovanMeter::coefficientForMs;

    EXPECT_FLOAT_EQ (m->getAttackCoeff(), c (1.0f));
    EXPECT_FLOAT_EQ (m->getReleaseCoeff(), c (200.0f));
    EXPECT_FLOAT_EQ (m->getRmsRiseCoeff(), c (50.0f));
    EXPECT_FLOAT_EQ (m->getRmsFallCoeff(), c (300.0f));

    struct Report { float a, r, w, b; };
    std::vector<Report> reports;
    m->onSettingsChanged = [&] (float a, float r, float w, float b) { reports.push_back ({ a, r, w, b }); };

    m->setAttackMs (5.0f);
    EXPECT_FLOAT_EQ (m->getAttackCoeff(), c (5.0f));
    m->setReleaseMs (500.0f);
    EXPECT_FLOAT_EQ (m->getReleaseCoeff(), c (500.0f));

    m->setRmsWindowMs (300.0f);      // the rise follows the window from now on
    EXPECT_FLOAT_EQ (m->getRmsRiseCoeff(), c (50.1f));
    EXPECT_FLOAT_EQ (m->getRmsFallCoeff(), c (300.0f));

    m->setRmsWindowMs (10.0f);
    EXPECT_FLOAT_EQ (m->getRmsWindowMs(), 50.0f);
    m->setRmsWindowMs (5000.0f);
    EXPECT_FLOAT_EQ (m->getRmsWindowMs(), 1000.0f);
    EXPECT_FLOAT_EQ (m->getRmsFallCoeff(), c (1000.0f));

    m->setBrightness (40.0f);

    ASSERT_EQ (reports.size(), 6u);
    EXPECT_FLOAT_EQ (reports[0].a, 5.0f);
    EXPECT_FLOAT_EQ (reports[0].r, 200.0f);
    EXPECT_FLOAT_EQ (reports[1].r, 500.0f);
    EXPECT_FLOAT_EQ (reports[3].w, 50.0f);
    const auto& last = reports.back();
    EXPECT_FLOAT_EQ (last.a, 5.0f);
    EXPECT_FLOAT_EQ (last.r, 500.0f);
    EXPECT_FLOAT_EQ (last.w, 1000.0f);
    EXPECT_FLOAT_EQ (last.b, 40.0f);
}

struct ApplyCase { float attack, release, window, bright; float expWindow, expBright; };
void PrintTo (const ApplyCase& c, std::ostream* os) { *os << c.attack << "/" << c.release << "/" << c.window << "/" << c.bright; }

class MeterApplySettings : public ::testing::TestWithParam<ApplyCase> {};

TEST_P (MeterApplySettings, SetsAllFourWithoutReporting)
{
    const auto p = GetParam();
    const auto c = KestrovanMeter::coefficientForMs;
    auto m = makeMeter();
    int reports = 0;
    m->onSettingsChanged = [&] (float, float, float, float) { ++reports; };

    m->applySettings (p.attack, p.release, p.window, p.bright);

    EXPECT_EQ (reports, 0);
    EXPECT_FLOAT_EQ (m->getAttackMs(), p.attack);
    EXPECT_FLOAT_EQ (m->getReleaseMs(), p.release);
    EXPECT_FLOAT_EQ (m->getRmsWindowMs(), p.expWindow);
    EXPECT_FLOAT_EQ (m->getBrightness(), p.expBright);
    EXPECT_FLOAT_EQ (m->getAttackCoeff(), c (p.attack));
    EXPECT_FLOAT_EQ (m->getReleaseCoeff(), c (p.release));
    EXPECT_FLOAT_EQ (m->getRmsRiseCoeff(), c (0.167f * p.expWindow));
    EXPECT_FLOAT_EQ (m->getRmsFallCoeff(), c (p.expWindow));
}

INSTANTIATE_TEST_SUITE_P (Ballistics, MeterApplySettings, ::testing::Values (
    ApplyCase { 1.0f, 200.0f, 300.0f, 84.0f, 300.0f, 84.0f },
    ApplyCase { 0.0f, 3000.0f, 20.0f, 0.0f, 50.0f, 1.0f },         // attack and release unclamped
    ApplyCase { 80.0f, 10.0f, 4000.0f, 150.0f, 1000.0f, 100.0f }));

TEST (MeterBallistics, StepFromFloorToZero)
{
    auto m = makeMeter();
    m->pushLevels (0.0f, 0.0f);

    EXPECT_NEAR (m->getPeakDb(), 0.0f, 1e-4);
    EXPECT_NEAR (m->getRmsDb(), -99.0 + 99.0 * 0.28346869, 1e-3);     // c(50) per push

    m->pushLevels (0.0f, 0.0f);
    const double first = -99.0 + 99.0 * 0.28346869;
    EXPECT_NEAR (m->getRmsDb(), first - first * 0.28346869, 1e-3);

    // Falling uses the release and RMS-fall coefficients.
    const auto peak = m->getPeakDb(), rms = m->getRmsDb();
    m->pushLevels (-60.0f, -60.0f);
    EXPECT_NEAR (m->getPeakDb(), peak + (-60.0 - peak) * 0.07995558, 1e-3);
    EXPECT_NEAR (m->getRmsDb(), rms + (-60.0 - rms) * 0.05404053, 1e-3);
}

TEST (MeterBallistics, DecayWithoutPushesSnapsToTheFloor)
{
    auto m = makeMeter();
    setInstantBallistics (*m);
    m->applySettings (0.0f, 200.0f, 300.0f, 84.0f);
    m->pushLevels (0.0f, -99.0f);
    ASSERT_FLOAT_EQ (m->getPeakDb(), 0.0f);

    m->timerCallback();     // consumes the push: no decay on this tick
    EXPECT_FLOAT_EQ (m->getPeakDb(), 0.0f);

    // Each tick closes 5 % of a release step towards -99: -99 + 99 (1 - k)^n.
    const double k = 0.07995558 * 0.05;
    for (int n = 1; n <= 100; ++n)
        m->timerCallback();
    EXPECT_NEAR (m->getPeakDb(), -99.0 + 99.0 * std::pow (1.0 - k, 100), 0.01);

    // Below -98.5 dB it snaps to the floor: 99 (1 - k)^n < 0.5 first at n = 1321.
    int snapTick = 100;
    while (m->getPeakDb() > -99.0f && snapTick < 5000)
    {
        const auto before = m->getPeakDb();
        m->timerCallback();
        ++snapTick;
        if (m->getPeakDb() == -99.0f)
            EXPECT_GE (before, -98.5f);
    }
    EXPECT_NEAR (snapTick, 1321, 2);
    EXPECT_EQ (m->getPeakDb(), -99.0f);

    // An invisible meter does not decay.
    auto hidden = makeMeter();
    hidden->pushLevels (0.0f, 0.0f);
    hidden->setVisible (false);
    const auto held = hidden->getPeakDb();
    for (int i = 0; i < 10; ++i)
        hidden->timerCallback();
    EXPECT_EQ (hidden->getPeakDb(), held);
}

//==============================================================================
TEST (MeterHold, ReleasesThreeSecondsAfterTheLastMaximumThenFadesInThirtyTicks)
{
    ClockedMeter t;
    auto& m = *t.meter;
    m.pushLevels (-10.0f, -20.0f);            // at 1000 ms
    t.tickAt (1016.0);

    // The same level again does not renew the hold.
    for (double ms = 1032.0; ms < 3999.0; ms += 16.0)
    {
        m.pushLevels (-10.0f, -20.0f);
        t.tickAt (ms);
    }

    t.tickAt (3999.0);
    EXPECT_FALSE (m.isHoldReleased());
    EXPECT_FLOAT_EQ (m.getHoldAlpha(), 1.0f);
    EXPECT_FLOAT_EQ (m.getHoldDb(), -10.0f);

    t.tickAt (4000.0);
    EXPECT_TRUE (m.isHoldReleased());
    EXPECT_NEAR (m.getHoldAlpha(), 29.0f / 30.0f, 1e-6);

    for (int i = 2; i <= 29; ++i)
        t.tickAt (4000.0 + 16.0 * i);
    EXPECT_GT (m.getHoldAlpha(), 0.0f);
    EXPECT_FLOAT_EQ (m.getHoldDb(), -10.0f);

    t.tickAt (4000.0 + 16.0 * 30);
    EXPECT_EQ (m.getHoldAlpha(), 0.0f);
    EXPECT_EQ (m.getHoldDb(), -99.0f);
    EXPECT_FALSE (m.isHoldReleased());

    // The next push starts a new hold.
    m.pushLevels (-30.0f, -40.0f);
    EXPECT_FLOAT_EQ (m.getHoldDb(), -30.0f);
    EXPECT_FLOAT_EQ (m.getHoldAlpha(), 1.0f);
}

TEST (MeterHold, ANewMaximumEveryTickKeepsTheLineUp)
{
    ClockedMeter t;
    auto& m = *t.meter;
    float level = -60.0f;

    for (int i = 0; i < 600; ++i)      // 9.6 s
    {
        m.pushLevels (level, level);
        level += 0.05f;
        t.tickAt (1000.0 + 16.0 * i);
        ASSERT_FALSE (m.isHoldReleased()) << "tick " << i;
    }

    EXPECT_FLOAT_EQ (m.getHoldAlpha(), 1.0f);
}

TEST (MeterHold, HoldModeNeverReleasesAndOnlyRises)
{
    ClockedMeter t;
    auto& m = *t.meter;
    m.setHoldMode (true);
    m.pushLevels (-10.0f, -10.0f);
    m.pushLevels (-20.0f, -20.0f);

    for (int i = 0; i < 20; ++i)
        t.tickAt (1000.0 + 1000.0 * i);

    EXPECT_FLOAT_EQ (m.getHoldDb(), -10.0f);
    EXPECT_FLOAT_EQ (m.getHoldAlpha(), 1.0f);

    m.pushLevels (-5.0f, -5.0f);
    EXPECT_FLOAT_EQ (m.getHoldDb(), -5.0f);
}

TEST (MeterHold, ShiftClickTogglesHoldModeAndReports)
{
    ClockedMeter t;
    auto& m = *t.meter;
    std::vector<bool> reports;
    m.onHoldChanged = [&] (bool on) { reports.push_back (on); };

    m.pushLevels (-12.0f, -20.0f);
    m.pushLevels (-40.0f, -50.0f);            // the smoothed peak is now between -40 and -12
    const auto smoothed = m.getPeakDb();

    m.mouseDown (mouseEvent (m, { 20.0f, 100.0f }, shift));
    EXPECT_TRUE (m.isHoldMode());
    EXPECT_FLOAT_EQ (m.getHoldDb(), smoothed);
    EXPECT_FLOAT_EQ (m.getHoldAlpha(), 1.0f);

    // Leaving hold mode by shift+click restarts the 3 s timeout from that moment.
    t.nowMs = 50000.0;
    m.mouseDown (mouseEvent (m, { 20.0f, 100.0f }, shift));
    EXPECT_FALSE (m.isHoldMode());
    EXPECT_FLOAT_EQ (m.getHoldDb(), smoothed);

    t.tickAt (52999.0);
    EXPECT_FALSE (m.isHoldReleased());
    t.tickAt (53000.0);
    EXPECT_TRUE (m.isHoldReleased());

    EXPECT_EQ (reports, (std::vector<bool> { true, false }));

    // setHoldMode does not report.
    m.setHoldMode (true);
    EXPECT_EQ (reports.size(), 2u);

    // Without a callback the toggle still takes effect.
    m.onHoldChanged = nullptr;
    m.mouseDown (mouseEvent (m, { 20.0f, 100.0f }, shift));
    EXPECT_FALSE (m.isHoldMode());
}

TEST (MeterHold, ShiftClickAtTheFloorHoldsMinusInfinityInTheAccentColour)
{
    auto m = makeMeter();
    layOut (*m);
    m->mouseDown (mouseEvent (*m, { 20.0f, 100.0f }, shift));

    EXPECT_TRUE (m->isHoldMode());
    EXPECT_EQ (m->getHoldDb(), -99.0f);
    EXPECT_EQ (KestrovanMeter::readoutTextFor (m->getHoldDb()), "-inf");
    EXPECT_EQ (m->getReadoutTextColour(), juce::Colour (0xffdaa520));

    m->pushLevels (-30.0f, -30.0f);
    EXPECT_FLOAT_EQ (m->getHoldDb(), -30.0f);
}

TEST (MeterHold, SwitchingHoldModeOffClearsTheHeldValue)
{
    ClockedMeter t;
    auto& m = *t.meter;
    m.setHoldMode (true);
    m.pushLevels (-10.0f, -10.0f);

    m.setHoldMode (false);
    EXPECT_EQ (m.getHoldAlpha(), 0.0f);
    EXPECT_EQ (m.getHoldDb(), -99.0f);
    EXPECT_EQ (KestrovanMeter::readoutTextFor (m.getHoldDb()), "-inf");

    // Lower levels show a hold line again, and it releases normally.
    m.pushLevels (-30.0f, -30.0f);
    EXPECT_FLOAT_EQ (m.getHoldDb(), -30.0f);
    EXPECT_FLOAT_EQ (m.getHoldAlpha(), 1.0f);

    for (int i = 1; i <= 40; ++i)
        t.tickAt (1000.0 + 3000.0 + 16.0 * i);
    EXPECT_EQ (m.getHoldDb(), -99.0f);
}

//==============================================================================
struct ReadoutClick { float x, y; bool clears; };
void PrintTo (const ReadoutClick& c, std::ostream* os) { *os << "(" << c.x << ", " << c.y << ")"; }

class MeterReadoutClick : public ::testing::TestWithParam<ReadoutClick> {};

TEST_P (MeterReadoutClick, ClearsTheHoldOnlyInsideTheReadout)
{
    // Read-out of a 40 x 200 meter: (2, 179, 36, 19), left and top edges inclusive.
    const auto c = GetParam();
    auto m = makeMeter();
    layOut (*m);
    m->pushLevels (-10.0f, -10.0f);

    m->mouseDown (mouseEvent (*m, { c.x, c.y }, plainClick));

    EXPECT_EQ (m->getHoldDb(), c.clears ? -99.0f : -10.0f);
    EXPECT_EQ (m->getHoldAlpha(), c.clears ? 0.0f : 1.0f);
    EXPECT_FALSE (m->isHoldMode());
}

INSTANTIATE_TEST_SUITE_P (Gestures, MeterReadoutClick, ::testing::Values (
    ReadoutClick { 2.0f, 179.0f, true },
    ReadoutClick { 37.9f, 197.9f, true },
    ReadoutClick { 20.0f, 188.0f, true },
    ReadoutClick { 38.0f, 188.0f, false },
    ReadoutClick { 20.0f, 198.0f, false },
    ReadoutClick { 1.9f, 188.0f, false },
    ReadoutClick { 20.0f, 178.9f, false },
    ReadoutClick { 20.0f, 100.0f, false }));

TEST (MeterHold, ReadoutClickInHoldModeClearsAndTheNextMaximumShowsTheLineAgain)
{
    auto m = makeMeter();
    layOut (*m);
    m->setHoldMode (true);
    m->pushLevels (-10.0f, -10.0f);

    clickReadout (*m);
    EXPECT_TRUE (m->isHoldMode());
    EXPECT_EQ (m->getHoldDb(), -99.0f);
    EXPECT_EQ (m->getHoldAlpha(), 0.0f);

    m->pushLevels (-20.0f, -20.0f);
    EXPECT_FLOAT_EQ (m->getHoldDb(), -20.0f);
    EXPECT_FLOAT_EQ (m->getHoldAlpha(), 1.0f);

    // The line is on screen: the hold row differs from a meter without hold.
    const auto withLine = render (*m);
    const int y = (int) m->dbToY (-20.0f);
    clickReadout (*m);
    const auto without = render (*m);
    EXPECT_NE (withLine.getPixelAt (20, y), without.getPixelAt (20, y));
}

TEST (MeterGestures, AltRightClickTogglesTheSettingsPanelAndNothingElse)
{
    auto m = makeMeter();
    layOut (*m);
    m->pushLevels (-10.0f, -10.0f);
    const juce::ModifierKeys altRight { juce::ModifierKeys::altModifier | juce::ModifierKeys::shiftModifier
                                        | juce::ModifierKeys::rightButtonModifier };

    m->mouseDown (mouseEvent (*m, m->getReadoutArea().getCentre(), altRight));
    ASSERT_NE (m->getSettingsPanel(), nullptr);
    EXPECT_FALSE (m->isHoldMode());
    EXPECT_FLOAT_EQ (m->getHoldDb(), -10.0f);

    m->mouseDown (mouseEvent (*m, m->getReadoutArea().getCentre(), altRight));
    EXPECT_EQ (m->getSettingsPanel(), nullptr);
    EXPECT_FLOAT_EQ (m->getHoldDb(), -10.0f);
}

TEST (MeterText, ReadoutTexts)
{
    const std::pair<float, const char*> cases[] = {
        { -99.0f, "-inf" }, { -98.95f, "-inf" }, { -98.94f, "-98.9" }, { -7.84f, "-7.8" },
        { -0.5f, "-0.5" }, { 0.0f, "+0.0" }, { 0.04f, "+0.0" }, { 3.0f, "+3.0" },
    };

    for (const auto& [db, text] : cases)
        EXPECT_EQ (KestrovanMeter::readoutTextFor (db), juce::String (text)) << db;
}

TEST (MeterText, LabelScaleAndTooltip)
{
    auto m = makeMeter();
    EXPECT_EQ (m->getScalePosition(), 2);
    EXPECT_TRUE (m->getTooltip().isEmpty());
    m->setTooltip ("Output level");
    m->setLabel ("L");
    EXPECT_EQ (m->getTooltip(), "Output level");
    EXPECT_EQ (m->getLabel(), "L");

    layOut (*m);
    m->setScalePosition (0);
    EXPECT_FALSE (m->isLayoutValid());
}
