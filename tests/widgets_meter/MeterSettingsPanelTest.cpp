// The meter's settings panel: placement, layout, knobs, reset gesture and the click-away overlay.
#include "MeterTestUtils.h"
#include "shared/widgets/MeterSettingsPanel.h"

#include <gtest/gtest.h>

using namespace MeterTest;

namespace
{
    const juce::ModifierKeys altRight { juce::ModifierKeys::altModifier | juce::ModifierKeys::rightButtonModifier };

    // An editor-like parent with a meter and a button beside it.
    struct Editor
    {
        explicit Editor (KitVariant variant, int w = 600, int h = 400, juce::Rectangle<int> meterBounds = { 10, 30, 40, 200 })
            : meter (variant)
        {
            parent.setSize (w, h);
            parent.setVisible (true);
            meter.setBounds (meterBounds);
            button.setBounds (0, h - 30, 60, 24);
            parent.addAndMakeVisible (meter);
            parent.addAndMakeVisible (button);
        }

        void altRightClick()  { meter.mouseDown (mouseEvent (meter, { 5.0f, 5.0f }, altRight)); }

        juce::Component parent;
        KestrovanMeter meter;
        juce::TextButton button { "other" };
    };

    // Delivers the messages already posted (the slider's asynchronous change notification).
    void runMessageLoop()
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    }
}

//==============================================================================
struct PlaceCase { int parentW, parentH; juce::Rectangle<int> meter; juce::Point<int> panel; };
void PrintTo (const PlaceCase& c, std::ostream* os) { *os << "parent " << c.parentW << "x" << c.parentH << " meter at " << c.meter.toString(); }

class MeterPanelPlacement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P (MeterPanelPlacement, BesideTheMeterInsideTheEditor)
{
    const auto c = GetParam();
    Editor e (KitVariant::pair, c.parentW, c.parentH, c.meter);
    e.altRightClick();

    auto* panel = e.meter.getSettingsPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getParentComponent(), &e.parent);
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (c.panel.x, c.panel.y, 160, 160));
    EXPECT_TRUE (panel->isVisible());
    EXPECT_FALSE (panel->isOpaque());
}

INSTANTIATE_TEST_SUITE_P (Panel, MeterPanelPlacement, ::testing::Values (
    PlaceCase { 600, 400, { 10, 30, 40, 200 }, { 54, 30 } },
    PlaceCase { 300, 400, { 250, 40, 40, 200 }, { 138, 40 } },     // right edge: overlaps the meter
    PlaceCase { 600, 400, { 10, 1, 40, 200 }, { 54, 2 } },         // near the top
    PlaceCase { 600, 400, { 10, 3, 40, 200 }, { 54, 3 } },
    PlaceCase { 600, 150, { 10, 40, 40, 100 }, { 54, 2 } },        // low parent: reaches past its bottom
    PlaceCase { 600, 300, { 10, 200, 40, 90 }, { 54, 138 } }));

TEST (MeterPanel, WithoutParentItOpensInsideTheMeter)
{
    for (auto variant : { KitVariant::wendrax, KitVariant::pair })
    {
        auto m = makeMeter (variant);
        m->mouseDown (mouseEvent (*m, { 5.0f, 5.0f }, altRight));

        auto* panel = m->getSettingsPanel();
        ASSERT_NE (panel, nullptr);
        EXPECT_EQ (panel->getParentComponent(), m.get());
        EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (44, 0, 160, 160));
        EXPECT_EQ (m->getSettingsOverlay(), nullptr);

        m->closeSettingsPanel();
        EXPECT_EQ (m->getNumChildComponents(), 0);
    }
}

TEST (MeterPanel, LayoutOfKnobsLabelsAndCloseButton)
{
    auto m = makeMeter();
    m->toggleSettingsPanel();
    auto& p = *m->getSettingsPanel();

    const std::pair<juce::Component*, juce::Rectangle<int>> expected[] = {
        { &p.attackKnob, { 20, 22, 40, 54 } },     { &p.releaseKnob, { 100, 22, 40, 54 } },
        { &p.rmsWindowKnob, { 20, 92, 40, 54 } },  { &p.brightnessKnob, { 100, 92, 40, 54 } },
        { &p.attackLabel, { 0, 77, 80, 12 } },     { &p.releaseLabel, { 80, 77, 80, 12 } },
        { &p.rmsWindowLabel, { 0, 147, 80, 12 } }, { &p.brightnessLabel, { 80, 147, 80, 12 } },
        { &p.closeButton, { 144, 2, 14, 14 } },
    };

    for (const auto& [component, bounds] : expected)
    {
        EXPECT_EQ (component->getBounds(), bounds) << component->getName();
        EXPECT_TRUE (component->isVisible());
        EXPECT_EQ (component->getParentComponent(), &p);
    }

    EXPECT_EQ (p.closeButton.getButtonText(), "x");
    EXPECT_EQ (p.closeButton.findColour (juce::TextButton::buttonColourId), juce::Colour (0xff2a2a2a));
    EXPECT_EQ (p.closeButton.findColour (juce::TextButton::textColourOffId), juce::Colour (0xff888888));
    EXPECT_EQ (p.closeButton.findColour (juce::ComboBox::outlineColourId), juce::Colour (0xff3a3a3a));
}

TEST (MeterPanel, KnobsShowTheCurrentSettingsAndDriveTheMeter)
{
    struct KnobCase { KestrovanMeter::ResetSlider KestrovanMeter::SettingsPanel::* knob; juce::Label KestrovanMeter::SettingsPanel::* label;
                      const char* text; double min, max, def; const char* valueText; };
    using P = KestrovanMeter::SettingsPanel;
    const KnobCase knobs[] = {
        { &P::attackKnob, &P::attackLabel, "Attack", 0.1, 50.0, 1.0, "2.5 ms" },
        { &P::releaseKnob, &P::releaseLabel, "Release", 50.0, 2000.0, 200.0, "400.0 ms" },
        { &P::rmsWindowKnob, &P::rmsWindowLabel, "RMS Win", 50.0, 1000.0, 300.0, "600.0 ms" },
        { &P::brightnessKnob, &P::brightnessLabel, "Bright", 1.0, 100.0, 84.0, "50.0%" },
    };

    auto m = makeMeter();
    m->applySettings (2.5f, 400.0f, 600.0f, 50.0f);
    int reports = 0;
    m->onSettingsChanged = [&] (float, float, float, float) { ++reports; };

    m->toggleSettingsPanel();
    auto& p = *m->getSettingsPanel();
    EXPECT_EQ (reports, 0);                  // setting the knobs up calls no setter

    for (const auto& k : knobs)
    {
        auto& knob = p.*(k.knob);
        EXPECT_EQ ((p.*(k.label)).getText(), k.text);
        EXPECT_DOUBLE_EQ (knob.getMinimum(), k.min);
        EXPECT_DOUBLE_EQ (knob.getMaximum(), k.max);
        EXPECT_DOUBLE_EQ (knob.getInterval(), 0.1);
        EXPECT_DOUBLE_EQ (knob.defaultValue, k.def);
        EXPECT_EQ (knob.getTextFromValue (knob.getValue()), k.valueText);
        EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
        EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::TextBoxBelow);
        EXPECT_TRUE (knob.isTextBoxEditable());
    }

    std::vector<float> last;
    m->onSettingsChanged = [&] (float a, float r, float w, float b) { last = { a, r, w, b }; };

    p.attackKnob.setValue (10.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (m->getAttackMs(), 10.0f);
    EXPECT_FLOAT_EQ (m->getAttackCoeff(), KestrovanMeter::coefficientForMs (10.0f));
    p.releaseKnob.setValue (1000.0, juce::sendNotificationSync);
    p.rmsWindowKnob.setValue (800.0, juce::sendNotificationSync);
    p.brightnessKnob.setValue (99.0, juce::sendNotificationSync);
    EXPECT_EQ (last, (std::vector<float> { 10.0f, 1000.0f, 800.0f, 99.0f }));
    EXPECT_FLOAT_EQ (m->getRmsFallCoeff(), KestrovanMeter::coefficientForMs (800.0f));

    // Closed and opened again: the new panel shows the settings now current.
    m->toggleSettingsPanel();
    EXPECT_EQ (m->getSettingsPanel(), nullptr);
    m->applySettings (3.0f, 300.0f, 400.0f, 60.0f);
    m->toggleSettingsPanel();
    auto& again = *m->getSettingsPanel();
    EXPECT_DOUBLE_EQ (again.attackKnob.getValue(), 3.0);
    EXPECT_DOUBLE_EQ (again.releaseKnob.getValue(), 300.0);
    EXPECT_DOUBLE_EQ (again.rmsWindowKnob.getValue(), 400.0);
    EXPECT_DOUBLE_EQ (again.brightnessKnob.getValue(), 60.0);
}

TEST (MeterPanel, CtrlDoubleClickResetsAKnobToItsDefault)
{
    auto m = makeMeter();
    m->toggleSettingsPanel();
    auto& knob = m->getSettingsPanel()->rmsWindowKnob;
    knob.setValue (600.0, juce::sendNotificationSync);
    ASSERT_FLOAT_EQ (m->getRmsWindowMs(), 600.0f);

    // A plain double-click changes nothing.
    knob.mouseDoubleClick (mouseEvent (knob, { 20.0f, 20.0f }, juce::ModifierKeys::leftButtonModifier, 2));
    runMessageLoop();
    EXPECT_DOUBLE_EQ (knob.getValue(), 600.0);
    EXPECT_FLOAT_EQ (m->getRmsWindowMs(), 600.0f);

    const juce::ModifierKeys ctrl { juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier };
    knob.mouseDoubleClick (mouseEvent (knob, { 20.0f, 20.0f }, ctrl, 2));
    EXPECT_DOUBLE_EQ (knob.getValue(), 300.0);
    runMessageLoop();                            // the change callback follows asynchronously

    EXPECT_FLOAT_EQ (m->getRmsWindowMs(), 300.0f);
    EXPECT_FLOAT_EQ (m->getRmsRiseCoeff(), KestrovanMeter::coefficientForMs (0.167f * 300.0f));
    EXPECT_FLOAT_EQ (m->getRmsFallCoeff(), KestrovanMeter::coefficientForMs (300.0f));
}

TEST (MeterPanel, TypedValuesAreKeptInRange)
{
    auto m = makeMeter();
    m->toggleSettingsPanel();
    auto& p = *m->getSettingsPanel();

    const std::pair<const char*, float> typed[] = { { "5000", 1000.0f }, { "10", 50.0f }, { "abc", 50.0f }, { "250 ms", 250.0f } };
    for (const auto& [text, expected] : typed)
    {
        p.rmsWindowKnob.setValue (p.rmsWindowKnob.getValueFromText (text), juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (m->getRmsWindowMs(), expected) << text;
    }
}

//==============================================================================
TEST (MeterPanel, OverlayCoversTheEditorInTheWendraxBuildOnly)
{
    for (auto variant : { KitVariant::wendrax, KitVariant::pair })
    {
        Editor e (variant);
        const auto buttonPoint = e.button.getBounds().getCentre();
        ASSERT_EQ (e.parent.getComponentAt (buttonPoint), &e.button);

        e.altRightClick();
        auto* panel = e.meter.getSettingsPanel();
        ASSERT_NE (panel, nullptr);
        EXPECT_EQ (e.parent.getIndexOfChildComponent (panel), e.parent.getNumChildComponents() - 1);

        auto* overlay = e.meter.getSettingsOverlay();
        if (variant == KitVariant::wendrax)
        {
            ASSERT_NE (overlay, nullptr);
            EXPECT_EQ (overlay->getParentComponent(), &e.parent);
            EXPECT_EQ (overlay->getBounds(), juce::Rectangle<int> (0, 0, 600, 400));
            EXPECT_TRUE (overlay->isVisible());

            // A click on the other control reaches the overlay, which only closes the panel.
            EXPECT_EQ (e.parent.getComponentAt (buttonPoint), overlay);
            auto* onPanel = e.parent.getComponentAt (panel->getBounds().getCentre());
            EXPECT_TRUE (onPanel == panel || panel->isParentOf (onPanel));
            overlay->mouseDown (mouseEvent (*overlay, buttonPoint.toFloat(), juce::ModifierKeys::leftButtonModifier));

            EXPECT_EQ (e.meter.getSettingsPanel(), nullptr);
            EXPECT_EQ (e.meter.getSettingsOverlay(), nullptr);
            EXPECT_EQ (e.parent.getNumChildComponents(), 2);
            EXPECT_EQ (e.parent.getComponentAt (buttonPoint), &e.button);
        }
        else
        {
            EXPECT_EQ (overlay, nullptr);
            EXPECT_EQ (e.parent.getComponentAt (buttonPoint), &e.button);
            EXPECT_EQ (e.parent.getNumChildComponents(), 3);
        }
    }
}

TEST (MeterPanel, CloseButtonAndSecondAltRightClickClose)
{
    for (auto variant : { KitVariant::wendrax, KitVariant::pair })
    {
        Editor e (variant);
        e.altRightClick();
        ASSERT_NE (e.meter.getSettingsPanel(), nullptr);
        e.meter.getSettingsPanel()->closeButton.onClick();
        EXPECT_EQ (e.meter.getSettingsPanel(), nullptr);
        EXPECT_EQ (e.meter.getSettingsOverlay(), nullptr);
        EXPECT_EQ (e.parent.getNumChildComponents(), 2);

        e.altRightClick();
        ASSERT_NE (e.meter.getSettingsPanel(), nullptr);
        e.altRightClick();
        EXPECT_EQ (e.meter.getSettingsPanel(), nullptr);
        EXPECT_EQ (e.parent.getNumChildComponents(), 2);

        e.meter.closeSettingsPanel();        // nothing open: nothing happens
        EXPECT_EQ (e.parent.getNumChildComponents(), 2);
    }
}

TEST (MeterPanel, ResizingTheMeterReplacesThePanelButNotTheOverlay)
{
    Editor e (KitVariant::wendrax, 600, 400, { 500, 100, 40, 200 });
    e.altRightClick();
    EXPECT_EQ (e.meter.getSettingsPanel()->getBounds(), juce::Rectangle<int> (438, 100, 160, 160));

    e.parent.setSize (400, 300);
    e.meter.setBounds (350, 10, 30, 150);

    EXPECT_EQ (e.meter.getSettingsPanel()->getBounds(), juce::Rectangle<int> (238, 10, 160, 160));
    EXPECT_EQ (e.meter.getSettingsOverlay()->getBounds(), juce::Rectangle<int> (0, 0, 600, 400));
}

TEST (MeterPanel, DestroyingTheMeterRemovesPanelAndOverlay)
{
    juce::Component parent;
    parent.setSize (600, 400);
    {
        KestrovanMeter meter (KitVariant::wendrax);
        meter.setBounds (10, 10, 40, 200);
        parent.addAndMakeVisible (meter);
        meter.toggleSettingsPanel();
        EXPECT_EQ (parent.getNumChildComponents(), 3);
    }
    EXPECT_EQ (parent.getNumChildComponents(), 0);
}

TEST (MeterPanel, PaintsItsFrameAndTheKnobLook)
{
    auto m = makeMeter();
    m->toggleSettingsPanel();
    auto& p = *m->getSettingsPanel();
    const auto img = p.createComponentSnapshot (p.getLocalBounds());

    // Panel fill f0161616 inside, the gold outline at alpha 0x99 over it on the left edge.
    const auto inside = img.getPixelAt (5, 120);
    EXPECT_EQ (inside.getAlpha(), 0xf0);
    EXPECT_NEAR (inside.getRed(), 0x16, 1);
    const auto edge = img.getPixelAt (0, 80);
    EXPECT_NEAR (edge.getAlpha(), 0x99 + 0xf0 * (255 - 0x99) / 255, 2);
    EXPECT_GT (edge.getRed(), 0x70);

    // The brightness knob (84 %) shows a long gold value arc.
    int goldPixels = 0;
    for (int y = 92; y < 132; ++y)
        for (int x = 100; x < 140; ++x)
        {
            const auto c = img.getPixelAt (x, y);
            goldPixels += (c.getRed() > 0xc8 && c.getGreen() > 0x90 && c.getGreen() < 0xb0 && c.getBlue() < 0x40) ? 1 : 0;
        }
    EXPECT_GT (goldPixels, 20);

    // Text box below the knob: transparent background, grey text.
    auto* box = dynamic_cast<juce::Label*> (p.attackKnob.getChildComponent (0));
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->findColour (juce::Label::textColourId), juce::Colour (0xffaaaaaa));
    EXPECT_EQ (box->findColour (juce::Label::backgroundColourId), juce::Colours::transparentBlack);
    EXPECT_EQ (box->findColour (juce::Label::textWhenEditingColourId), juce::Colour (0xffdaa520));
    EXPECT_FLOAT_EQ (box->getFont().getHeight(), 9.0f);
}
