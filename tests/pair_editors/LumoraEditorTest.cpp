// Lumora's editor on real processors: the role badge, letter and knob lock by role, the master
// claim on a badge click, the bypass LED and status, its layout and texts, and the read-outs with
// a Tessik on the same Link ID.
#include "PairEditorsTestSupport.h"

using namespace pairedtest;

namespace
{
    using Editor = LumoraAudioProcessorEditor;

    const juce::Colour waitingFill (0xff2a2020), red (0xffcc2222), slaveFill (0xff1a2a1a), green (0xff4caf50),
                       masterFill (0xff2a2210), gold (0xffd4a017), grey (0xff808080);

    // How each role shows at width 300: the badge (252, 78, 32, 26) with its fill and colour and
    // the crown, the letter label, and the gain knob's alpha and mouse rule.
    struct RoleCase
    {
        LinkRole role;
        bool badge;
        juce::Colour fill, colour;
        bool crown;
        bool letterShown;
        float knobAlpha;
        bool knobTakesMouse;
    };

    const RoleCase roleCases[] = {
        { LinkRole::alone,   false, {},          grey,  false, false, 1.0f,  true },
        { LinkRole::waiting, true,  waitingFill, red,   false, true,  1.0f,  true },
        { LinkRole::slave,   true,  slaveFill,   green, false, true,  0.45f, false },
        { LinkRole::master,  true,  masterFill,  gold,  true,  true,  1.0f,  true },
    };

    const RoleCase& caseOf (LinkRole role)
    {
        for (const auto& c : roleCases)
            if (c.role == role)
                return c;
        throw std::logic_error ("no case");
    }

    const juce::Rectangle<int> badge300 { 252, 78, 32, 26 };

    // True when some pixel of the area is not grey: the background there is grey, the badge not.
    bool hasColouredPixels (const juce::Image& img, juce::Rectangle<int> area)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = img.getPixelAt (x, y);
                if (std::abs ((int) c.getRed() - (int) c.getGreen()) > 4 || std::abs ((int) c.getGreen() - (int) c.getBlue()) > 4)
                    return true;
            }
        return false;
    }

    void expectRole (Editor& editor, LumoraAudioProcessor& p)
    {
        editor.timerCallback();
        const auto& c = caseOf (p.getLinkRole());
        SCOPED_TRACE ("role " + juce::String ((int) c.role));

        const auto img = paint (editor);
        EXPECT_EQ (hasColouredPixels (img, badge300), c.badge);
        if (c.badge)
        {
            // Inside the rounded rectangle, clear of the letter and the outline.
            EXPECT_EQ (img.getPixelAt (256, 100), c.fill);
            // The left edge: the outline's 1.5 px stroke covers three quarters of the first column.
            EXPECT_TRUE (near (img.getPixelAt (252, 91), c.fill.interpolatedWith (c.colour, 0.75f), 8));
            // The crown's middle, at the badge's centre 3 to 8 px below its top.
            const auto crown = img.getPixelAt (268, 84);
            if (c.crown)
                EXPECT_TRUE (near (crown, c.fill.interpolatedWith (gold, 0.9f), 3));
            else
                EXPECT_EQ (crown, c.fill);
        }

        auto& letter = child<juce::Label> (editor, "letterLabel");
        EXPECT_EQ (letter.isVisible(), c.letterShown);
        if (c.letterShown)
        {
            EXPECT_EQ (letter.getText(), juce::String::charToString (p.getInstanceLetter()));
            EXPECT_EQ (letter.findColour (juce::Label::textColourId), c.colour);
        }

        auto& knob = child (editor, "gainKnob");
        EXPECT_NEAR (knob.getAlpha(), c.knobAlpha, 0.005f);   // kept as a byte
        EXPECT_EQ (takesMouse (knob), c.knobTakesMouse);
        // Where the mouse lands over the knob: the knob, or the editor below a locked one.
        EXPECT_EQ (editor.getComponentAt (knob.getBounds().getCentre()) == &knob, c.knobTakesMouse);
    }

    void clickBadge (Editor& editor, juce::Point<float> at = badge300.toFloat().getCentre())
    {
        // Nothing lies over the badge: the click reaches the editor itself.
        ASSERT_EQ (editor.getComponentAt (at.toInt()), &editor);
        editor.mouseDown (mouseEvent (editor, at, juce::ModifierKeys::leftButtonModifier));
        editor.mouseUp (mouseEvent (editor, at, {}));
    }

    class LumoraEditor : public PairEditorsTest
    {
    protected:
        // a alone on Link ID 1; then b, which starts on 2, joins it and both wait.
        std::unique_ptr<LumoraAudioProcessor> a = make<LumoraAudioProcessor>();
        std::unique_ptr<LumoraAudioProcessor> b;

        void bJoins()
        {
            b = make<LumoraAudioProcessor>();
            moveTo (*b, 1);
            ticks (5, *a, *b);
            ASSERT_EQ (a->getLinkRole(), LinkRole::waiting);
            ASSERT_EQ (b->getLinkRole(), LinkRole::waiting);
        }
    };
}

TEST_F (LumoraEditor, EachRoleShowsItsBadgeLetterAndKnobLock)
{
    auto editorA = open<Editor> (*a);
    tick (*a);
    ASSERT_EQ (a->getLinkRole(), LinkRole::alone);
    expectRole (*editorA, *a);

    bJoins();
    auto editorB = open<Editor> (*b);
    expectRole (*editorA, *a);
    expectRole (*editorB, *b);
    EXPECT_EQ (textOf (*editorA, "letterLabel"), "A");
    EXPECT_EQ (textOf (*editorB, "letterLabel"), "B");

    a->requestMasterClaim();
    tick (*a, *b);
    ASSERT_EQ (a->getLinkRole(), LinkRole::master);
    ASSERT_EQ (b->getLinkRole(), LinkRole::slave);
    expectRole (*editorA, *a);
    expectRole (*editorB, *b);

    // The lead moves: the new slave's knob locks, the new master's knob is free again.
    b->requestMasterClaim();
    tick (*b, *a);
    ASSERT_EQ (a->getLinkRole(), LinkRole::slave);
    ASSERT_EQ (b->getLinkRole(), LinkRole::master);
    expectRole (*editorA, *a);
    expectRole (*editorB, *b);

    // Alone again once b is gone: no badge, no letter, the knob free.
    editorB.reset();
    b.reset();
    ticks (5, *a);
    ASSERT_EQ (a->getLinkRole(), LinkRole::alone);
    expectRole (*editorA, *a);
}

TEST_F (LumoraEditor, ABadgeClickClaimsTheMasterRoleOnlyWhileWaitingOrSlave)
{
    // Alone: the click does nothing, so no claim waits for the next instance to join.
    {
        auto editor = open<Editor> (*a);
        tick (*a);
        editor->timerCallback();
        clickBadge (*editor);
        tick (*a);
    }
    bJoins();

    // Waiting: a click just outside the badge (its right and bottom edges are outside) claims
    // nothing; one inside makes the instance master.
    auto editorA = open<Editor> (*a);
    auto editorB = open<Editor> (*b);
    for (const auto outside : { juce::Point<float> (284.0f, 90.0f), juce::Point<float> (260.0f, 104.0f),
                                juce::Point<float> (251.9f, 90.0f), juce::Point<float> (260.0f, 77.9f) })
        clickBadge (*editorA, outside);
    tick (*a, *b);
    EXPECT_EQ (a->getLinkRole(), LinkRole::waiting);

    clickBadge (*editorA, { 252.0f, 78.0f });
    tick (*a, *b);
    EXPECT_EQ (a->getLinkRole(), LinkRole::master);
    EXPECT_EQ (b->getLinkRole(), LinkRole::slave);

    // Master: its click claims nothing. Were a claim pending, a would take the lead straight
    // back from b in its next tick.
    clickBadge (*editorA);
    b->requestMasterClaim();
    tick (*b, *a);
    EXPECT_EQ (b->getLinkRole(), LinkRole::master);
    EXPECT_EQ (a->getLinkRole(), LinkRole::slave);

    // Slave: the click claims.
    clickBadge (*editorA);
    tick (*a, *b);
    EXPECT_EQ (a->getLinkRole(), LinkRole::master);
    EXPECT_EQ (b->getLinkRole(), LinkRole::slave);
}

TEST_F (LumoraEditor, BypassTurnsTheLedOrangeAndNamesWhatIsBypassed)
{
    // The plug-in's own switch or the host's (its blocks then come through processBlockBypassed).
    const struct { float bypass; bool host; juce::Colour led; const char* status; } cases[] = {
        { 0.0f, false, juce::Colour (0xff6abf69), "" },
        { 1.0f, false, juce::Colour (0xffff8800), "Bypassed\nGain + Compensation" },
        { 0.0f, false, juce::Colour (0xff6abf69), "" },
        { 0.0f, true,  juce::Colour (0xffff8800), "Bypassed\nGain + Compensation" },
        { 1.0f, true,  juce::Colour (0xffff8800), "Bypassed\nGain + Compensation" },
        { 0.0f, false, juce::Colour (0xff6abf69), "" },
    };

    auto editor = open<Editor> (*a);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.bypass) + (c.host ? ", host's bypass" : ""));
        setParam (*a, "bypass", c.bypass);
        block (*a, 0.25f, c.host);
        editor->timerCallback();
        EXPECT_TRUE (near (ledPixel (*editor), c.led, 3));
        EXPECT_EQ (textOf (*editor, "bypassStatusLabel"), c.status);
        EXPECT_EQ (textColourOf (*editor, "bypassStatusLabel"), juce::Colour (0xffff3333));
    }
}

TEST_F (LumoraEditor, GainKnobBadgeAndLetterAtThreeWidths)
{
    // At 375 the lengths 32.5 and 52.5 fall on halves: they round to even.
    using R = juce::Rectangle<int>;
    const struct { int width; R knob, letter; juce::Rectangle<float> badge; } cases[] = {
        { 300, { 85, 110, 130, 157 }, { 252, 108, 36, 14 }, { 252, 78, 32, 26 } },
        { 375, { 106, 138, 162, 196 }, { 319, 127, 44, 14 }, { 319, 87, 40, 32 } },
        { 700, { 198, 256, 303, 366 }, { 609, 212, 79, 14 }, { 609, 126, 75, 61 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        b.reset();
        a.reset();
        a = make<LumoraAudioProcessor>();
        bJoins();
        a->editorWidth = c.width;
        auto editor = open<Editor> (*a);
        editor->timerCallback();

        EXPECT_EQ (child (*editor, "gainKnob").getBounds(), c.knob);
        EXPECT_EQ (child (*editor, "letterLabel").getBounds(), c.letter);

        // The badge paints and takes clicks there: its fill just inside the bottom-left corner,
        // the background just left of it, and a click just inside its bottom-right corner claims.
        const auto img = paint (*editor);
        const auto corner = c.badge.getBottomLeft().toInt();
        EXPECT_EQ (img.getPixelAt (corner.x + 4, corner.y - 4), waitingFill);
        EXPECT_NE (img.getPixelAt (corner.x - 3, corner.y - 4), waitingFill);

        clickBadge (*editor, c.badge.getBottomRight() - juce::Point<float> (0.5f, 0.5f));
        tick (*a, *b);
        EXPECT_EQ (a->getLinkRole(), LinkRole::master);
    }
}

TEST_F (LumoraEditor, GainKnobAndOwnTextsInBothLanguages)
{
    auto editor = open<Editor> (*a);
    auto& knob = child<KestrovanKnob> (*editor, "gainKnob");
    EXPECT_EQ (knob.getTitle(), "Gain");
    EXPECT_TRUE (knob.linked);
    EXPECT_DOUBLE_EQ (knob.getMinimum(), -48.0);
    EXPECT_DOUBLE_EQ (knob.getMaximum(), 48.0);
    EXPECT_NEAR (knob.getInterval(), 0.01, 1.0e-6);
    EXPECT_TRUE (knob.isDoubleClickReturnEnabled());
    EXPECT_DOUBLE_EQ (knob.getDoubleClickReturnValue(), 0.0);

    // The knob is bound to "gain" both ways.
    setParam (*a, "gain", 7.5f);
    EXPECT_DOUBLE_EQ (knob.getValue(), 7.5);
    knob.setValue (-3.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (a->getGainDb(), -3.0f);

    const struct { bool spanish; const char* title; const char* bypass; } cases[] = {
        { false, "Input gain with automatic compensation", "Bypasses gain and compensation" },
        { true, "Ganancia de entrada con compensacion automatica", "Desactiva la ganancia y la compensacion" },
    };
    for (const auto& c : cases)
    {
        editor->setLanguage (c.spanish);
        EXPECT_EQ (child<juce::TextButton> (*editor, "titleZone").getTooltip(), c.title);
        EXPECT_EQ (child<juce::ShapeButton> (*editor, "bypassButton").getTooltip(), c.bypass);
        EXPECT_EQ (textOf (*editor, "gainCaptionLabel"), "Lumora:");
        EXPECT_EQ (knob.getTitle(), "Gain");
    }

    // The letter label carries no tooltip: it takes no mouse input, so none could show.
    EXPECT_EQ (child<juce::Label> (*editor, "letterLabel").getTooltip(), "");
}

// Where two children of an editor overlap, the user sees one above the other and the mouse
// reaches one of them. Every overlap at width 300 is listed, so a new one has to say which
// lies on top.
TEST_F (LumoraEditor, WhereChildrenOverlapTheRightOneLiesOnTopAndTakesTheMouse)
{
    auto tessik = make<TessikAudioProcessor>();
    auto lumoraEditor = open<Editor> (*a);
    auto tessikEditor = open<TessikAudioProcessorEditor> (*tessik);

    struct Overlap
    {
        const char* above;
        const char* below;
        const char* takesTheMouse;
    };

    const struct { const char* name; juce::Component& editor; std::vector<Overlap> overlaps; } cases[] = {
        // The header zone carries the caption's tooltip; Lumora's status text reads over the
        // foot of its knob, Tessik's two knobs cover it; the meters stand over the status band.
        // The status band never takes the mouse.
        { "Lumora", *lumoraEditor, { { "linkZone", "linkIdLabel", "linkZone" },
                           { "bypassStatusLabel", "gainKnob", "gainKnob" },
                           { "meter", "bypassStatusLabel", "meter" } } },
        { "Tessik", *tessikEditor, { { "linkZone", "linkIdLabel", "linkZone" },
                           { "compensationKnob", "bypassStatusLabel", "compensationKnob" },
                           { "trimKnob", "bypassStatusLabel", "trimKnob" },
                           { "meter", "bypassStatusLabel", "meter" } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto& children = c.editor.getChildren();
        const auto below = [&] (const juce::Component& upper, const juce::Component& lower)
        {
            return children.indexOf (const_cast<juce::Component*> (&lower)) < children.indexOf (const_cast<juce::Component*> (&upper));
        };

        // Every overlap of two visible children is one of those listed.
        juce::StringArray found;
        for (auto* first : children)
            for (auto* second : children)
                if (first != second && first->isVisible() && second->isVisible() && below (*first, *second)
                    && first->getBounds().intersects (second->getBounds()))
                    found.add (first->getComponentID() + " over " + second->getComponentID());

        juce::StringArray listed;
        for (const auto& o : c.overlaps)
            listed.add (juce::String (o.above) + " over " + o.below);

        found.sort (false);
        listed.sort (false);
        EXPECT_EQ (found.joinIntoString (", "), listed.joinIntoString (", "));

        // In the middle of each overlap the mouse reaches the one it should.
        for (const auto& o : c.overlaps)
        {
            SCOPED_TRACE (o.above);
            const auto where = child (c.editor, o.above).getBounds().getIntersection (child (c.editor, o.below).getBounds());
            auto* hit = c.editor.getComponentAt (where.getCentre());
            auto& expected = child (c.editor, o.takesTheMouse);
            EXPECT_TRUE (hit == &expected || expected.isParentOf (hit)) << (hit != nullptr ? hit->getComponentID() : "nothing");
        }
    }
}

TEST_F (LumoraEditor, InFlowDotsRunOnlyWhileSlave)
{
    bJoins();
    auto editor = open<Editor> (*b);
    editor->timerCallback();
    setParam (*a, "gain", 9.0f);
    a->requestMasterClaim();
    block (*a);
    tick (*a, *b);
    ASSERT_EQ (b->getLinkRole(), LinkRole::slave);

    // The in-flow path runs from the left edge to the knob's centre at 0.35 of its height; its
    // part left of the knob, compared with the picture before any dot shows there.
    const auto knob = child (*editor, "gainKnob").getBounds();
    const auto path = juce::Rectangle<int> (0, knob.getY() + juce::roundToInt (0.35f * (float) knob.getHeight()) - 2,
                                            knob.getX(), 5);
    juce::Image before;
    auto changedPixels = [&]
    {
        const auto img = paint (*editor);
        int n = 0;
        for (int y = path.getY(); y < path.getBottom(); ++y)
            for (int x = path.getX(); x < path.getRight(); ++x)
                if (img.getPixelAt (x, y) != before.getPixelAt (x, y))
                    ++n;
        return n;
    };

    // Turning slave queues dots at once; they wait before their path for about 2.3 s.
    for (int i = 0; i < 143; ++i)
        editor->timerCallback();
    before = paint (*editor);
    for (int i = 0; i < 60; ++i)
        editor->timerCallback();
    EXPECT_GT (changedPixels(), 0);

    // No longer slave: they go at once.
    b->requestMasterClaim();
    tick (*b, *a);
    ASSERT_EQ (b->getLinkRole(), LinkRole::master);
    editor->timerCallback();
    EXPECT_EQ (changedPixels(), 0);
}

TEST_F (LumoraEditor, ReadOutsShowTheGainAndWhatTessikOnTheSameLinkIdApplies)
{
    auto tessik = make<TessikAudioProcessor>();
    ASSERT_EQ (tessik->getCurrentLinkId(), a->getCurrentLinkId());
    auto editor = open<Editor> (*a);

    // Before Tessik writes anything the record holds 0.
    editor->timerCallback();
    EXPECT_EQ (textOf (*editor, "gainValueLabel"), "0.0 dB");
    EXPECT_EQ (textOf (*editor, "compensationValueLabel"), "0.0 dB");

    setParam (*a, "gain", 6.0f);
    setParam (*tessik, "trim", 2.0f);
    block (*a);
    block (*tessik);
    editor->timerCallback();
    EXPECT_EQ (textOf (*editor, "gainValueLabel"), "6.0 dB");
    EXPECT_EQ (textOf (*editor, "compensationValueLabel"), "-4.0 dB");
}
