// The in-place value editor: opening, typed texts, Return, Escape, focus loss, closing races
// and destroying the knob while the editor is open or closing.
#include "KnobTestSupport.h"

#include "common/NumberTexts.h"
#include "shared/widgets/KitColours.h"

using namespace knobtest;

namespace
{
    bool editorGone (KestrovanKnob& knob)
    {
        return valueEditorOf (knob) == nullptr;
    }

    // Opens the editor, types over its selected text and presses a key, as the user would; then
    // waits until the editor is gone.
    bool typeIntoEditor (KestrovanKnob& knob, const juce::String& text, int key)
    {
        auto* editor = openEditor (knob);
        if (editor == nullptr)
            return false;

        editor->insertTextAtCaret (text);
        editor->keyPressed (juce::KeyPress (key));
        return runLoop (2000, [&] { return editorGone (knob); });
    }

    // Where the desktop animator is taking the editor, and the editor once it is there. The
    // animator runs on the real clock, so the move is completed here rather than waited for:
    // a loaded machine can stretch its 200 ms without bound.
    juce::Rectangle<int> growIntoPlace (juce::TextEditor& editor)
    {
        auto& animator = juce::Desktop::getInstance().getAnimator();
        EXPECT_TRUE (animator.isAnimating (&editor));
        const auto destination = animator.getComponentDestination (&editor);
        animator.cancelAnimation (&editor, true);
        EXPECT_EQ (editor.getBounds(), destination);
        return destination;
    }
}

TEST (KnobValueEditor, OpensSmallAndGrowsIntoPlace)
{
    auto& animator = juce::Desktop::getInstance().getAnimator();
    KestrovanKnob knob;
    setUp (knob, 81, 110);   // half the width is 40.5: rounds to the even 40
    knob.setValue (12.5);
    auto* opened = openEditorNow (knob);
    ASSERT_NE (opened, nullptr);

    auto& editor = *opened;
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (30, 68, 20, 11));
    EXPECT_TRUE (editor.isVisible());
    EXPECT_EQ (editor.getParentComponent(), &knob);
    EXPECT_NE (&editor.getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());
    EXPECT_EQ (editor.getHighlightedRegion(), juce::Range<int> (0, editor.getTotalNumChars()));
    EXPECT_FLOAT_EQ (editor.getFont().getHeight(), 14.0f);
    EXPECT_EQ (editor.findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xff1a1a1a));
    EXPECT_EQ (editor.findColour (juce::TextEditor::textColourId), KitColours::accent);
    EXPECT_EQ (editor.findColour (juce::TextEditor::focusedOutlineColourId), KitColours::accent);
    EXPECT_EQ (editor.findColour (juce::TextEditor::outlineColourId), KitColours::accent.withAlpha ((juce::uint8) 0xcc));
    EXPECT_EQ (editor.getJustificationType(), juce::Justification::centred);
    EXPECT_EQ (editor.getLeftIndent(), 4);
    EXPECT_EQ (editor.getTopIndent(), 2);

    EXPECT_EQ (growIntoPlace (editor), juce::Rectangle<int> (20, 60, 40, 22));
    EXPECT_FLOAT_EQ (editor.getAlpha(), 1.0f);

    // A second plain double-click commits; the editor starts shrinking away, then closes.
    knob.mouseDoubleClick (mouseEvent (knob, 40, 40, mods (0), 2));
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (20, 60, 40, 22));
    EXPECT_TRUE (animator.isAnimating (&editor));
    EXPECT_EQ (animator.getComponentDestination (&editor), juce::Rectangle<int> (30, 68, 20, 11));
    EXPECT_TRUE (runLoop (2000, [&] { return editorGone (knob); }));
    EXPECT_DOUBLE_EQ (knob.getValue(), 12.5);
}

namespace
{
    struct EditorGeometryCase
    {
        int width, height;
        float fontScale;
        juce::Rectangle<int> start, grown, shrunk;
        float fontHeight;
    };
}

TEST (KnobValueEditor, GeometryFollowsTheWidth)
{
    // Half the width (halves to even) wide, centred with truncation, at the rounded text line;
    // it grows from a quarter-offset box 8 px lower and shrinks to half its size, 8 px lower,
    // fading out. The font follows the width alone, never the knob's font scale.
    const EditorGeometryCase cases[] = {
        //  w    h    scale  start               grown               shrunk              font
        {  46,  62, 0.85f, { 16, 43, 11, 11 }, { 11, 35, 23, 22 }, { 17, 43, 11, 11 }, 10.0f },
        {  70,  95, 1.0f,  { 25, 60, 17, 11 }, { 17, 52, 35, 22 }, { 26, 60, 17, 11 }, 12.6f },
        {  83, 110, 1.0f,  { 30, 69, 21, 11 }, { 20, 61, 42, 22 }, { 31, 69, 21, 11 }, 14.0f },
    };

    auto& animator = juce::Desktop::getInstance().getAnimator();

    for (const auto& c : cases)
    {
        // The moves: growing in 200 ms to full opacity, shrinking in 180 ms to none.
        const auto textY = KnobModel::layoutFor (c.width, c.height, false, c.fontScale)->valueTextY;
        const auto opening = KnobModel::editorOpening (c.width, textY);
        EXPECT_EQ (opening.from, c.start) << c.width;
        EXPECT_EQ (opening.to, c.grown) << c.width;
        EXPECT_EQ (opening.alpha, 1.0f);
        EXPECT_EQ (opening.milliseconds, 200);
        const auto closing = KnobModel::editorClosing (c.grown);
        EXPECT_EQ (closing.from, c.grown) << c.width;
        EXPECT_EQ (closing.to, c.shrunk) << c.width;
        EXPECT_EQ (closing.alpha, 0.0f);
        EXPECT_EQ (closing.milliseconds, 180);
        EXPECT_NEAR (KnobModel::editorFontHeight (c.width), c.fontHeight, 1.0e-4f) << c.width;

        // The knob's editor makes them.
        KestrovanKnob knob;
        setUp (knob, c.width, c.height);
        knob.fontScale = c.fontScale;
        auto* opened = openEditorNow (knob);
        ASSERT_NE (opened, nullptr);
        auto& editor = *opened;
        EXPECT_EQ (editor.getBounds(), c.start) << c.width;
        EXPECT_NEAR (editor.getFont().getHeight(), c.fontHeight, 1.0e-4f) << c.width;
        EXPECT_EQ (growIntoPlace (editor), c.grown) << c.width;

        editor.onEscapeKey();
        EXPECT_EQ (animator.getComponentDestination (&editor), c.shrunk) << c.width;
        ASSERT_TRUE (runLoop (2000, [&] { return editorGone (knob); }));
    }
}

TEST (KnobValueEditor, RoundedLookPaintsADarkBoxWithAnAccentOutline)
{
    // The look of an open editor, painted straight into an image: the outline is the same
    // whether the editor has the focus or not.
    KestrovanKnob knob;
    setUp (knob);
    auto* opened = openEditor (knob);
    ASSERT_NE (opened, nullptr);
    auto* look = dynamic_cast<juce::TextEditor::LookAndFeelMethods*> (&opened->getLookAndFeel());
    ASSERT_NE (look, nullptr);
    juce::TextEditor editor;
    editor.setSize (40, 22);

    juce::Image background (juce::Image::ARGB, 40, 22, true);
    {
        juce::Graphics g (background);
        look->fillTextEditorBackground (g, 40, 22, editor);
    }
    EXPECT_EQ (background.getPixelAt (20, 11), juce::Colour (0xff1a1a1a));
    EXPECT_EQ (background.getPixelAt (0, 11), juce::Colour (0xff1a1a1a));
    // Corner radius 3: the corner pixel is left (nearly) empty, one pixel in from it is not.
    EXPECT_LT (background.getPixelAt (0, 0).getAlpha(), 100);
    EXPECT_EQ (background.getPixelAt (3, 3), juce::Colour (0xff1a1a1a));

    juce::Image outline (juce::Image::ARGB, 40, 22, true);
    {
        juce::Graphics g (outline);
        look->drawTextEditorOutline (g, 40, 22, editor);
    }
    // A 1 px line on the half-pixel: the edge rows and columns are wholly covered.
    const auto expected = KitColours::accent.withAlpha ((juce::uint8) 0xcc);
    for (auto p : { juce::Point<int> (20, 0), juce::Point<int> (20, 21), juce::Point<int> (0, 11), juce::Point<int> (39, 11) })
    {
        const auto px = outline.getPixelAt (p.x, p.y);
        EXPECT_NEAR (px.getAlpha(), expected.getAlpha(), 3) << p.toString();
        EXPECT_NEAR (px.getRed(), expected.getRed(), 3) << p.toString();
        EXPECT_NEAR (px.getGreen(), expected.getGreen(), 3) << p.toString();
        EXPECT_NEAR (px.getBlue(), expected.getBlue(), 3) << p.toString();
    }
    EXPECT_EQ (outline.getPixelAt (20, 11).getAlpha(), 0);
    EXPECT_EQ (outline.getPixelAt (1, 11).getAlpha(), 0);
}

TEST (KnobValueEditor, OpensAtTheTextLineOfACentredPairKnob)
{
    // Only the pair's knob without texts is centred: valueTextY = 100 + 21 + 2; Wendrax's stays
    // at the top, valueTextY = 50 + 21 + 2.
    KestrovanKnob knob;
    setUp (knob, 100, 200);
    knob.showTexts = false;
    auto* editor = openEditorNow (knob);
    ASSERT_NE (editor, nullptr);
    const int textY = thisBuild == P ? 123 : 73;
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (25 + 12, textY + 8, 25, 11));
}

TEST (KnobValueEditor, InitialTextPerVariant)
{
    struct Case { KitVariant variant; bool textFunction; const char* text; };
    const auto cases = forThisBuild<Case> ({
        { W, false, "12.50" },
        { W, true,  "12.5 dB" },
        { P, false, "12.50" },
        { P, true,  "12.50" },
    });

    for (const auto& c : cases)
    {
        KestrovanKnob knob;
        setUp (knob);
        knob.setTextValueSuffix (" Hz");
        if (c.textFunction)
            knob.textFromValueFunction = [] (double v) { return juce::String (v, 1) + " dB"; };
        knob.setValue (12.5);
        auto* editor = openEditor (knob);
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getText(), juce::String (c.text)) << c.textFunction;
    }
}

namespace
{
    struct TypedCase
    {
        const char* name;
        KitVariant variant;
        const char* text;
        int parse;        // 0: none, 1: doubles the number, 2: always NaN
        double expected;  // from 50 on 0..100 with default 30
        bool flash;
    };

    void PrintTo (const TypedCase& c, std::ostream* os) { *os << c.name; }

    class KnobTypedText : public ::testing::TestWithParam<TypedCase> {};
}

TEST_P (KnobTypedText, ReturnAppliesTheParsedValue)
{
    const auto& c = GetParam();
    KestrovanKnob knob;
    setUp (knob);
    knob.setDoubleClickReturnValue (true, 30.0);
    knob.setValue (50.0, juce::dontSendNotification);
    if (c.parse == 1)
        knob.valueFromTextFunction = [] (const juce::String& t) { return 2.0 * t.getDoubleValue(); };
    if (c.parse == 2)
        knob.valueFromTextFunction = [] (const juce::String&) { return std::numeric_limits<double>::quiet_NaN(); };

    std::vector<double> seen;
    knob.onValueChange = [&] { seen.push_back (knob.getValue()); };

    EXPECT_TRUE (typeIntoEditor (knob, juce::String::fromUTF8 (c.text), juce::KeyPress::returnKey));

    EXPECT_DOUBLE_EQ (knob.getValue(), c.expected);
    EXPECT_EQ (flashAlpha (knob) > 0, c.flash);
    EXPECT_EQ (seen.size(), c.expected == 50.0 ? 0u : 1u);
    for (auto v : seen)
        EXPECT_FALSE (std::isnan (v));
}

INSTANTIATE_TEST_SUITE_P (Editor, KnobTypedText, ::testing::ValuesIn (forThisBuild<TypedCase> ({
    //        name             variant text          parse expected flash
    TypedCase { "Number",        W, "42",          0,    42.0,    false },
    TypedCase { "NumberPair",    P, "42",          0,    42.0,    false },
    TypedCase { "Decimals",      P, "12.25",       0,    12.25,   false },
    TypedCase { "LeadingNumber", W, "7.5 dB",      0,    7.5,     false },
    TypedCase { "AboveRange",    W, "150",         0,    100.0,   false },
    TypedCase { "BelowRange",    P, "-20",         0,    0.0,     false },
    TypedCase { "NoNumber",      W, "abc",         0,    0.0,     false },
    TypedCase { "NoNumberPair",  P, "abc",         0,    0.0,     false },
    TypedCase { "Empty",         P, "",            0,    0.0,     false },
    // Text that reads as NaN leaves the value alone; infinities clamp.
    TypedCase { "NaN",           W, "nan",         0,    50.0,    false },
    TypedCase { "NaNPair",       P, "NaN",         0,    50.0,    false },
    TypedCase { "NegNaN",        P, "-nan",        0,    50.0,    false },
    TypedCase { "Inf",           W, "inf",         0,    100.0,   false },
    TypedCase { "MinusInfPair",  P, "-inf",        0,    0.0,     false },
    TypedCase { "HugeExponent",  W, "1e999",       0,    100.0,   false },
    TypedCase { "ParseFunction", W, "21",          1,    42.0,    false },
    TypedCase { "ParseIgnored",  P, "21",          1,    21.0,    false },
    TypedCase { "ParseNaN",      W, "21",          2,    50.0,    false },
    TypedCase { "ParseNaNPair",  P, "21",          2,    21.0,    false },
    // The default flashes the knob, within 0.0001.
    TypedCase { "Default",       W, "30",          0,    30.0,    true },
    TypedCase { "NearDefault",   P, "30.00005",    0,    30.00005, true },
    TypedCase { "NotDefault",    P, "30.001",      0,    30.001,  false },
    TypedCase { "DefaultParsed", W, "15",          1,    30.0,    true } })),
    [] (const auto& info) { return std::string (info.param.name); });

// Texts that JUCE's own number reader reads as other numbers (the top or the bottom of the range,
// or 0) run at what they mean.
TEST (KnobValueEditor, TypedNumbersRunAtWhatTheyMean)
{
    for (const auto& n : NumberTexts::all())
    {
        KestrovanKnob knob;
        setUp (knob, 81, 110, -50.0, 50.0);
        knob.setValue (20.0, juce::dontSendNotification);

        ASSERT_TRUE (typeIntoEditor (knob, n.text, juce::KeyPress::returnKey)) << n.why;
        EXPECT_EQ (knob.getValue(), n.meaning) << n.why;
    }
}

TEST (KnobValueEditor, TypingTheCurrentDefaultStillFlashes)
{
    KestrovanKnob knob;
    setUp (knob);
    knob.setDoubleClickReturnValue (true, 30.0);
    knob.setValue (30.0);
    ASSERT_TRUE (typeIntoEditor (knob, "30", juce::KeyPress::returnKey));
    EXPECT_GT (flashAlpha (knob), 31);    // more than half the full flash
    EXPECT_TRUE (KnobTestAccess::isAnimating (knob));
    EXPECT_DOUBLE_EQ (knob.getValue(), 30.0);
}

TEST (KnobValueEditor, EscapeChangesNothing)
{
    KestrovanKnob knob;
    setUp (knob);
    knob.setValue (40.0, juce::dontSendNotification);
    int changes = 0;
    knob.onValueChange = [&] { ++changes; };
    EXPECT_TRUE (typeIntoEditor (knob, "75", juce::KeyPress::escapeKey));
    EXPECT_DOUBLE_EQ (knob.getValue(), 40.0);
    EXPECT_EQ (changes, 0);
    EXPECT_EQ (flashAlpha (knob), 0);
}

TEST (KnobValueEditor, WhileOpenOrClosingOtherGesturesWait)
{
    auto& animator = juce::Desktop::getInstance().getAnimator();
    KestrovanKnob knob;
    setUp (knob);
    knob.setDoubleClickReturnValue (true, 10.0);
    knob.setValue (40.0);
    auto* opened = openEditor (knob);
    ASSERT_NE (opened, nullptr);
    auto& editor = *opened;

    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 1.0f;
    knob.mouseWheelMove (mouseEvent (knob, 40, 40, {}), wheel);
    knob.mouseDown (mouseEvent (knob, 40, 500, mods (0)));
    knob.mouseDrag (mouseEvent (knob, 40, 0, mods (0)));
    EXPECT_DOUBLE_EQ (knob.getValue(), 40.0);

    // Ctrl+double-click resets even now, and leaves the editor open and not closing.
    knob.mouseDoubleClick (mouseEvent (knob, 40, 40, mods (juce::ModifierKeys::ctrlModifier), 2));
    EXPECT_DOUBLE_EQ (knob.getValue(), 10.0);
    EXPECT_EQ (valueEditorOf (knob), &editor);
    EXPECT_NE (animator.getComponentDestination (&editor), KnobModel::editorClosing (editor.getBounds()).to);

    // Commit (Return), then try everything again while it is closing: Return with another
    // text, Escape, a plain double-click, the wheel and a drag.
    editor.insertTextAtCaret ("60");
    const auto closingTarget = KnobModel::editorClosing (editor.getBounds()).to;
    editor.onReturnKey();
    EXPECT_EQ (animator.getComponentDestination (&editor), closingTarget);
    editor.setText ("90");
    editor.onReturnKey();
    editor.onEscapeKey();
    knob.mouseDoubleClick (mouseEvent (knob, 40, 40, mods (0), 2));
    EXPECT_EQ (valueEditorOf (knob), &editor);
    knob.mouseWheelMove (mouseEvent (knob, 40, 40, {}), wheel);
    knob.mouseDown (mouseEvent (knob, 40, 500, mods (0)));
    knob.mouseDrag (mouseEvent (knob, 40, 0, mods (0)));
    EXPECT_DOUBLE_EQ (knob.getValue(), 10.0);

    EXPECT_TRUE (runLoop (2000, [&] { return editorGone (knob); }));
    EXPECT_DOUBLE_EQ (knob.getValue(), 60.0);

    // Closed again: a plain double-click opens a fresh editor.
    knob.mouseDoubleClick (mouseEvent (knob, 40, 40, mods (0), 2));
    EXPECT_NE (valueEditorOf (knob), nullptr);
}

TEST (KnobValueEditor, DestroyingTheKnobWithTheEditorOpenOrClosing)
{
    // 0: open and animating, 1: commit pending, 2: cancel pending, 3: closing animation under way.
    for (int stage = 0; stage < 4; ++stage)
    {
        double applied = -1.0;
        {
            auto knob = std::make_unique<KestrovanKnob>();
            setUp (*knob);
            knob->setValue (40.0);
            auto* editor = openEditor (*knob);
            ASSERT_NE (editor, nullptr);
            editor->insertTextAtCaret ("70");
            if (stage == 1 || stage == 3)
                editor->onReturnKey();
            if (stage == 2)
                editor->onEscapeKey();
            if (stage == 3)
                runLoop (30);   // the queued apply may run; the knob survives it either way
            applied = knob->getValue();
            knob.reset();
        }
        runLoop (400);
        EXPECT_FALSE (juce::Desktop::getInstance().getAnimator().isAnimating());
        EXPECT_TRUE (applied == 40.0 || (stage == 3 && applied == 70.0)) << stage;
    }
}

//==============================================================================
// Focus loss needs a real window, so this runs on the virtual X server.
namespace
{
    struct FocusWindow : juce::Component
    {
        KestrovanKnob knob;
        juce::TextEditor other;

        FocusWindow()
        {
            setUp (knob);
            addChildComponent (knob);
            addAndMakeVisible (other);
            other.setBounds (100, 10, 80, 24);
            setSize (200, 140);
            setOpaque (true);
            addToDesktop (juce::ComponentPeer::windowIsTemporary);
            setVisible (true);
        }

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
    };

    // Shows the window and opens the knob's editor with the keyboard focus; null when either
    // does not happen.
    juce::TextEditor* openFocusedEditor (FocusWindow& window)
    {
        window.toFront (true);
        runLoop (300, [&] { return window.isShowing(); });
        auto* editor = window.isShowing() ? openEditor (window.knob) : nullptr;
        if (editor == nullptr || ! runLoop (3000, [&] { return editor->hasKeyboardFocus (false); }))
            return nullptr;
        return editor;
    }
}

TEST (KnobValueEditor, FocusLossCommits)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "needs an X server (run under xvfb-run)";

    FocusWindow window;
    auto& knob = window.knob;
    knob.setValue (20.0);
    auto* editor = openFocusedEditor (window);
    ASSERT_NE (editor, nullptr) << "the editor did not open with the keyboard focus";
    editor->insertTextAtCaret ("64");

    window.other.grabKeyboardFocus();
    EXPECT_TRUE (runLoop (3000, [&] { return editorGone (knob); }));
    EXPECT_DOUBLE_EQ (knob.getValue(), 64.0);
}

TEST (KnobValueEditor, ClosingLeavesNoWindowWithoutItsLook)
{
    // The editor's look goes with the editor. A window that still used it (the text editor's
    // own right-click menu) would lose its look under it, which JUCE asserts on
    // (juce_LookAndFeel.cpp).
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "needs an X server (run under xvfb-run)";

    FocusWindow window;
    auto& knob = window.knob;
    auto* editor = openFocusedEditor (window);
    ASSERT_NE (editor, nullptr) << "the editor did not open with the keyboard focus";

    const juce::ModifierKeys rightButton (juce::ModifierKeys::rightButtonModifier);
    editor->mouseDown (mouseEvent (*editor, 10, 10, rightButton));
    editor->mouseUp (mouseEvent (*editor, 10, 10, rightButton));
    runLoop (50);

    std::vector<std::pair<juce::Component::SafePointer<juce::Component>, juce::LookAndFeel*>> looks;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        looks.emplace_back (desktop.getComponent (i), &desktop.getComponent (i)->getLookAndFeel());

    editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (runLoop (2000, [&] { return editorGone (knob); }));

    for (auto& [component, look] : looks)
        if (component != nullptr)
            EXPECT_EQ (&component->getLookAndFeel(), look) << component->getName();

    juce::PopupMenu::dismissAllActiveMenus();
    runLoop (50);
}
