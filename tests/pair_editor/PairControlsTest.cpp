// The frame's controls: the Link ID box and its look, the bypass LED, the read-outs, the meter's
// feed and settings, and the header zones.
#include "PairEditorTestSupport.h"
#include "shared/help/EditorChrome.h"
#include "common/KitTestAccess.h"

#include <gtest/gtest.h>

#include <limits>

using namespace pairtest;

namespace
{
    bool isGold (juce::Colour c)
    {
        return c.getRed() > 0x90 && c.getRed() > c.getBlue() + 0x50 && c.getGreen() > c.getBlue() + 0x30;
    }

    juce::Image paintBox (juce::ComboBox& box)
    {
        juce::Image img (juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
        juce::Graphics g (img);
        box.paintEntireComponent (g, true);
        return img;
    }
}

TEST (PairLinkIdBox, GoldTextCentredWithoutArrowAndPickingAnItemSetsTheParameter)
{
    TestPairProcessor p;
    TestPairEditor e (p, PairPlugin::lumora);
    auto& box = e.linkIdBox;

    ASSERT_EQ (box.getNumItems(), 50);
    for (int i = 0; i < 50; ++i)
    {
        EXPECT_EQ (box.getItemId (i), i + 1);
        EXPECT_EQ (box.getItemText (i), juce::String (i + 1));
    }

    // Picking an item goes through the attachment to "linkID"; the parameter drives the box.
    box.setSelectedId (12, juce::sendNotificationSync);
    EXPECT_EQ (p.parameters.getRawParameterValue ("linkID")->load(), 12.0f);
    p.setParameter ("linkID", 33.0f);
    e.timerCallback();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (box.getSelectedId(), 33);

    box.setSelectedId (7, juce::sendNotificationSync);
    const auto img = paintBox (box);
    const int w = img.getWidth(), h = img.getHeight();
    ASSERT_EQ (w, 48);
    ASSERT_EQ (h, 20);

    // Background and outline.
    EXPECT_TRUE (near (img.getPixelAt (6, h / 2), juce::Colour (0xff1a1a1a), 2));
    EXPECT_TRUE (near (img.getPixelAt (w - 3, h / 2), juce::Colour (0xff1a1a1a), 2));
    EXPECT_GT (img.getPixelAt (w / 2, 0).getRed(), 0x1a + 8);   // the outline's top edge

    // The text is gold and centred; nothing is drawn where an arrow would be.
    int minX = w, maxX = -1, minY = h, maxY = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (isGold (img.getPixelAt (x, y)))
            {
                minX = juce::jmin (minX, x); maxX = juce::jmax (maxX, x);
                minY = juce::jmin (minY, y); maxY = juce::jmax (maxY, y);
            }
    ASSERT_GE (maxX, 0);
    EXPECT_NEAR ((minX + maxX + 1) * 0.5f, w * 0.5f, 1.5f);
    EXPECT_NEAR ((minY + maxY + 1) * 0.5f, h * 0.5f, 2.0f);

    for (int y = 2; y < h - 2; ++y)
        for (int x = w - 14; x < w - 2; ++x)
            EXPECT_TRUE (near (img.getPixelAt (x, y), juce::Colour (0xff1a1a1a), 2)) << x << "," << y;

    // The framework's own look of the same box would draw its arrow there.
    juce::LookAndFeel_V4 plain;
    box.setLookAndFeel (&plain);
    const auto framework = paintBox (box);
    box.setLookAndFeel (nullptr);
    int arrowInk = 0;
    for (int y = 2; y < h - 2; ++y)
        for (int x = w - 14; x < w - 2; ++x)
            arrowInk += framework.getPixelAt (x, y).getBrightness() > 0.5f ? 1 : 0;
    EXPECT_GT (arrowInk, 0);
}

TEST (PairLinkIdBox, OneLookPerModuleCreatedOnFirstUseAndReleasedWithItsLastUser)
{
    juce::WeakReference<juce::LookAndFeel> look;
    {
        TestPairProcessor p1, p2;
        auto first = std::make_unique<TestPairEditor> (p1, PairPlugin::lumora);
        auto second = std::make_unique<TestPairEditor> (p2, PairPlugin::tessik);

        look = &first->linkIdBox.getLookAndFeel();
        EXPECT_NE (dynamic_cast<SmallComboLAF*> (look.get()), nullptr);
        EXPECT_EQ (&second->linkIdBox.getLookAndFeel(), look.get());

        first.reset();
        EXPECT_NE (look.get(), nullptr);   // still used by the second editor
        second.reset();
    }
    EXPECT_EQ (look.get(), nullptr);

    // A later editor gets a new one.
    TestPairProcessor p;
    TestPairEditor e (p, PairPlugin::lumora);
    EXPECT_NE (dynamic_cast<SmallComboLAF*> (&e.linkIdBox.getLookAndFeel()), nullptr);
}

TEST (PairBypass, TheButtonTogglesTheParameterAndTheLedDrawsTheIcon)
{
    const auto icon = makeBypassIconPath().getBounds();
    EXPECT_NEAR (icon.getX(), 12.0f - 8.1f, 0.05f);
    EXPECT_NEAR (icon.getRight(), 12.0f + 8.1f, 0.05f);
    EXPECT_NEAR (icon.getY(), 3.0f, 0.001f);
    EXPECT_NEAR (icon.getBottom(), 12.0f + 8.1f, 0.05f);

    const juce::Colour green (0xff6abf69), orange (0xffff8800);

    for (const int width : { 300, 600 })
    {
        for (const auto plugin : { PairPlugin::lumora, PairPlugin::tessik })
        {
            SCOPED_TRACE (width);
            TestPairProcessor p;
            p.editorWidth = width;
            TestPairEditor e (p, plugin);
            const float s = e.layoutScale();
            const auto b = e.bypassButton.getBounds().toFloat();

            // A point of the icon (24 x 24 box) in editor pixels.
            auto at = [&] (float x, float y)
            {
                return juce::Point<float> (b.getX() + 8.0f * s + x * s, b.getY() + 8.0f * s + y * s).toInt();
            };
            auto pixel = [&] (const juce::Image& img, juce::Point<int> q) { return img.getPixelAt (q.x, q.y); };

            auto img = paintEditor (e);
            EXPECT_TRUE (near (pixel (img, at (12.0f, 12.0f + 8.1f - 0.4f)), green, 3));   // bottom of the ring
            EXPECT_TRUE (near (pixel (img, at (12.0f - 8.1f + 0.2f, 12.0f)), green, 3));   // its left side
            EXPECT_TRUE (near (pixel (img, at (12.0f, 6.0f)), green, 3));                  // the stroke into the gap
            EXPECT_FALSE (near (pixel (img, at (15.0f, 4.4f)), green, 60));               // the gap at the top
            EXPECT_FALSE (near (pixel (img, at (12.0f, 12.0f)), green, 60));              // the ring's middle

            // A click toggles "bypass" through the attachment; the LED takes the editor's colour.
            e.bypassButton.triggerClick();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
            EXPECT_EQ (p.parameters.getRawParameterValue ("bypass")->load(), 1.0f);
            img = paintEditor (e);
            EXPECT_TRUE (near (pixel (img, at (12.0f, 12.0f + 8.1f - 0.4f)), orange, 3));
        }
    }
}

TEST (PairReadOuts, OneDecimalAndNoTextForValuesThatAreNotNumbers)
{
    TestPairProcessor p;
    TestPairEditor e (p, PairPlugin::lumora);
    EXPECT_EQ (e.gainValueLabel.getText(), "0.0 dB");
    EXPECT_EQ (e.compensationValueLabel.getText(), "0.0 dB");
    EXPECT_EQ (e.gainValueLabel.getJustificationType(), juce::Justification::centredRight);

    e.showReadOuts (6.04f, -4.0f);
    EXPECT_EQ (e.gainValueLabel.getText(), "6.0 dB");
    EXPECT_EQ (e.compensationValueLabel.getText(), "-4.0 dB");

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    e.showReadOuts (nan, inf);
    EXPECT_EQ (e.gainValueLabel.getText(), "6.0 dB");
    EXPECT_EQ (e.compensationValueLabel.getText(), "-4.0 dB");
    e.showReadOuts (-inf, 12.5f);
    EXPECT_EQ (e.gainValueLabel.getText(), "6.0 dB");
    EXPECT_EQ (e.compensationValueLabel.getText(), "12.5 dB");
}

namespace
{
    // Where the meter's lit LEDs stand: the mean x of its bright, strongly coloured pixels
    // (green and orange segments), in the meter's own coordinates; -1 when none is lit.
    float litColumnX (TestPairEditor& e)
    {
        const auto img = e.meter.createComponentSnapshot (e.meter.getLocalBounds(), true, 1.0f);
        double sum = 0.0;
        int n = 0;
        for (int y = 0; y < img.getHeight(); ++y)
            for (int x = 0; x < img.getWidth(); ++x)
            {
                const auto c = img.getPixelAt (x, y);
                if (juce::jmax (c.getRed(), c.getGreen()) > 0x90 && juce::jmax (c.getRed(), c.getGreen()) > c.getBlue() + 0x50)
                {
                    sum += x;
                    ++n;
                }
            }
        return n > 0 ? (float) (sum / n) : -1.0f;
    }
}

TEST (PairMeter, FedEveryTickWithItsScaleOnTheOutsideEdge)
{
    for (const auto plugin : { PairPlugin::lumora, PairPlugin::tessik })
    {
        TestPairProcessor p;
        p.peakDb = -99.0f;
        p.rmsDb = -99.0f;
        TestPairEditor e (p, plugin);
        for (int i = 0; i < 30; ++i)
            e.timerCallback();
        EXPECT_LT (litColumnX (e), 0.0f);

        // The levels reach the meter on the editor's ticks; its LEDs stand away from the scale,
        // which is on the left of Lumora's meter and on the right of Tessik's.
        p.peakDb = -6.0f;
        p.rmsDb = -12.0f;
        for (int i = 0; i < 30; ++i)
            e.timerCallback();
        const float x = litColumnX (e);
        ASSERT_GE (x, 0.0f);
        if (plugin == PairPlugin::lumora)
            EXPECT_GT (x, e.meter.getWidth() * 0.5f);
        else
            EXPECT_LT (x, e.meter.getWidth() * 0.5f);
    }
}

TEST (PairMeter, HoldSurvivesReopeningTheOtherSettingsDoNot)
{
    TestPairProcessor p;
    const KestrovanMeter fresh;
    const auto defaults = MeterTestAccess::settingsOf (fresh);
    {
        TestPairEditor e (p, PairPlugin::lumora);
        EXPECT_FALSE (e.meter.isHoldMode());

        // Shift+click toggles the hold mode into the processor.
        const auto centre = e.meter.getLocalBounds().getCentre().toFloat();
        const auto now = juce::Time::getCurrentTime();
        e.meter.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), centre,
                                             juce::ModifierKeys (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::leftButtonModifier),
                                             1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &e.meter, &e.meter, now, centre, now, 1, false));
        EXPECT_TRUE (e.meter.isHoldMode());
        EXPECT_TRUE (p.meterHold.load());

        // A change in the settings panel reaches the meter and the callback stays in place;
        // applyMeterSettings limits what it passes on as the meter does.
        e.meter.setAttackMs (40.0f);
        e.meter.setBrightness (50.0f);
        EXPECT_FLOAT_EQ (MeterTestAccess::settingsOf (e.meter).attackMs, 40.0f);
        EXPECT_FLOAT_EQ (MeterTestAccess::settingsOf (e.meter).brightness, 50.0f);
        EXPECT_TRUE (e.meter.onSettingsChanged != nullptr);
        e.applyMeterSettings (5.0f, 300.0f, 2000.0f, 0.0f);
        EXPECT_FLOAT_EQ (MeterTestAccess::settingsOf (e.meter).rmsWindowMs, 1000.0f);
        EXPECT_FLOAT_EQ (MeterTestAccess::settingsOf (e.meter).brightness, 1.0f);
        EXPECT_TRUE (e.meter.onSettingsChanged != nullptr);
    }

    TestPairEditor reopened (p, PairPlugin::tessik);
    EXPECT_TRUE (reopened.meter.isHoldMode());
    const auto now = MeterTestAccess::settingsOf (reopened.meter);
    EXPECT_FLOAT_EQ (now.attackMs, defaults.attackMs);
    EXPECT_FLOAT_EQ (now.rmsWindowMs, defaults.rmsWindowMs);
    EXPECT_FLOAT_EQ (now.brightness, defaults.brightness);
}

TEST (PairHeader, ZonesLieOverTheLogoTitleAndLabelAndTheLogoOpensTheProductPage)
{
    juce::StringArray opened;
    MakerPage::setLauncher ([&] (const juce::URL& u) { opened.add (u.toString (true)); });

    for (const auto plugin : { PairPlugin::lumora, PairPlugin::tessik })
    {
        TestPairProcessor p;
        p.editorWidth = 400;
        TestPairEditor e (p, plugin);
        const bool lumora = plugin == PairPlugin::lumora;

        // What the mouse finds: the zones, not the painted logo, the title or "Link ID".
        e.setVisible (true);
        EXPECT_EQ (e.getComponentAt (10, 12), &e.logoZone);
        EXPECT_EQ (e.getComponentAt (60, 15), &e.titleZone);
        EXPECT_EQ (e.getComponentAt (e.linkIdLabel.getBounds().getCentre()), &e.linkZone);
        EXPECT_EQ (e.getComponentAt (e.linkIdBox.getBounds().getCentre()), &e.linkIdBox);
        EXPECT_EQ (e.getComponentAt (e.helpButton.getBounds().getCentre()), &e.helpButton);

        // The zones draw nothing: the header looks the same with and without them.
        const auto withZones = paintEditor (e);
        for (auto* z : { &e.logoZone, &e.titleZone, &e.linkZone })
            z->setVisible (false);
        const auto without = paintEditor (e);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 160; ++x)
                ASSERT_EQ (withZones.getPixelAt (x, y), without.getPixelAt (x, y)) << x << "," << y;
        for (auto* z : { &e.logoZone, &e.titleZone, &e.linkZone })
            z->setVisible (true);

        const juce::String page = lumora ? "https://kestrovane.com/lumora" : "https://kestrovane.com/tessik";
        EXPECT_EQ (e.logoZone.getTooltip(), "https://kestrovane.com\n" + page);

        opened.clear();
        e.logoZone.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        EXPECT_EQ (opened, juce::StringArray (page));

        // The help button's colours.
        EXPECT_EQ (e.helpButton.getButtonText(), "?");
        EXPECT_EQ (e.helpButton.findColour (juce::TextButton::buttonColourId), juce::Colour (0xff2a2a2a));
        EXPECT_EQ (e.helpButton.findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xffdaa520));
        EXPECT_EQ (e.helpButton.findColour (juce::TextButton::textColourOffId), juce::Colour (0xffbbbbbb));
        EXPECT_EQ (e.helpButton.findColour (juce::TextButton::textColourOnId), juce::Colour (0xff000000));
    }

    MakerPage::setLauncher ({});
}
