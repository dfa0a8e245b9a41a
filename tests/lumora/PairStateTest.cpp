// The pair's saved state: the format both plug-ins write and the rules by which they load it.
#include "gainpair/settings/PairState.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include "common/CommaDecimalLocale.h"
#include "common/HostileStates.h"
#include "common/NumberTexts.h"
#include "common/StateBlobs.h"
#include "common/StandInProcessor.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

namespace
{
    // The smallest processor that owns a parameter tree like the pair's.
    struct TreeOwner : StandInProcessor, PairEditorSettings
    {
        // The tree's type "PARAMETERS" becomes the root tag of every state this owner writes, and
        // it is the tag a load checks. The checks below accept it in any letter case and refuse
        // any other spelling.
        TreeOwner()
            : parameters (*this, nullptr, "PARAMETERS", layout())
        {
        }

        // There are two parameters: gain from -48 to 48 dB in 0.01 steps with default 0, and an
        // integer Link ID from 1 to 50 with default 1. These defaults are what unusable values
        // fall back to in ParameterValuesAreScreened.
        static juce::AudioProcessorValueTreeState::ParameterLayout layout()
        {
            juce::AudioProcessorValueTreeState::ParameterLayout l;
            l.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "gain", 1 }, "Gain",
                                                                juce::NormalisableRange<float> (-48.0f, 48.0f, 0.01f), 0.0f));
            l.add (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "linkID", 1 }, "Link ID", 1, 50, 1));
            return l;
        }

        // Reads the tree's raw atomic, so the result is in the parameter's own units (dB, link
        // number), not the 0..1 form.
        float value (const char* id) { return parameters.getRawParameterValue (id)->load(); }

        void setValue (const char* id, float v)
        {
            auto* p = parameters.getParameter (id);
            // setValueNotifyingHost takes a normalised value, so a plain value such as -17.33 dB
            // is first mapped through the parameter's range.
            p->setValueNotifyingHost (p->convertTo0to1 (v));
        }

        // Both state calls go straight to PairState with the tree and this object as the settings,
        // so the tests take the same path a host does.
        void getStateInformation (juce::MemoryBlock& dest) override { PairState::write (parameters, *this, dest); }
        void setStateInformation (const void* d, int n) override { PairState::load (d, n, parameters, *this); }

        juce::AudioProcessorValueTreeState parameters;
    };

    // Wraps any XML in JUCE's binary framing, so hand-built states reach the load through the
    // host's entry point.
    juce::MemoryBlock blobOf (const juce::XmlElement& xml)
    {
        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary (xml, blob);
        return blob;
    }

    void load (TreeOwner& p, const juce::MemoryBlock& blob)
    {
        p.setStateInformation (blob.getData(), (int) blob.getSize());
    }

    // A state with the given root attribute and the parameters at gain 3, Link ID 4.
    juce::XmlElement stateWith (const char* attribute, const char* text, const char* tag = "PARAMETERS")
    {
        // The root tag defaults to the tree's type. A null attribute leaves the root with no
        // setting at all, which is the "nothing present" case of LoadRulesOfTheSettings.
        juce::XmlElement root (tag);
        if (attribute != nullptr)
            root.setAttribute (attribute, text);
        // Gain 3 and Link ID 4 differ from the defaults (0, 1) and from the values the tests set
        // beforehand (-1, 20), so each test can tell whether the children were applied.
        auto* gain = root.createNewChildElement ("PARAM");
        gain->setAttribute ("id", "gain");
        gain->setAttribute ("value", 3.0);
        auto* link = root.createNewChildElement ("PARAM");
        link->setAttribute ("id", "linkID");
        link->setAttribute ("value", 4.0);
        return root;
    }

    void setOddSettings (PairEditorSettings& s)
    {
        s.uiScale = 1.1f;   // not exact in binary: the text must carry every bit
        // 437 lies inside the 300..700 range that loading keeps, so it must come back unchanged.
        s.editorWidth = 437;
        s.tooltipsOn = true;
        s.isSpanish = false;
        s.meterHold = true;
    }
}

TEST (PairState, WritesTheTreeAndTheFiveSettingsOnTheRoot)
{
    TreeOwner p;
    setOddSettings (p);
    p.setValue ("gain", 6.5f);
    p.setValue ("linkID", 12.0f);

    juce::MemoryBlock blob;
    p.getStateInformation (blob);
    // The block must hold more than 8 bytes, so the memcmp below cannot read past a short block
    // and the header is followed by content.
    ASSERT_GT (blob.getSize(), 8u);
    // "VC2!" is the marker JUCE's copyXmlToBinary writes first, and getXmlFromBinary looks for it.
    EXPECT_EQ (std::memcmp (blob.getData(), "VC2!", 4), 0);

    auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PARAMETERS");
    // Booleans are written as "1" and "0", and the width as plain integer text.
    EXPECT_EQ (xml->getStringAttribute ("editorWidth"), "437");
    EXPECT_EQ (xml->getStringAttribute ("tooltipsOn"), "1");
    EXPECT_EQ (xml->getStringAttribute ("isSpanish"), "0");
    EXPECT_EQ (xml->getStringAttribute ("meterHold"), "1");
    // The value is compared after narrowing back to float, so the text only has to hold enough
    // digits to give back the same float.
    EXPECT_EQ ((float) xml->getDoubleAttribute ("uiScale"), 1.1f);

    // Parameters are written as PARAM children with id and value attributes, the form the tree's
    // own state uses.
    auto* gain = xml->getChildByAttribute ("id", "gain");
    ASSERT_NE (gain, nullptr);
    EXPECT_EQ (gain->getTagName(), "PARAM");
    EXPECT_DOUBLE_EQ (gain->getDoubleAttribute ("value"), 6.5);
    ASSERT_NE (xml->getChildByAttribute ("id", "linkID"), nullptr);
    EXPECT_DOUBLE_EQ (xml->getChildByAttribute ("id", "linkID")->getDoubleAttribute ("value"), 12.0);
}

TEST (PairState, RoundTripIsExact)
{
    TreeOwner a, b;
    setOddSettings (a);
    a.setValue ("gain", -17.33f);
    a.setValue ("linkID", 37.0f);

    juce::MemoryBlock first, second;
    a.getStateInformation (first);
    // Write, load into a fresh owner, write again: identical bytes mean nothing was lost,
    // reordered or reformatted on the way.
    load (b, first);
    b.getStateInformation (second);

    EXPECT_EQ (first, second);
    EXPECT_EQ (b.uiScale.load(), 1.1f);
    EXPECT_EQ (b.editorWidth.load(), 437);
    EXPECT_TRUE (b.tooltipsOn.load());
    EXPECT_FALSE (b.isSpanish.load());
    EXPECT_TRUE (b.meterHold.load());
    // Gain is compared with a's own value rather than -17.33, so whatever the parameter made of
    // that number is what must return.
    EXPECT_EQ (b.value ("gain"), a.value ("gain"));
    EXPECT_EQ (b.value ("linkID"), 37.0f);
}

TEST (PairState, LoadDoesNotDependOnTheNumericLocale)
{
    // While a decimal-comma locale is in force, write and load must still agree. A reader that
    // followed the C locale would stop at the point in "0.75" or "-3.5". The test is skipped if no
    // such locale can be built.
    CommaDecimalLocale locale;
    if (! locale.ready())
        GTEST_SKIP() << "no locale with a decimal comma could be built";

    TreeOwner a, b;
    // Each value has a fractional part, so a misread decimal separator would show.
    a.uiScale = 0.75f;
    a.setValue ("gain", -3.5f);
    a.setValue ("linkID", 9.0f);

    juce::MemoryBlock blob;
    a.getStateInformation (blob);
    load (b, blob);

    EXPECT_EQ (b.value ("gain"), -3.5f);
    EXPECT_EQ (b.value ("linkID"), 9.0f);
    EXPECT_EQ (b.uiScale.load(), 0.75f);
}

TEST (PairState, LoadRulesOfTheSettings)
{
    struct Case
    {
        const char* attribute;
        const char* text;
        std::optional<float> uiScale;
        std::optional<int> editorWidth;
        std::optional<bool> tooltipsOn;
    };

    // Before each load: uiScale 0.8, editorWidth 555, tooltipsOn true.
    const Case cases[] = {
        { "uiScale", "0.75", 0.75f, 555, true },
        { "uiScale", "1.5", 1.5f, 555, true },
        { "uiScale", "0.5", 0.5f, 555, true },
        { "uiScale", "0.49", 1.0f, 555, true },
        { "uiScale", "1.51", 1.0f, 555, true },
        { "uiScale", "nan", 1.0f, 555, true },
        { "uiScale", "inf", 1.0f, 555, true },
        { "uiScale", "1e400", 1.0f, 555, true },
        { "uiScale", "wide", 1.0f, 555, true },
        { "uiScale", "", 1.0f, 555, true },
        { "editorWidth", "250", 0.8f, 300, true },
        { "editorWidth", "900", 0.8f, 700, true },
        { "editorWidth", "512", 0.8f, 512, true },
        { "editorWidth", " 450px", 0.8f, 450, true },
        { "editorWidth", "wide", 0.8f, 300, true },
        { "editorWidth", "99999999999999999999999", 0.8f, 700, true },
        { "editorWidth", "-99999999999999999999999", 0.8f, 300, true },
        { "editorWidth", "4294967796", 0.8f, 700, true },   // 2^32 + 500 must not wrap to 500
        { "tooltipsOn", "0", 0.8f, 555, false },
        { "tooltipsOn", "7", 0.8f, 555, true },
        { "tooltipsOn", "no", 0.8f, 555, false },
        { "tooltipsOn", "4294967296", 0.8f, 555, true },    // 2^32 must not wrap to 0
        { nullptr, nullptr, 0.8f, 555, true },              // nothing present: nothing changes
    };

    // The table shows these rules. An absent attribute leaves its setting as it was. uiScale is
    // kept only within 0.5..1.5 inclusive; anything else (non-finite, unparseable, empty, out of
    // range) resets it to 1.0, not to the 0.8 it held. editorWidth takes the leading integer of
    // its text and is clamped to 300..700: " 450px" gives 450, "wide" reads 0 and becomes 300, and
    // huge texts saturate instead of wrapping. tooltipsOn is true for any nonzero leading integer.
    for (const auto& c : cases)
    {
        // A failure is labelled with the attribute and its text, or "(none)" for the empty case.
        SCOPED_TRACE (juce::String (c.attribute != nullptr ? c.attribute : "(none)") + "=" + (c.text != nullptr ? c.text : ""));
        TreeOwner p;
        // The starting values lie off every expected result, so each case shows whether its text
        // was taken, reset or ignored.
        p.uiScale = 0.8f;
        p.editorWidth = 555;
        p.tooltipsOn = true;

        load (p, blobOf (stateWith (c.attribute, c.text)));

        // Every case fills all three optionals, so these dereferences always have a value.
        EXPECT_EQ (p.uiScale.load(), *c.uiScale);
        EXPECT_EQ (p.editorWidth.load(), *c.editorWidth);
        EXPECT_EQ (p.tooltipsOn.load(), *c.tooltipsOn);
        // Gain is checked in every case: a bad setting text must not stop the parameters from
        // loading.
        EXPECT_EQ (p.value ("gain"), 3.0f);
    }
}

TEST (PairState, OnlyAPairStateChangesAnything)
{
    const std::string entityBomb = "<!DOCTYPE PARAMETERS [<!ENTITY a \"aaaaaaaaaa\">]><PARAMETERS editorWidth=\"600\">&a;</PARAMETERS>";

    // accepted is what load must return. When true, both the width (600) and the gain (3) come
    // from the state; when false, neither changes, so nothing is ever half loaded.
    struct Case { const char* what; juce::MemoryBlock blob; bool accepted; };
    std::vector<Case> cases {
        { "the tree's root", blobOf (stateWith ("editorWidth", "600")), true },
        { "root in other letter case", blobOf (stateWith ("editorWidth", "600", "Parameters")), true },
        { "another root", blobOf (stateWith ("editorWidth", "600", "Parameterz")), false },
        { "Wendrax-like root with children", blobOf (stateWith ("editorWidth", "600", "Settings")), false },
        { "not binary XML", juce::MemoryBlock ("garbage!garbage!", 16), false },
        { "declarations", StateBlobs::frame (entityBomb), false },
        { "empty", juce::MemoryBlock(), false },
    };
    // Every state HostileStates builds for this root tag and parameter id must be refused.
    for (auto& c : HostileStates::all ("PARAMETERS", "gain"))
        cases.push_back ({ c.name, c.blob, false });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TreeOwner p;
        // The width and gain start away from the state's 600 and 3, so any change made by the load
        // is visible.
        p.editorWidth = 555;
        p.setValue ("gain", -1.0f);

        // load is called directly because its boolean result is dropped by setStateInformation.
        EXPECT_EQ (PairState::load (c.blob.getData(), (int) c.blob.getSize(), p.parameters, p), c.accepted);
        EXPECT_EQ (p.editorWidth.load(), c.accepted ? 600 : 555);
        EXPECT_EQ (p.value ("gain"), c.accepted ? 3.0f : -1.0f);
    }
}

TEST (PairState, ParameterValuesAreScreened)
{
    // Texts that are not numbers, or are not finite as a float (1e39 is past float's range), give
    // the parameter's default. Finite values outside the range are clamped, and Link ID is rounded
    // to a whole number ("7.6" gives 8).
    struct Case { const char* gainText; const char* linkText; float gain; float linkId; };
    std::vector<Case> cases {
        { "12.5", "7", 12.5f, 7.0f },
        { "nan", "nan", 0.0f, 1.0f },           // not numbers: defaults
        { "1e39", "-inf", 0.0f, 1.0f },         // not finite as a float: defaults
        { "480", "999", 48.0f, 50.0f },         // out of range: clamped by the parameter
        { "-480", "-3", -48.0f, 1.0f },
        { "abc", "7.6", 0.0f, 8.0f },
    };

    // Texts JUCE's own reader reads as other numbers run at what they mean.
    for (const auto& n : NumberTexts::all())
        cases.push_back ({ n.text, n.text, (float) juce::jlimit (-48.0, 48.0, n.meaning),
                           (float) juce::roundToInt (juce::jlimit (1.0, 50.0, n.meaning)) });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.gainText) + " / " + c.linkText);
        TreeOwner p;
        // Both parameters start at 20, so a default or a clamp shows against it.
        p.setValue ("gain", 20.0f);
        p.setValue ("linkID", 20.0f);

        // The state has no root attribute, and its two values are then replaced by the case's
        // texts.
        auto state = stateWith (nullptr, nullptr);
        state.getChildByAttribute ("id", "gain")->setAttribute ("value", c.gainText);
        state.getChildByAttribute ("id", "linkID")->setAttribute ("value", c.linkText);
        load (p, blobOf (state));

        // Gain is compared with a float tolerance, while Link ID is a whole number and is compared
        // exactly.
        EXPECT_FLOAT_EQ (p.value ("gain"), c.gain);
        EXPECT_EQ (p.value ("linkID"), c.linkId);
        EXPECT_TRUE (std::isfinite (p.value ("gain")));

        // Saved, it loads to the same values.
        juce::MemoryBlock saved;
        // Saving the screened values and loading them again must change nothing, so screening is
        // stable across saves.
        p.getStateInformation (saved);
        TreeOwner q;
        load (q, saved);
        EXPECT_EQ (q.value ("gain"), p.value ("gain"));
        EXPECT_EQ (q.value ("linkID"), p.value ("linkID"));
    }
}

TEST (PairState, OnlyWhatTheTreeKnowsIsKept)
{
    // A state loaded with junk is saved again exactly as the same state without it.
    auto junk = stateWith ("editorWidth", "600");
    // The junk is 2000 unknown root attributes, an unknown attribute on a child, 50 unknown child
    // tags, a PARAM whose id the tree lacks, and a repeated gain.
    for (int i = 0; i < 2000; ++i)
        junk.setAttribute ("junk" + juce::String (i), "x");
    junk.getChildByAttribute ("id", "gain")->setAttribute ("colour", "red");
    for (int i = 0; i < 50; ++i)
        junk.createNewChildElement ("JUNK")->setAttribute ("n", i);
    auto* stranger = junk.createNewChildElement ("PARAM");
    stranger->setAttribute ("id", "volume");
    stranger->setAttribute ("value", 1.0);
    auto* second = junk.createNewChildElement ("PARAM");   // a second "gain": the last one counts
    second->setAttribute ("id", "gain");
    second->setAttribute ("value", -9.0);

    // The plain state holds only what the tree knows, with gain set to the junk state's last gain
    // (-9).
    auto plain = stateWith ("editorWidth", "600");
    plain.getChildByAttribute ("id", "gain")->setAttribute ("value", -9.0);

    TreeOwner loaded, clean;
    load (loaded, blobOf (junk));
    load (clean, blobOf (plain));
    EXPECT_EQ (loaded.value ("gain"), -9.0f);

    juce::MemoryBlock written, expected;
    loaded.getStateInformation (written);
    clean.getStateInformation (expected);
    // Identical bytes mean none of the junk survives into the next save.
    EXPECT_EQ (written, expected);

    auto xml = juce::AudioProcessor::getXmlFromBinary (written.getData(), (int) written.getSize());
    ASSERT_NE (xml, nullptr);
    // Five attributes are the five settings, and two children are gain and linkID.
    EXPECT_EQ (xml->getNumAttributes(), 5);
    EXPECT_EQ (xml->getNumChildElements(), 2);
}

TEST (PairState, LeadingIntegerReadsLikeAtoiWithoutOverflow)
{
    struct Case { const char* text; int value; };
    const Case cases[] = {
        { "42", 42 }, { "  -17", -17 }, { "+8", 8 }, { "12abc", 12 }, { "abc", 0 }, { "", 0 }, { "-", 0 },
        { "2147483647", std::numeric_limits<int>::max() },
        { "2147483648", std::numeric_limits<int>::max() },
        { "-2147483649", std::numeric_limits<int>::min() },
        { "123456789012345678901234567890", std::numeric_limits<int>::max() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // Leading spaces and one sign are allowed, and reading stops at the first non-digit. No
        // digits give 0, and values beyond int's range saturate at its limits: "2147483648" gives
        // the maximum and "-2147483649" the minimum.
        EXPECT_EQ (PairState::leadingInt (c.text), c.value);
    }
}
