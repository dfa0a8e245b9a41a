// The meter's settings panel: placement, layout, knobs, reset gesture and the click-away overlay.
// The panel is reached as the user reaches it: alt+right-click on the meter, then the components
// it shows.
#include "MeterTestUtils.h"
#include "shared/widgets/KitColours.h"

#include <gtest/gtest.h>

using namespace MeterTest;

namespace
{
    // The alt+right-button combination every test here uses to open or close the panel.
    const juce::ModifierKeys altRight { juce::ModifierKeys::altModifier | juce::ModifierKeys::rightButtonModifier };

    // The open panel: the child of `host` that holds the settings knobs, with its knobs, labels and
    // close button in the order the panel shows them.
    struct Panel
    {
        juce::Component* component = nullptr;
        std::vector<juce::Slider*> knobs;
        std::vector<juce::Label*> labels;
        juce::TextButton* closeButton = nullptr;

        explicit operator bool() const  { return component != nullptr; }
    };

    // Scans the direct children of `host` and returns the first one with exactly four Slider
    // children, its Labels and TextButton gathered in child order. If several TextButtons are
    // present, the last one is kept. With no match it returns an empty Panel, whose bool
    // conversion is false.
    Panel findPanel (juce::Component& host)
    {
        for (auto* child : host.getChildren())
        {
            Panel p;
            for (auto* part : child->getChildren())
            {
                if (auto* knob = dynamic_cast<juce::Slider*> (part))
                    p.knobs.push_back (knob);
                else if (auto* label = dynamic_cast<juce::Label*> (part))
                    p.labels.push_back (label);
                else if (auto* button = dynamic_cast<juce::TextButton*> (part))
                    p.closeButton = button;
            }

            // Only the four sliders identify the panel. The label count and close button are
            // checked by the tests that need them.
            if (p.knobs.size() == 4)
            {
                p.component = child;
                return p;
            }
        }

        return {};
    }

    // The click-away cover: a child of the editor with nothing in it, other than the editor's own.
    juce::Component* findOverlay (juce::Component& parent, std::initializer_list<juce::Component*> own)
    {
        // The overlay is the first child that is neither the panel nor one of `own` and has no
        // children. It returns null when the panel is closed or no cover exists.
        const auto panel = findPanel (parent).component;
        for (auto* child : parent.getChildren())
            if (child != panel && std::find (own.begin(), own.end(), child) == own.end() && child->getNumChildComponents() == 0)
                return child;
        return nullptr;
    }

    // An editor-like parent with a meter and a button beside it.
    struct Editor
    {
        // The defaults match the first placement case.
        explicit Editor (int w = 600, int h = 400, juce::Rectangle<int> meterBounds = { 10, 30, 40, 200 })
        {
            parent.setSize (w, h);
            parent.setVisible (true);
            meter.setBounds (meterBounds);
            // The button sits at the bottom left, away from the panel, so a point on it shows
            // whether a cover lies over it.
            button.setBounds (0, h - 30, 60, 24);
            parent.addAndMakeVisible (meter);
            parent.addAndMakeVisible (button);
        }

        void altRightClick()  { meter.mouseDown (mouseEvent (meter, { 5.0f, 5.0f }, altRight)); }
        Panel panel()         { return findPanel (parent); }
        juce::Component* overlay()  { return findOverlay (parent, { &meter, &button }); }

        juce::Component parent;
        KestrovanMeter meter;
        juce::TextButton button { "other" };
    };

    // A meter on its own, with the four settings it reports each time one changes.
    struct ReportingMeter
    {
        // Built with no parent, so its panel opens as a child of the meter itself.
        std::unique_ptr<KestrovanMeter> meter = makeMeter();
        std::vector<std::vector<float>> reports;

        ReportingMeter()
        {
            // Each change records all four settings in the order attack, release, RMS window,
            // brightness.
            meter->onSettingsChanged = [this] (float a, float r, float w, float b) { reports.push_back ({ a, r, w, b }); };
        }

        Panel open()
        {
            meter->mouseDown (mouseEvent (*meter, { 5.0f, 5.0f }, altRight));
            return findPanel (*meter);
        }
    };

    // Delivers the messages already posted (the slider's asynchronous change notification).
    void runMessageLoop()
    {
        // Dispatches posted messages for up to 50 ms, enough for the slider's asynchronous
        // callback to arrive.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    }
}

//==============================================================================
struct PlaceCase { int parentW, parentH; juce::Rectangle<int> meter; juce::Point<int> panel; };
// Gives each parameterised case a readable name in gtest output.
void PrintTo (const PlaceCase& c, std::ostream* os) { *os << "parent " << c.parentW << "x" << c.parentH << " meter at " << c.meter.toString(); }

class MeterPanelPlacement : public ::testing::TestWithParam<PlaceCase> {};

// The expected positions put the panel at the meter's right edge + 4, unless that crosses the
// parent's width - 162. Its y is the meter's top clamped to 2 … parentHeight - 162, and the top
// limit wins when the parent is shorter.
TEST_P (MeterPanelPlacement, BesideTheMeterInsideTheEditor)
{
    const auto c = GetParam();
    Editor e (c.parentW, c.parentH, c.meter);
    e.altRightClick();

    auto* panel = e.panel().component;
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getParentComponent(), &e.parent);
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (c.panel.x, c.panel.y, 160, 160));
    EXPECT_TRUE (panel->isVisible());
    EXPECT_FALSE (panel->isOpaque());
}

// Second case: 290 + 4 + 160 would pass 300, so x = 300 - 162 = 138. The low parent (150 high)
// gives y = 2, and y 200 in a 300-high parent gives 300 - 162 = 138.
INSTANTIATE_TEST_SUITE_P (Panel, MeterPanelPlacement, ::testing::Values (
    PlaceCase { 600, 400, { 10, 30, 40, 200 }, { 54, 30 } },
    PlaceCase { 300, 400, { 250, 40, 40, 200 }, { 138, 40 } },     // right edge: overlaps the meter
    PlaceCase { 600, 400, { 10, 1, 40, 200 }, { 54, 2 } },         // near the top
    PlaceCase { 600, 400, { 10, 3, 40, 200 }, { 54, 3 } },
    PlaceCase { 600, 150, { 10, 40, 40, 100 }, { 54, 2 } },        // low parent: reaches past its bottom
    PlaceCase { 600, 300, { 10, 200, 40, 90 }, { 54, 138 } }));

TEST (MeterPanel, WithoutParentItOpensInsideTheMeter)
{
    ReportingMeter r;
    auto& m = *r.meter;
    auto* panel = r.open().component;
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getParentComponent(), &m);
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (44, 0, 160, 160));
    // Only the panel is a child here, so no cover is added when the meter has no parent.
    EXPECT_EQ (m.getNumChildComponents(), 1);    // no overlay without a parent

    // The same gesture toggles the panel closed and removes it from the meter.
    m.mouseDown (mouseEvent (m, { 5.0f, 5.0f }, altRight));
    EXPECT_EQ (m.getNumChildComponents(), 0);
}

TEST (MeterPanel, LayoutOfKnobsLabelsAndCloseButton)
{
    ReportingMeter r;
    const auto p = r.open();
    ASSERT_TRUE (p);
    ASSERT_EQ (p.labels.size(), 4u);
    ASSERT_NE (p.closeButton, nullptr);

    // The knobs sit in a 2×2 grid at x 20/100 and y 22/92. Each label spans half the 160-px width
    // just below its knob (22 + 54 = 76, label at 77). The close button ends at 158, 2 px inside
    // the right edge.
    const std::pair<juce::Component*, juce::Rectangle<int>> expected[] = {
        { p.knobs[0], { 20, 22, 40, 54 } },   { p.knobs[1], { 100, 22, 40, 54 } },
        { p.knobs[2], { 20, 92, 40, 54 } },   { p.knobs[3], { 100, 92, 40, 54 } },
        { p.labels[0], { 0, 77, 80, 12 } },   { p.labels[1], { 80, 77, 80, 12 } },
        { p.labels[2], { 0, 147, 80, 12 } },  { p.labels[3], { 80, 147, 80, 12 } },
        { p.closeButton, { 144, 2, 14, 14 } },
    };

    for (const auto& [component, bounds] : expected)
    {
        EXPECT_EQ (component->getBounds(), bounds) << component->getName();
        EXPECT_TRUE (component->isVisible());
        EXPECT_EQ (component->getParentComponent(), p.component);
    }

    EXPECT_EQ (p.closeButton->getButtonText(), "x");
    EXPECT_EQ (p.closeButton->findColour (juce::TextButton::buttonColourId), juce::Colour (0xff2a2a2a));
    EXPECT_EQ (p.closeButton->findColour (juce::TextButton::textColourOffId), juce::Colour (0xff888888));
    // The outline is read through ComboBox::outlineColourId, the id JUCE's default button drawing
    // looks up.
    EXPECT_EQ (p.closeButton->findColour (juce::ComboBox::outlineColourId), juce::Colour (0xff3a3a3a));
}

TEST (MeterPanel, KnobsShowTheCurrentSettingsAndDriveTheMeter)
{
    struct KnobCase { const char* text; double min, max, def; const char* valueText; };
    const KnobCase knobs[] = {
        { "Attack", 0.1, 50.0, 1.0, "2.5 ms" },
        { "Release", 50.0, 2000.0, 200.0, "400.0 ms" },
        { "RMS Win", 50.0, 1000.0, 300.0, "600.0 ms" },
        { "Bright", 1.0, 100.0, 84.0, "50.0%" },
    };

    ReportingMeter r;
    auto& m = *r.meter;
    // Applied before opening, so the new panel has to read these values rather than defaults.
    m.applySettings (2.5f, 400.0f, 600.0f, 50.0f);

    auto p = r.open();
    ASSERT_TRUE (p);
    ASSERT_EQ (p.labels.size(), 4u);
    // Opening sets the knobs without firing their change callbacks.
    EXPECT_TRUE (r.reports.empty());         // setting the knobs up calls no setter

    for (size_t i = 0; i < 4; ++i)
    {
        const auto& k = knobs[i];
        auto& knob = *p.knobs[i];
        EXPECT_EQ (p.labels[i]->getText(), k.text);
        EXPECT_DOUBLE_EQ (knob.getMinimum(), k.min);
        EXPECT_DOUBLE_EQ (knob.getMaximum(), k.max);
        EXPECT_DOUBLE_EQ (knob.getInterval(), 0.1);
        EXPECT_EQ (knob.getTextFromValue (knob.getValue()), k.valueText);
        EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
        EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::TextBoxBelow);
        EXPECT_TRUE (knob.isTextBoxEditable());
    }

    // Each knob calls its setter, which reports all four.
    p.knobs[0]->setValue (10.0, juce::sendNotificationSync);
    ASSERT_EQ (r.reports.size(), 1u);
    // One knob change reports the full tuple, with the other three settings unchanged.
    EXPECT_EQ (r.reports.back(), (std::vector<float> { 10.0f, 400.0f, 600.0f, 50.0f }));
    p.knobs[1]->setValue (1000.0, juce::sendNotificationSync);
    p.knobs[2]->setValue (800.0, juce::sendNotificationSync);
    p.knobs[3]->setValue (99.0, juce::sendNotificationSync);
    EXPECT_EQ (r.reports.back(), (std::vector<float> { 10.0f, 1000.0f, 800.0f, 99.0f }));

    // Each knob's default, by ctrl+double-click.
    const juce::ModifierKeys ctrl { juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier };
    for (size_t i = 0; i < 4; ++i)
    {
        // Click count 2. With ctrl held, each knob returns to its default from the table.
        p.knobs[i]->mouseDoubleClick (mouseEvent (*p.knobs[i], { 20.0f, 20.0f }, ctrl, 2));
        EXPECT_DOUBLE_EQ (p.knobs[i]->getValue(), knobs[i].def) << knobs[i].text;
    }

    // Closed and opened again: the new panel shows the settings now current.
    m.mouseDown (mouseEvent (m, { 5.0f, 5.0f }, altRight));
    EXPECT_FALSE (findPanel (m));
    // Changed while closed, so the reopened panel must read the settings afresh.
    m.applySettings (3.0f, 300.0f, 400.0f, 60.0f);
    auto again = r.open();
    ASSERT_TRUE (again);
    EXPECT_DOUBLE_EQ (again.knobs[0]->getValue(), 3.0);
    EXPECT_DOUBLE_EQ (again.knobs[1]->getValue(), 300.0);
    EXPECT_DOUBLE_EQ (again.knobs[2]->getValue(), 400.0);
    EXPECT_DOUBLE_EQ (again.knobs[3]->getValue(), 60.0);
}

TEST (MeterPanel, CtrlDoubleClickResetsAKnobToItsDefault)
{
    ReportingMeter r;
    auto p = r.open();
    ASSERT_TRUE (p);
    auto& knob = *p.knobs[2];                    // RMS window
    knob.setValue (600.0, juce::sendNotificationSync);
    ASSERT_FLOAT_EQ (r.reports.back()[2], 600.0f);
    // A synchronous set reports at once. The list is cleared so that only the reset's report
    // counts below.
    r.reports.clear();

    // A plain double-click changes nothing.
    knob.mouseDoubleClick (mouseEvent (knob, { 20.0f, 20.0f }, juce::ModifierKeys::leftButtonModifier, 2));
    runMessageLoop();
    EXPECT_DOUBLE_EQ (knob.getValue(), 600.0);
    EXPECT_TRUE (r.reports.empty());

    const juce::ModifierKeys ctrl { juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier };
    knob.mouseDoubleClick (mouseEvent (knob, { 20.0f, 20.0f }, ctrl, 2));
    EXPECT_DOUBLE_EQ (knob.getValue(), 300.0);
    // The value is already the RMS default of 300, but its report has not arrived yet.
    EXPECT_TRUE (r.reports.empty());
    runMessageLoop();                            // the change callback follows asynchronously

    ASSERT_EQ (r.reports.size(), 1u);
    EXPECT_FLOAT_EQ (r.reports.back()[2], 300.0f);
}

TEST (MeterPanel, TypedValuesAreKeptInRange)
{
    ReportingMeter r;
    auto p = r.open();
    ASSERT_TRUE (p);
    auto& knob = *p.knobs[2];

    // 5000 clamps to the maximum of 1000, and 10 to the minimum of 50. "abc" reads as 0 and so
    // also becomes 50, equal to the previous value. "250 ms" keeps its leading number.
    const std::pair<const char*, float> typed[] = { { "5000", 1000.0f }, { "10", 50.0f }, { "abc", 50.0f }, { "250 ms", 250.0f } };
    for (const auto& [text, expected] : typed)
    {
        // A value equal to the last one reports nothing: the last report stands.
        knob.setValue (knob.getValueFromText (text), juce::sendNotificationSync);
        ASSERT_FALSE (r.reports.empty());
        EXPECT_FLOAT_EQ (r.reports.back()[2], expected) << text;
    }
}

//==============================================================================
TEST (MeterPanel, OverlayCoversTheEditorInTheWendraxBuildOnly)
{
    Editor e;
    const auto buttonPoint = e.button.getBounds().getCentre();
    ASSERT_EQ (e.parent.getComponentAt (buttonPoint), &e.button);

    e.altRightClick();
    auto* panel = e.panel().component;
    ASSERT_NE (panel, nullptr);
    // The panel is added last, so it sits above every other child of the editor.
    EXPECT_EQ (e.parent.getIndexOfChildComponent (panel), e.parent.getNumChildComponents() - 1);

    auto* overlay = e.overlay();
    // Only when thisBuild equals W does opening add a cover; the other branch checks that none
    // exists.
    if (thisBuild == W)
    {
        ASSERT_NE (overlay, nullptr);
        // The cover spans the whole 600×400 parent.
        EXPECT_EQ (overlay->getBounds(), juce::Rectangle<int> (0, 0, 600, 400));
        EXPECT_TRUE (overlay->isVisible());

        // A click on the other control reaches the overlay, which only closes the panel.
        EXPECT_EQ (e.parent.getComponentAt (buttonPoint), overlay);
        auto* onPanel = e.parent.getComponentAt (panel->getBounds().getCentre());
        EXPECT_TRUE (onPanel == panel || panel->isParentOf (onPanel));
        overlay->mouseDown (mouseEvent (*overlay, buttonPoint.toFloat(), juce::ModifierKeys::leftButtonModifier));

        EXPECT_FALSE (e.panel());
        EXPECT_EQ (e.overlay(), nullptr);
        // Only the meter and the button remain.
        EXPECT_EQ (e.parent.getNumChildComponents(), 2);
        EXPECT_EQ (e.parent.getComponentAt (buttonPoint), &e.button);
    }
    else
    {
        EXPECT_EQ (overlay, nullptr);
        EXPECT_EQ (e.parent.getComponentAt (buttonPoint), &e.button);
        // Meter, button and panel.
        EXPECT_EQ (e.parent.getNumChildComponents(), 3);
    }
}

TEST (MeterPanel, CloseButtonAndSecondAltRightClickClose)
{
    Editor e;
    e.altRightClick();
    auto p = e.panel();
    ASSERT_TRUE (p);
    ASSERT_NE (p.closeButton, nullptr);
    // Calls the handler directly instead of simulating a click.
    p.closeButton->onClick();
    EXPECT_FALSE (e.panel());
    EXPECT_EQ (e.overlay(), nullptr);
    EXPECT_EQ (e.parent.getNumChildComponents(), 2);

    e.altRightClick();
    ASSERT_TRUE (e.panel());
    e.altRightClick();
    EXPECT_FALSE (e.panel());
    EXPECT_EQ (e.parent.getNumChildComponents(), 2);
}

TEST (MeterPanel, ResizingTheMeterReplacesThePanelButNotTheOverlay)
{
    Editor e (600, 400, { 500, 100, 40, 200 });
    e.altRightClick();
    ASSERT_TRUE (e.panel());
    // The meter spans 500–540. 544 + 160 passes 600, so x = 600 - 162 = 438.
    EXPECT_EQ (e.panel().component->getBounds(), juce::Rectangle<int> (438, 100, 160, 160));

    e.parent.setSize (400, 300);
    e.meter.setBounds (350, 10, 30, 150);

    // After the resize, 384 + 160 passes 400, so x = 400 - 162 = 238, and y follows the meter's
    // new top of 10. The cover keeps the 600×400 it had when opened.
    EXPECT_EQ (e.panel().component->getBounds(), juce::Rectangle<int> (238, 10, 160, 160));
    if (thisBuild == W)
    {
        ASSERT_NE (e.overlay(), nullptr);
        EXPECT_EQ (e.overlay()->getBounds(), juce::Rectangle<int> (0, 0, 600, 400));
    }
}

TEST (MeterPanel, DestroyingTheMeterRemovesPanelAndOverlay)
{
    juce::Component parent;
    parent.setSize (600, 400);
    {
        KestrovanMeter meter;
        meter.setBounds (10, 10, 40, 200);
        parent.addAndMakeVisible (meter);
        meter.mouseDown (mouseEvent (meter, { 5.0f, 5.0f }, altRight));
        // Meter and panel, plus the cover in build W.
        EXPECT_EQ (parent.getNumChildComponents(), thisBuild == W ? 3 : 2);
    }
    // The meter's destruction takes the panel and cover with it, leaving the parent empty.
    EXPECT_EQ (parent.getNumChildComponents(), 0);
}

TEST (MeterPanel, PaintsItsFrameAndTheKnobLook)
{
    ReportingMeter r;
    auto p = r.open();
    ASSERT_TRUE (p);
    const auto img = p.component->createComponentSnapshot (p.component->getLocalBounds());

    // Panel fill f0161616 inside, the gold outline at alpha 0x99 over it on the left edge.
    const auto inside = img.getPixelAt (5, 120);
    EXPECT_EQ (inside.getAlpha(), 0xf0);
    EXPECT_NEAR (inside.getRed(), 0x16, 1);
    const auto edge = img.getPixelAt (0, 80);
    // A 0x99 outline over the 0xf0 fill composites to 153 + 240 × 102 / 255 = 249.
    EXPECT_NEAR (edge.getAlpha(), 0x99 + 0xf0 * (255 - 0x99) / 255, 2);
    EXPECT_GT (edge.getRed(), 0x70);

    // The brightness knob (84 %) shows a long gold value arc.
    int goldPixels = 0;
    // This scans the top 40 rows of the fourth knob's bounds (100, 92), the rotary area above its
    // text box. The test counts pixels that are strongly red, mid green and low blue.
    for (int y = 92; y < 132; ++y)
        for (int x = 100; x < 140; ++x)
        {
            const auto c = img.getPixelAt (x, y);
            goldPixels += (c.getRed() > 0xc8 && c.getGreen() > 0x90 && c.getGreen() < 0xb0 && c.getBlue() < 0x40) ? 1 : 0;
        }
    EXPECT_GT (goldPixels, 20);

    // Text box below the knob: transparent background, grey text.
    auto* box = dynamic_cast<juce::Label*> (p.knobs[0]->getChildComponent (0));
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->findColour (juce::Label::textColourId), juce::Colour (0xffaaaaaa));
    EXPECT_EQ (box->findColour (juce::Label::backgroundColourId), juce::Colours::transparentBlack);
    EXPECT_EQ (box->findColour (juce::Label::textWhenEditingColourId), juce::Colour (0xffdaa520));
    EXPECT_FLOAT_EQ (box->getFont().getHeight(), 9.0f);
}
