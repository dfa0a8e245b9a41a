// The meter's levels: clamping, ballistics, decay, peak hold and its gestures. The numbers are
// checked on the level model with the time given by hand; the meter's own wiring of pushes,
// ticks, its clock and its gestures on the meter.
#include "MeterTestUtils.h"
#include "shared/widgets/KitColours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace MeterTest;

namespace
{
    // Clamp cases and the not-a-number test push this to check that a not-a-number level is stored
    // as the -99 dB floor.
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();

    // The left button flag makes this a shift-click, which the meter's mouseDown treats as the
    // hold-mode toggle in the hold tests below.
    const juce::ModifierKeys shift { juce::ModifierKeys::shiftModifier | juce::ModifierKeys::leftButtonModifier };
    // A left click with no modifier; in the read-out tests it clears the hold only inside the
    // read-out and never turns on hold mode.
    const juce::ModifierKeys plainClick { juce::ModifierKeys::leftButtonModifier };

    // Levels whose clock the test moves by hand, one 16 ms tick at a time.
    struct ClockedLevels
    {
        // The clock starts at 1000 ms, so a maximum pushed before any tick releases its hold at
        // 4000 ms, three seconds later.
        double nowMs = 1000.0;
        MeterLevels levels;

        // Pushes are stamped with the current clock and do not move it, so several pushes in a row
        // share one time.
        void push (float peak, float rms)  { levels.push (peak, rms, nowMs); }
        // The clock is set before the tick, so the levels judge the hold timeout at `ms`; the
        // tick's result is returned and is expected true while the peak decays or the hold fades.
        bool tickAt (double ms)            { nowMs = ms; return levels.tick (nowMs); }
    };

    // A meter whose hold clock the test moves by hand.
    struct ClockedMeter
    {
        double nowMs = 1000.0;
        std::unique_ptr<KestrovanMeter> meter = makeMeter();

        // The clock lambda captures this object, so the meter reads nowMs afresh on each call and
        // the test can move time by assigning it.
        ClockedMeter()  { MeterTestAccess::setClock (*meter, [this] { return nowMs; }); }

        // Sets the clock first, then drives one timer tick of the meter.
        void tickAt (double ms)  { nowMs = ms; MeterTestAccess::tick (*meter); }
    };

    // Attack and release of 0 ms give a coefficient of 1, so the peak jumps straight to each
    // pushed level. The RMS still rises with c(0.167 × 300) = c(50.1) and so does not jump.
    void instant (MeterLevels& levels)
    {
        levels.setTimes (0.0f, 0.0f, 300.0f);
    }
}

//==============================================================================
struct ClampCase { float input, stored; };
// gtest prints each case by its input level, so a failing case names the level that broke.
void PrintTo (const ClampCase& c, std::ostream* os) { *os << c.input << " dB"; }

class MeterClamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P (MeterClamp, InputIsClampedBeforeSmoothingAndHold)
{
    const auto c = GetParam();
    // The static clamp must agree with the stored value from a real push, so nothing outside the
    // range reaches smoothing or the hold.
    EXPECT_FLOAT_EQ (MeterLevels::clampLevel (c.input), c.stored);

    MeterLevels levels;
    instant (levels);
    // A single push from the -99 dB floor at 1000 ms.
    levels.push (c.input, c.input, 1000.0);

    EXPECT_FLOAT_EQ (levels.getPeakDb(), c.stored);
    EXPECT_FLOAT_EQ (levels.getHoldDb(), c.stored);
    // The RMS moves one rise step from the floor. For a stored -20: k = c(50.1) ≈ 0.28297, so -99
    // + 79 × 0.28297 ≈ -76.65.
    EXPECT_FLOAT_EQ (levels.getRmsDb(), -99.0f + (c.stored + 99.0f) * levels.getRmsRiseCoeff());
}

// Levels end at +3 dB at the top and at -99 dB at the floor. -99.5 and -99 stay at the floor,
// while -98.7 is lifted to -98. Positive infinity goes to the top, negative infinity and NaN to
// the floor.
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
    MeterLevels levels;
    levels.push (-10.0f, -10.0f, 1000.0);
    // NaN at 1016 ms counts as the floor. It pulls the peak down by a release step but is below
    // the -10 hold, so it does not renew that hold.
    levels.push (notANumber, notANumber, 1016.0);
    // A tick at the same time as the push; the assertions only need the values to be finite and
    // falling.
    levels.tick (1016.0);

    EXPECT_TRUE (std::isfinite (levels.getPeakDb()));
    EXPECT_TRUE (std::isfinite (levels.getRmsDb()));
    EXPECT_LT (levels.getPeakDb(), -10.0f);      // released towards the floor
    // The hold keeps the last real maximum, and the read-out shows it with one decimal.
    EXPECT_FLOAT_EQ (levels.getHoldDb(), -10.0f);
    EXPECT_EQ (MeterLevels::readoutTextFor (levels.getHoldDb()), "-10.0");

    // Only not-a-number levels from the start: everything stays at the floor.
    MeterLevels fresh;
    // With default ballistics and every push at the floor, no step ever leaves -99.
    for (int i = 0; i < 5; ++i)
        fresh.push (notANumber, notANumber, 1000.0);
    EXPECT_FLOAT_EQ (fresh.getPeakDb(), -99.0f);
    EXPECT_FLOAT_EQ (fresh.getRmsDb(), -99.0f);
    EXPECT_FLOAT_EQ (fresh.getHoldDb(), -99.0f);

    // The meter takes its levels through the clamp too: NaN pushed on its own shows nothing.
    auto m = makeMeter();
    // Rendered before any push as the reference for an empty meter.
    const auto empty = render (*m);
    for (int i = 0; i < 5; ++i)
        m->pushLevels (notANumber, notANumber);
    const auto after = render (*m);
    // Every third row of the middle column must match the empty meter, so a NaN push lights
    // nothing.
    for (int y = 0; y < 200; y += 3)
        ASSERT_EQ (after.getPixelAt (20, y), empty.getPixelAt (20, y)) << y;
}

//==============================================================================
struct CoeffCase { float ms; double expected; };
void PrintTo (const CoeffCase& c, std::ostream* os) { *os << c.ms << " ms"; }

class MeterCoefficient : public ::testing::TestWithParam<CoeffCase> {};

TEST_P (MeterCoefficient, OnePoleStepAtSixtyUpdatesPerSecond)
{
    // 1e-6 absolute tolerance against the hand-worked values. Zero and negative times both give 1,
    // an instant step.
    EXPECT_NEAR (MeterLevels::coefficientForMs (GetParam().ms), GetParam().expected, 1e-6);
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
    const auto c = MeterLevels::coefficientForMs;
    MeterLevels levels;

    // Defaults: attack 1 ms, release 200 ms, RMS rise 50 ms, RMS fall 300 ms.
    EXPECT_FLOAT_EQ (levels.getAttackCoeff(), c (1.0f));
    EXPECT_FLOAT_EQ (levels.getReleaseCoeff(), c (200.0f));
    EXPECT_FLOAT_EQ (levels.getRmsRiseCoeff(), c (50.0f));
    EXPECT_FLOAT_EQ (levels.getRmsFallCoeff(), c (300.0f));

    levels.setAttackMs (5.0f);
    EXPECT_FLOAT_EQ (levels.getAttackCoeff(), c (5.0f));
    levels.setReleaseMs (500.0f);
    EXPECT_FLOAT_EQ (levels.getReleaseCoeff(), c (500.0f));

    // Setting the window makes the rise 0.167 × window, so 300 gives c(50.1) rather than the
    // default c(50); the fall takes the window itself.
    levels.setRmsWindowMs (300.0f);      // the rise follows the window from now on
    EXPECT_FLOAT_EQ (levels.getRmsRiseCoeff(), c (50.1f));
    EXPECT_FLOAT_EQ (levels.getRmsFallCoeff(), c (300.0f));

    // The window is clamped to 50–1000 ms (10 becomes 50, 5000 becomes 1000), and the fall
    // coefficient follows the clamped value.
    levels.setRmsWindowMs (10.0f);
    EXPECT_FLOAT_EQ (levels.getRmsWindowMs(), 50.0f);
    levels.setRmsWindowMs (5000.0f);
    EXPECT_FLOAT_EQ (levels.getRmsWindowMs(), 1000.0f);
    EXPECT_FLOAT_EQ (levels.getRmsFallCoeff(), c (1000.0f));

    // The meter's setters report all four settings each time.
    auto m = makeMeter();
    struct Report { float a, r, w, b; };
    std::vector<Report> reports;
    // Each setter reports attack, release, window and brightness, in that order.
    m->onSettingsChanged = [&] (float a, float r, float w, float b) { reports.push_back ({ a, r, w, b }); };

    m->setAttackMs (5.0f);
    m->setReleaseMs (500.0f);
    m->setRmsWindowMs (300.0f);
    m->setRmsWindowMs (10.0f);
    m->setRmsWindowMs (5000.0f);
    m->setBrightness (40.0f);

    // Six setters give six reports, including the windows that were clamped.
    ASSERT_EQ (reports.size(), 6u);
    EXPECT_FLOAT_EQ (reports[0].a, 5.0f);
    EXPECT_FLOAT_EQ (reports[0].r, 200.0f);
    EXPECT_FLOAT_EQ (reports[0].w, 300.0f);
    // 84 is the brightness a new meter reports before setBrightness is called.
    EXPECT_FLOAT_EQ (reports[0].b, 84.0f);
    EXPECT_FLOAT_EQ (reports[1].r, 500.0f);
    // The fourth report comes from setRmsWindowMs (10) and already carries the clamped 50.
    EXPECT_FLOAT_EQ (reports[3].w, 50.0f);
    const auto& last = reports.back();
    EXPECT_FLOAT_EQ (last.a, 5.0f);
    EXPECT_FLOAT_EQ (last.r, 500.0f);
    EXPECT_FLOAT_EQ (last.w, 1000.0f);
    EXPECT_FLOAT_EQ (last.b, 40.0f);
}

// expWindow and expBright are the values expected after clamping; attack and release are expected
// back unchanged.
struct ApplyCase { float attack, release, window, bright; float expWindow, expBright; };
void PrintTo (const ApplyCase& c, std::ostream* os) { *os << c.attack << "/" << c.release << "/" << c.window << "/" << c.bright; }

class MeterApplySettings : public ::testing::TestWithParam<ApplyCase> {};

TEST_P (MeterApplySettings, SetsAllFourWithoutReporting)
{
    const auto p = GetParam();
    const auto c = MeterLevels::coefficientForMs;

    MeterLevels levels;
    // setTimes clamps only the window. Attack and release keep even 0 or 3000 ms, and the
    // coefficients come from the kept values.
    levels.setTimes (p.attack, p.release, p.window);
    EXPECT_FLOAT_EQ (levels.getAttackMs(), p.attack);
    EXPECT_FLOAT_EQ (levels.getReleaseMs(), p.release);
    EXPECT_FLOAT_EQ (levels.getRmsWindowMs(), p.expWindow);
    EXPECT_FLOAT_EQ (levels.getAttackCoeff(), c (p.attack));
    EXPECT_FLOAT_EQ (levels.getReleaseCoeff(), c (p.release));
    // For a window of 300 the rise is c(50.1), as in the setter test.
    EXPECT_FLOAT_EQ (levels.getRmsRiseCoeff(), c (0.167f * p.expWindow));
    EXPECT_FLOAT_EQ (levels.getRmsFallCoeff(), c (p.expWindow));

    // The meter takes all four without a report; the next setter's report shows them.
    auto m = makeMeter();
    std::vector<std::vector<float>> reports;
    m->onSettingsChanged = [&] (float a, float r, float w, float b) { reports.push_back ({ a, r, w, b }); };

    // applySettings changes all four values without calling onSettingsChanged.
    m->applySettings (p.attack, p.release, p.window, p.bright);
    EXPECT_TRUE (reports.empty());

    // Setting the same attack again still reports, so this one call shows what applySettings
    // stored.
    m->setAttackMs (p.attack);
    ASSERT_EQ (reports.size(), 1u);
    // Brightness is clamped to 1–100: 0 gives 1 and 150 gives 100, alongside the clamped window.
    EXPECT_EQ (reports[0], (std::vector<float> { p.attack, p.release, p.expWindow, p.expBright }));
}

// Cases: the defaults, values below every range, and values above every range.
INSTANTIATE_TEST_SUITE_P (Ballistics, MeterApplySettings, ::testing::Values (
    ApplyCase { 1.0f, 200.0f, 300.0f, 84.0f, 300.0f, 84.0f },
    ApplyCase { 0.0f, 3000.0f, 20.0f, 0.0f, 50.0f, 1.0f },         // attack and release unclamped
    ApplyCase { 80.0f, 10.0f, 4000.0f, 150.0f, 1000.0f, 100.0f }));

TEST (MeterBallistics, StepFromFloorToZero)
{
    MeterLevels levels;
    // The default 1 ms attack has a coefficient of about 1 − 6e-8, so one push lands the peak at 0
    // within 1e-4.
    levels.push (0.0f, 0.0f, 1000.0);

    EXPECT_NEAR (levels.getPeakDb(), 0.0f, 1e-4);
    // First step: -99 + 99 × 0.28347 ≈ -70.94.
    EXPECT_NEAR (levels.getRmsDb(), -99.0 + 99.0 * 0.28346869, 1e-3);     // c(50) per push

    // Second step: -70.94 + 70.94 × 0.28347 ≈ -50.83. `first - first * k` is the same one-pole
    // step towards 0.
    levels.push (0.0f, 0.0f, 1016.0);
    const double first = -99.0 + 99.0 * 0.28346869;
    EXPECT_NEAR (levels.getRmsDb(), first - first * 0.28346869, 1e-3);

    // Falling uses the release and RMS-fall coefficients.
    const auto peak = levels.getPeakDb(), rms = levels.getRmsDb();
    // Below the current values, the peak uses release c(200) ≈ 0.0800 and the RMS uses fall c(300)
    // ≈ 0.0540.
    levels.push (-60.0f, -60.0f, 1032.0);
    EXPECT_NEAR (levels.getPeakDb(), peak + (-60.0 - peak) * 0.07995558, 1e-3);
    EXPECT_NEAR (levels.getRmsDb(), rms + (-60.0 - rms) * 0.05404053, 1e-3);
}

TEST (MeterBallistics, DecayWithoutPushesSnapsToTheFloor)
{
    MeterLevels levels;
    // An attack of 0 lets the push land the peak at exactly 0; the 200 ms release sets the decay
    // step.
    levels.setTimes (0.0f, 200.0f, 300.0f);
    levels.push (0.0f, -99.0f, 1000.0);
    ASSERT_FLOAT_EQ (levels.getPeakDb(), 0.0f);

    levels.tick (1016.0);     // consumes the push: no decay on this tick
    EXPECT_FLOAT_EQ (levels.getPeakDb(), 0.0f);

    // Each tick closes 5 % of a release step towards -99: -99 + 99 (1 - k)^n.
    const double k = 0.07995558 * 0.05;
    for (int n = 1; n <= 100; ++n)
        EXPECT_TRUE (levels.tick (1016.0));
    EXPECT_NEAR (levels.getPeakDb(), -99.0 + 99.0 * std::pow (1.0 - k, 100), 0.01);

    // Below -98.5 dB it snaps to the floor: 99 (1 - k)^n < 0.5 first at n = 1321.
    int snapTick = 100;
    // The 5000 cap ends the loop if the peak never reaches the floor.
    while (levels.getPeakDb() > -99.0f && snapTick < 5000)
    {
        const auto before = levels.getPeakDb();
        levels.tick (1016.0);
        ++snapTick;
        // When the snap happens, the value just before it is at or above -98.5. So the peak snaps
        // on the first tick that would take it under, not later.
        if (levels.getPeakDb() == -99.0f)
            EXPECT_GE (before, -98.5f);
    }
    // ±2 ticks of slack around the hand-worked 1321.
    EXPECT_NEAR (snapTick, 1321, 2);
    EXPECT_EQ (levels.getPeakDb(), -99.0f);

    // The meter's timer decays its levels: the lit column goes out. A hidden meter does not decay.
    for (const bool visible : { true, false })
    {
        auto m = makeMeter();
        // A release of 1 ms lets 600 ticks take a visible meter fully to the floor.
        m->applySettings (0.0f, 1.0f, 300.0f, 84.0f);
        m->pushLevels (0.0f, -99.0f);
        // The first tick only takes in the push; decay starts on later ticks.
        MeterTestAccess::tick (*m);
        const auto lit = render (*m);
        m->setVisible (visible);
        MeterTestAccess::tick (*m, 600);
        const auto after = render (*m);
        // Pixel (20, 30) lies in the lit top of the column. It changes only if the timer decayed
        // the levels, which must happen only when the meter is visible.
        EXPECT_EQ (after.getPixelAt (20, 30) == lit.getPixelAt (20, 30), ! visible) << visible;
    }
}

//==============================================================================
TEST (MeterHold, ReleasesThreeSecondsAfterTheLastMaximumThenFadesInThirtyTicks)
{
    ClockedLevels t;
    auto& m = t.levels;
    t.push (-10.0f, -20.0f);            // at 1000 ms
    t.tickAt (1016.0);

    // The same level again does not renew the hold.
    for (double ms = 1032.0; ms < 3999.0; ms += 16.0)
    {
        t.push (-10.0f, -20.0f);
        t.tickAt (ms);
    }

    t.tickAt (3999.0);
    EXPECT_FALSE (m.isHoldReleased());
    EXPECT_FLOAT_EQ (m.getHoldAlpha(), 1.0f);
    EXPECT_FLOAT_EQ (m.getHoldDb(), -10.0f);

    // Exactly 3000 ms after the maximum, the hold releases and this first tick takes 1/30 off the
    // alpha.
    EXPECT_TRUE (t.tickAt (4000.0));
    EXPECT_TRUE (m.isHoldReleased());
    EXPECT_NEAR (m.getHoldAlpha(), 29.0f / 30.0f, 1e-6);

    // Ticks 2 to 29 leave 1/30 of the alpha, and the hold keeps its level while fading.
    for (int i = 2; i <= 29; ++i)
        t.tickAt (4000.0 + 16.0 * i);
    EXPECT_GT (m.getHoldAlpha(), 0.0f);
    EXPECT_FLOAT_EQ (m.getHoldDb(), -10.0f);

    // On the thirtieth fade tick the alpha reaches 0, the hold falls to the floor and the released
    // flag clears.
    t.tickAt (4000.0 + 16.0 * 30);
    EXPECT_EQ (m.getHoldAlpha(), 0.0f);
    EXPECT_EQ (m.getHoldDb(), -99.0f);
    EXPECT_FALSE (m.isHoldReleased());

    // The next push starts a new hold.
    t.push (-30.0f, -40.0f);
    EXPECT_FLOAT_EQ (m.getHoldDb(), -30.0f);
    EXPECT_FLOAT_EQ (m.getHoldAlpha(), 1.0f);

    // The meter times its hold by its clock and draws the line until it has faded.
    ClockedMeter cm;
    // Pushed at the meter's clock of 1000 ms.
    cm.meter->pushLevels (-10.0f, -20.0f);
    cm.tickAt (3999.0);
    EXPECT_TRUE (showsHoldLineAt (*cm.meter, -10.0f));
    // The 4000 ms tick is fade step 1, and the loop below adds steps 2 to 29.
    cm.tickAt (4000.0);
    for (int i = 1; i < 29; ++i)
        cm.tickAt (4000.0 + 16.0 * i);
    EXPECT_TRUE (showsAnyHoldLine (*cm.meter));
    // Fade step 30 leaves nothing to draw.
    cm.tickAt (4000.0 + 16.0 * 29);
    EXPECT_FALSE (showsAnyHoldLine (*cm.meter));
}

TEST (MeterHold, ANewMaximumEveryTickKeepsTheLineUp)
{
    ClockedLevels t;
    auto& m = t.levels;
    float level = -60.0f;

    // The level rises 0.05 dB before each tick, so every push is a new maximum and the 3 s timeout
    // never expires across the 9.6 s.
    for (int i = 0; i < 600; ++i)      // 9.6 s
    {
        t.push (level, level);
        level += 0.05f;
        t.tickAt (1000.0 + 16.0 * i);
        ASSERT_FALSE (m.isHoldReleased()) << "tick " << i;
    }

    EXPECT_FLOAT_EQ (m.getHoldAlpha(), 1.0f);
}

TEST (MeterHold, HoldModeNeverReleasesAndOnlyRises)
{
    ClockedLevels t;
    auto& m = t.levels;
    m.setHoldMode (true);
    t.push (-10.0f, -10.0f);
    // A lower push cannot lower the hold in hold mode.
    t.push (-20.0f, -20.0f);

    // 19 s of ticks, far past the 3 s timeout, with no release.
    for (int i = 0; i < 20; ++i)
        t.tickAt (1000.0 + 1000.0 * i);

    EXPECT_FLOAT_EQ (m.getHoldDb(), -10.0f);
    EXPECT_FLOAT_EQ (m.getHoldAlpha(), 1.0f);

    t.push (-5.0f, -5.0f);
    EXPECT_FLOAT_EQ (m.getHoldDb(), -5.0f);
}

TEST (MeterHold, ShiftClickTogglesHoldModeAndReports)
{
    // The levels: turning hold mode on holds the smoothed peak; turning it off restarts the
    // 3 s timeout from that moment.
    ClockedLevels t;
    auto& levels = t.levels;
    t.push (-12.0f, -20.0f);
    t.push (-40.0f, -50.0f);                  // the smoothed peak is now between -40 and -12
    const auto smoothed = levels.getPeakDb();

    // Switching on captures the smoothed peak, not the -12 dB maximum.
    levels.toggleHoldMode (t.nowMs);
    EXPECT_TRUE (levels.isHoldMode());
    EXPECT_FLOAT_EQ (levels.getHoldDb(), smoothed);
    EXPECT_FLOAT_EQ (levels.getHoldAlpha(), 1.0f);

    // Switching off keeps the value and restarts the timeout from 50000 ms, so the release comes
    // at 53000 ms.
    levels.toggleHoldMode (50000.0);
    EXPECT_FALSE (levels.isHoldMode());
    EXPECT_FLOAT_EQ (levels.getHoldDb(), smoothed);
    t.tickAt (52999.0);
    EXPECT_FALSE (levels.isHoldReleased());
    t.tickAt (53000.0);
    EXPECT_TRUE (levels.isHoldReleased());

    // The meter: shift+click toggles, reports, and times the release by its clock.
    ClockedMeter cm;
    auto& m = *cm.meter;
    std::vector<bool> reports;
    m.onHoldChanged = [&] (bool on) { reports.push_back (on); };

    m.pushLevels (-12.0f, -20.0f);
    m.pushLevels (-40.0f, -50.0f);

    // (20, 100) lies in the bar, above the read-out, so this click only toggles.
    m.mouseDown (mouseEvent (m, { 20.0f, 100.0f }, shift));
    EXPECT_TRUE (m.isHoldMode());
    EXPECT_TRUE (showsHoldLineAt (m, smoothed));

    // The toggle-off time comes from the meter's clock, so the clock is moved before the click.
    cm.nowMs = 50000.0;
    m.mouseDown (mouseEvent (m, { 20.0f, 100.0f }, shift));
    EXPECT_FALSE (m.isHoldMode());
    EXPECT_TRUE (showsHoldLineAt (m, smoothed));

    cm.tickAt (52999.0);
    // Thirty ticks at 0.01 ms spacing stay before 53000 ms, so no fade step runs.
    for (int i = 1; i <= 30; ++i)
        cm.tickAt (52999.0 + 0.01 * i);
    EXPECT_TRUE (showsHoldLineAt (m, smoothed));
    // Release at 53000 ms plus 30 fade ticks removes the line.
    cm.tickAt (53000.0);
    for (int i = 1; i <= 30; ++i)
        cm.tickAt (53000.0 + 16.0 * i);
    EXPECT_FALSE (showsAnyHoldLine (m));

    // Only the two shift-clicks report, in the order on, then off.
    EXPECT_EQ (reports, (std::vector<bool> { true, false }));

    // setHoldMode does not report.
    m.setHoldMode (true);
    EXPECT_EQ (reports.size(), 2u);
    EXPECT_TRUE (m.isHoldMode());

    // Without a callback the toggle still takes effect.
    m.onHoldChanged = nullptr;
    m.mouseDown (mouseEvent (m, { 20.0f, 100.0f }, shift));
    EXPECT_FALSE (m.isHoldMode());
}

TEST (MeterHold, ShiftClickAtTheFloorHoldsMinusInfinityInTheAccentColour)
{
    MeterLevels levels;
    // At the floor, the hold taken on toggle is -99, which the read-out shows as "-inf".
    levels.toggleHoldMode (1000.0);
    EXPECT_TRUE (levels.isHoldMode());
    EXPECT_EQ (levels.getHoldDb(), -99.0f);
    EXPECT_EQ (MeterLevels::readoutTextFor (levels.getHoldDb()), "-inf");
    EXPECT_EQ (levels.readoutTextColour(), juce::Colour (0xffdaa520));
    // Even in hold mode, a push above the -99 hold raises it.
    levels.push (-30.0f, -30.0f, 1016.0);
    EXPECT_FLOAT_EQ (levels.getHoldDb(), -30.0f);

    // On the meter: hold mode with no line until a level arrives.
    auto m = makeMeter();
    // Hold mode is on, but a hold at -99 draws no line.
    m->mouseDown (mouseEvent (*m, { 20.0f, 100.0f }, shift));
    EXPECT_TRUE (m->isHoldMode());
    EXPECT_FALSE (showsAnyHoldLine (*m));

    // Instant ballistics let one push put the peak, and so the hold, at exactly -30.
    setInstantBallistics (*m);
    m->pushLevels (-30.0f, -30.0f);
    EXPECT_TRUE (showsHoldLineAt (*m, -30.0f));
}

TEST (MeterHold, SwitchingHoldModeOffClearsTheHeldValue)
{
    ClockedLevels t;
    auto& m = t.levels;
    m.setHoldMode (true);
    t.push (-10.0f, -10.0f);

    // Switching off drops the held value to the floor and the alpha to 0 at once, unlike the
    // toggle, which keeps the value.
    m.setHoldMode (false);
    EXPECT_EQ (m.getHoldAlpha(), 0.0f);
    EXPECT_EQ (m.getHoldDb(), -99.0f);
    EXPECT_EQ (MeterLevels::readoutTextFor (m.getHoldDb()), "-inf");

    // Lower levels show a hold line again, and it releases normally.
    t.push (-30.0f, -30.0f);
    EXPECT_FLOAT_EQ (m.getHoldDb(), -30.0f);
    EXPECT_FLOAT_EQ (m.getHoldAlpha(), 1.0f);

    // The ticks run from 4016 to 4640 ms. The release comes at 4016 and the 30 fade steps end by
    // 4480, so the hold is at the floor.
    for (int i = 1; i <= 40; ++i)
        t.tickAt (1000.0 + 3000.0 + 16.0 * i);
    EXPECT_EQ (m.getHoldDb(), -99.0f);

    // On the meter: the line goes at once, and a lower level brings one back.
    auto meter = makeMeter();
    setInstantBallistics (*meter);
    meter->setHoldMode (true);
    meter->pushLevels (-10.0f, -10.0f);
    ASSERT_TRUE (showsHoldLineAt (*meter, -10.0f));
    meter->setHoldMode (false);
    EXPECT_FALSE (showsAnyHoldLine (*meter));
    meter->pushLevels (-30.0f, -30.0f);
    EXPECT_TRUE (showsHoldLineAt (*meter, -30.0f));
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
    // The meter is rendered once before the click.
    render (*m);
    setInstantBallistics (*m);
    m->pushLevels (-10.0f, -10.0f);

    m->mouseDown (mouseEvent (*m, { c.x, c.y }, plainClick));

    EXPECT_EQ (showsHoldLineAt (*m, -10.0f), ! c.clears);
    // A plain click never switches hold mode on.
    EXPECT_FALSE (m->isHoldMode());
}

// The read-out spans x 2 up to but not including 38 and y 179 up to but not including 198. The
// first three cases are inside, including both lower edges; the next four sit just past each edge;
// the last is in the bar.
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
    MeterLevels levels;
    levels.setHoldMode (true);
    levels.push (-10.0f, -10.0f, 1000.0);
    // clearHold drops the hold to -99 with alpha 0 but leaves hold mode on.
    levels.clearHold();
    EXPECT_TRUE (levels.isHoldMode());
    EXPECT_EQ (levels.getHoldDb(), -99.0f);
    EXPECT_EQ (levels.getHoldAlpha(), 0.0f);
    // After the clear, -20 is above the floor and becomes the new hold, even though it is below
    // the cleared -10.
    levels.push (-20.0f, -20.0f, 1016.0);
    EXPECT_FLOAT_EQ (levels.getHoldDb(), -20.0f);
    EXPECT_FLOAT_EQ (levels.getHoldAlpha(), 1.0f);

    // The line is on screen: cleared by the click, back at the next maximum, in hold mode.
    auto m = makeMeter();
    setInstantBallistics (*m);
    m->setHoldMode (true);
    m->pushLevels (-10.0f, -10.0f);

    clickReadout (*m);
    EXPECT_TRUE (m->isHoldMode());
    EXPECT_FALSE (showsAnyHoldLine (*m));

    m->pushLevels (-20.0f, -20.0f);
    EXPECT_TRUE (showsHoldLineAt (*m, -20.0f));
    clickReadout (*m);
    EXPECT_FALSE (showsAnyHoldLine (*m));
}

TEST (MeterGestures, AltRightClickTogglesTheSettingsPanelAndNothingElse)
{
    juce::Component parent;
    parent.setSize (400, 300);
    auto m = makeMeter();
    // The meter sits inside a parent, so a panel opened beside it shows in the parent's child
    // count.
    m->setTopLeftPosition (10, 20);
    parent.addAndMakeVisible (*m);
    setInstantBallistics (*m);
    m->pushLevels (-10.0f, -10.0f);
    const juce::ModifierKeys altRight { juce::ModifierKeys::altModifier | juce::ModifierKeys::shiftModifier
                                        | juce::ModifierKeys::rightButtonModifier };
    // Clicked in the read-out centre, where a plain click would clear the hold.
    const auto readout = geometryOf (*m).readoutArea.getCentre();

    m->mouseDown (mouseEvent (*m, readout, altRight));
    // The panel is added as another child of the parent, and the hold line and hold mode are left
    // untouched.
    EXPECT_GT (parent.getNumChildComponents(), 1);
    EXPECT_FALSE (m->isHoldMode());
    EXPECT_TRUE (showsHoldLineAt (*m, -10.0f));

    m->mouseDown (mouseEvent (*m, readout, altRight));
    // The same gesture again removes the panel, leaving only the meter.
    EXPECT_EQ (parent.getNumChildComponents(), 1);
    EXPECT_TRUE (showsHoldLineAt (*m, -10.0f));
}

TEST (MeterText, ReadoutTexts)
{
    // -98.95 and below show "-inf", while -98.94 shows "-98.9". Zero and small positives get a
    // plus sign: 0.04 shows "+0.0".
    const std::pair<float, const char*> cases[] = {
        { -99.0f, "-inf" }, { -98.95f, "-inf" }, { -98.94f, "-98.9" }, { -7.84f, "-7.8" },
        { -0.5f, "-0.5" }, { 0.0f, "+0.0" }, { 0.04f, "+0.0" }, { 3.0f, "+3.0" },
    };

    for (const auto& [db, text] : cases)
        EXPECT_EQ (MeterLevels::readoutTextFor (db), juce::String (text)) << db;
}

TEST (MeterText, LabelScaleAndTooltip)
{
    auto m = makeMeter();
    // A new meter has no tooltip.
    EXPECT_TRUE (m->getTooltip().isEmpty());
    m->setTooltip ("Output level");
    EXPECT_EQ (m->getTooltip(), "Output level");

    // No scale by default: the bar starts 2 px from the left. A scale set later moves it.
    const auto before = render (*m);
    // Without a scale, the bar's outline is at x 2.
    EXPECT_EQ (before.getPixelAt (2, 100), KitColours::outline);
    m->setScalePosition (0);
    const auto after = render (*m);
    // Scale position 0 moves the bar 20 px right, to x 22, and leaves x 2 without the outline.
    EXPECT_EQ (after.getPixelAt (22, 100), KitColours::outline);
    EXPECT_NE (after.getPixelAt (2, 100), KitColours::outline);
}
