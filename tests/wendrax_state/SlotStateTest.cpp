// Slots A, B and C, the settings members and the saved state of the Wendrax processor.
#include "StateTestSupport.h"
#include "common/EarlierStates.h"
#include "common/NumberTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>

using namespace StateTest;

namespace
{
    using Processor = WendraxAudioProcessor;

    // The 33 settings in saved order, with a value other than the default for round trips.
    struct SettingRef
    {
        // Name of the setting's attribute on the saved state's root element, as the golden layout
        // shows them.
        const char* key;
        // Exactly one of i, b and f is non-null, set by intRef, boolRef or floatRef; get and set
        // choose the member's type by testing i, then b, and treat f as the remaining case.
        std::atomic<int> Processor::* i;
        std::atomic<bool> Processor::* b;
        std::atomic<float> Processor::* f;
        // A double holds every int, bool and float value listed exactly, so one field serves all
        // three kinds.
        double other;
    };

    // Each factory fills only the pointer of its own kind and leaves the other two null, which is
    // what get and set rely on to pick the type.
    SettingRef intRef (const char* k, std::atomic<int> Processor::* m, double o) { return { k, m, nullptr, nullptr, o }; }
    SettingRef boolRef (const char* k, std::atomic<bool> Processor::* m, double o) { return { k, nullptr, m, nullptr, o }; }
    SettingRef floatRef (const char* k, std::atomic<float> Processor::* m, double o) { return { k, nullptr, nullptr, m, o }; }

    // A function-local static, built on the first call and shared by every test. Its order is the
    // order of the root attributes in the golden layout, and DefaultsOfAFreshInstance checks that
    // it has 33 entries.
    const std::vector<SettingRef>& settings()
    {
        static const std::vector<SettingRef> refs {
            intRef ("editorWidth", &Processor::editorWidth, 457),
            boolRef ("tooltipsEnabled", &Processor::tooltipsEnabled, 1),
            boolRef ("languageSpanish", &Processor::languageSpanish, 1),
            boolRef ("meterHold", &Processor::meterHold, 1),
            intRef ("linkGain", &Processor::linkGain, 1),
            intRef ("linkDelay", &Processor::linkDelay, -1),
            intRef ("linkFreq", &Processor::linkFreq, 1),
            intRef ("linkPhase", &Processor::linkPhase, -1),
            intRef ("linkPan", &Processor::linkPan, -1),
            intRef ("linkMidSide", &Processor::linkMidSide, 1),
            intRef ("linkAsymRot", &Processor::linkAsymRot, -1),
            intRef ("linkQ", &Processor::linkQ, 1),
            intRef ("linkOrd", &Processor::linkOrd, 1),
            intRef ("linkPol", &Processor::linkPol, -1),
            intRef ("linkMuteL", &Processor::linkMuteL, 1),
            intRef ("linkMuteSid", &Processor::linkMuteSid, -1),
            intRef ("analyserScopeMode", &Processor::analyserScopeMode, 1),
            floatRef ("analyserZoom", &Processor::analyserZoom, 2.35f),
            floatRef ("analyserRelScope", &Processor::analyserRelScope, 3.3f),
            floatRef ("analyserRelCorr", &Processor::analyserRelCorr, 0.7f),
            floatRef ("analyserRelPan", &Processor::analyserRelPan, 1.9f),
            boolRef ("analyserCfgOpen", &Processor::analyserCfgOpen, 1),
            intRef ("analyserWinX", &Processor::analyserWinX, 1234),
            intRef ("analyserWinY", &Processor::analyserWinY, 0),
            intRef ("analyserWinW", &Processor::analyserWinW, 790),
            intRef ("analyserWinH", &Processor::analyserWinH, 426),
            boolRef ("analyserSnapToPlugin", &Processor::analyserSnapToPlugin, 0),
            boolRef ("analyserAlwaysOnTop", &Processor::analyserAlwaysOnTop, 0),
            boolRef ("analyserOpen", &Processor::analyserOpen, 1),
            floatRef ("analyserTriangleAlpha", &Processor::analyserTriangleAlpha, 0.41f),
            floatRef ("analyserDotDensity", &Processor::analyserDotDensity, 0.35f),
            floatRef ("analyserInputBright", &Processor::analyserInputBright, 0.07f),
            floatRef ("analyserOutputBright", &Processor::analyserOutputBright, 0.123f),
        };
        return refs;
    }

    // Reads through the pointer to member. A bool becomes 1.0 or 0.0 so it compares with the
    // doubles in the tables. A float widened to double keeps its value, so casting back to float
    // gives the same bits for sameBits.
    double get (Processor& p, const SettingRef& s)
    {
        if (s.i != nullptr) return (p.*s.i).load();
        if (s.b != nullptr) return (p.*s.b).load() ? 1.0 : 0.0;
        return (double) (p.*s.f).load();
    }

    // int truncates toward zero (the listed values are whole); any non-zero value counts as true;
    // a double such as 2.35 narrows to the nearest float, and that float is what a round trip must
    // reproduce.
    void set (Processor& p, const SettingRef& s, double v)
    {
        if (s.i != nullptr) (p.*s.i) = (int) v;
        else if (s.b != nullptr) (p.*s.b) = v != 0.0;
        else (p.*s.f) = (float) v;
    }

    // Linear search by strcmp. The key must name one of the listed settings, because the result of
    // find_if is dereferenced unchecked.
    const SettingRef& setting (const char* key)
    {
        const auto& refs = settings();
        return *std::find_if (refs.begin(), refs.end(), [key] (const SettingRef& s) { return std::strcmp (s.key, key) == 0; });
    }

    // Throws rather than returning null, so a misspelt id fails the test with the id in the
    // message instead of crashing on a null parameter.
    juce::RangedAudioParameter& param (Processor& p, const char* id)
    {
        auto* prm = p.parameters.getParameter (id);
        if (prm == nullptr)
            throw std::runtime_error (std::string ("no parameter ") + id);
        return *prm;
    }

    // Takes the value in plain units and maps it through the parameter's own range to 0..1. For
    // example, -6 dB for trimOut becomes whatever normalised value that range gives. The change is
    // then sent with a host notification, as an automation change would be.
    void setParam (Processor& p, const char* id, float value)
    {
        auto& prm = param (p, id);
        prm.setValueNotifyingHost (prm.convertTo0to1 (value));
    }

    // The live value in plain units that the processor reads, after any snapping the range
    // applies.
    float raw (Processor& p, const char* id) { return p.parameters.getRawParameterValue (id)->load(); }

    // A parameter's value as a tree holds it (its "PARAM" child).
    float treeValue (const juce::ValueTree& tree, const char* id)
    {
        // Takes the first child whose "id" property equals id and reads its "value" property.
        return (float) tree.getChildWithProperty ("id", id).getProperty ("value");
    }

    // Every parameter to a distinct value derived from `seed`.
    void setAllParameters (Processor& p, float seed)
    {
        // Parameter i gets normalised value fmod(seed + 0.137 i, 1). With seed 0.11, i = 0 gives
        // 0.11, i = 1 gives 0.247 and i = 7 gives 1.069, which wraps to 0.069. Choice and boolean
        // parameters may then snap these values.
        const auto& params = p.getParameters();
        for (int i = 0; i < params.size(); ++i)
            params[i]->setValueNotifyingHost (std::fmod (seed + 0.137f * (float) i, 1.0f));
    }

    std::vector<float> parameterValues (Processor& p)
    {
        // Values in plain units, in getParameters() order. Each parameter is cast to
        // RangedAudioParameter so that its range can turn getValue() back from 0..1.
        std::vector<float> values;
        for (auto* prm : p.getParameters())
            values.push_back (static_cast<juce::RangedAudioParameter*> (prm)->convertFrom0to1 (prm->getValue()));
        return values;
    }

    // Compares the bit patterns rather than using ==, so 0.0 and -0.0 differ and a round trip must
    // reproduce the exact float.
    bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; }

    // A fresh instance given the blob. Per the generation tests, an accepted blob leaves it at
    // generation 1, and a refused one leaves it at 0 with its defaults.
    std::unique_ptr<Processor> loaded (const juce::MemoryBlock& blob)
    {
        auto p = std::make_unique<Processor>();
        p->setStateInformation (blob.getData(), (int) blob.getSize());
        return p;
    }
}

//==============================================================================
TEST (WendraxSettings, DefaultsOfAFreshInstance)
{
    // A fresh instance has slot A, index 0, active.
    auto p = std::make_unique<Processor>();
    EXPECT_EQ (p->getActiveSlot(), 0);
    // Keeps settings() complete: a new setting added to the processor must be added here and to
    // the golden root string together.
    EXPECT_EQ (settings().size(), 33u);

    struct Expect { const char* key; double value; };
    // Float defaults such as 0.15f widen to double exactly as get does, so EXPECT_EQ can compare
    // them exactly. The link settings not listed here are covered by the prefix loop below.
    const Expect defaults[] = {
        { "editorWidth", 380 }, { "tooltipsEnabled", 0 }, { "languageSpanish", 0 }, { "meterHold", 0 },
        { "linkGain", 0 }, { "linkMuteSid", 0 }, { "analyserScopeMode", 0 }, { "analyserZoom", 1.0f },
        { "analyserRelScope", 0.15f }, { "analyserRelCorr", 0.15f }, { "analyserRelPan", 0.15f },
        { "analyserCfgOpen", 0 }, { "analyserWinX", -1 }, { "analyserWinY", -1 }, { "analyserWinW", 0 },
        { "analyserWinH", 0 }, { "analyserSnapToPlugin", 1 }, { "analyserAlwaysOnTop", 1 }, { "analyserOpen", 0 },
        { "analyserTriangleAlpha", 0.15f }, { "analyserDotDensity", 1.0f }, { "analyserInputBright", 0.3f },
        { "analyserOutputBright", 0.88f },
    };

    for (const auto& d : defaults)
        EXPECT_EQ (get (*p, setting (d.key)), d.value) << d.key;

    // Every key beginning with "link" must default to 0, which also covers the ten link settings
    // missing from the table.
    for (const auto& s : settings())
        if (std::strncmp (s.key, "link", 4) == 0)
            EXPECT_EQ (get (*p, s), 0.0) << s.key;
}

TEST (WendraxState, FreshInstanceSavesTheGoldenLayout)
{
    auto p = std::make_unique<Processor>();
    // The blob as the host would store it.
    const auto blob = saveState (*p);
    const auto* bytes = static_cast<const char*> (blob.getData());

    // The framing is a 4-byte magic, a 4-byte little-endian length, the text and one trailing zero
    // byte. That is 9 bytes around the text, so the length must equal the size minus 9, and a size
    // above 9 means there is some text.
    ASSERT_GT (blob.getSize(), 9u);
    EXPECT_EQ (std::memcmp (bytes, "VC2!", 4), 0);
    const auto length = juce::ByteOrder::littleEndianInt (bytes + 4);
    EXPECT_EQ ((size_t) length, blob.getSize() - 9);
    // The text ends with a zero byte that the length field does not count.
    EXPECT_EQ (bytes[blob.getSize() - 1], 0);

    // The text starts after the 8 header bytes and runs for exactly length bytes, without the
    // terminator.
    const std::string text (bytes + 8, length);
    // The XML is written on a single line, which is why the golden string joins the declaration
    // and the root with a single space.
    EXPECT_EQ (text.find ('\n'), std::string::npos);

    // Float settings are written as the double nearest the float, so 0.15f appears as
    // 0.1500000059604645 and reads back to the same float. A float that is exact, such as 1.0f,
    // appears as "1.0". The root ends with the active slot's index after every setting.
    const std::string root =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        " <Parameters editorWidth=\"380\" tooltipsEnabled=\"0\" languageSpanish=\"0\" meterHold=\"0\""
        " linkGain=\"0\" linkDelay=\"0\" linkFreq=\"0\" linkPhase=\"0\" linkPan=\"0\" linkMidSide=\"0\""
        " linkAsymRot=\"0\" linkQ=\"0\" linkOrd=\"0\" linkPol=\"0\" linkMuteL=\"0\" linkMuteSid=\"0\""
        " analyserScopeMode=\"0\" analyserZoom=\"1.0\" analyserRelScope=\"0.1500000059604645\""
        " analyserRelCorr=\"0.1500000059604645\" analyserRelPan=\"0.1500000059604645\" analyserCfgOpen=\"0\""
        " analyserWinX=\"-1\" analyserWinY=\"-1\" analyserWinW=\"0\" analyserWinH=\"0\""
        " analyserSnapToPlugin=\"1\" analyserAlwaysOnTop=\"1\" analyserOpen=\"0\""
        " analyserTriangleAlpha=\"0.1500000059604645\" analyserDotDensity=\"1.0\""
        " analyserInputBright=\"0.300000011920929\" analyserOutputBright=\"0.8799999952316284\""
        " activeSlot=\"0\">";
    // Only the root's opening tag is compared as text; the children are checked as parsed XML
    // below.
    ASSERT_EQ (text.substr (0, root.size()), root);

    // The parameter children: every parameter once, in JUCE's order (sorted by id), each with
    // its default. Linear ranges give exact defaults; the two mapped frequencies come back
    // through their mapping and are compared by value.
    struct Default { const char* id; const char* text; };
    // A null text marks a mapped frequency. Its written default is compared by bits against the
    // live raw value instead of as text.
    std::vector<Default> expected {
        { "gainL", "0.0" }, { "panL", "0.0" }, { "delayL", "0.0" }, { "apFcL", nullptr }, { "apPhaseL", "0.0" },
        { "apQL", "1.0" }, { "apOrder2L", "0.0" }, { "polarityL", "0.0" }, { "gainR", "0.0" }, { "panR", "0.0" },
        { "delayR", "0.0" }, { "apFcR", nullptr }, { "apPhaseR", "0.0" }, { "apQR", "1.0" }, { "apOrder2R", "0.0" },
        { "polarityR", "0.0" }, { "width", "100.0" }, { "asymmetry", "0.0" }, { "rotation", "0.0" },
        { "trimOut", "0.0" }, { "midGain", "0.0" }, { "sideGain", "0.0" }, { "muteL", "0.0" }, { "muteR", "0.0" },
        { "muteMid", "0.0" }, { "muteSide", "0.0" }, { "mono", "0.0" }, { "bypass", "0.0" },
        { "monoMakerFreq", nullptr }, { "monoMakerInt", "0.0" },
    };
    // strcmp orders by byte value, so capitals come before lower case: "apFcL" sorts before
    // "apOrder2L" because 'F' is less than 'O'.
    std::sort (expected.begin(), expected.end(), [] (const Default& a, const Default& b) { return std::strcmp (a.id, b.id) < 0; });

    const auto xml = juce::parseXML (juce::String::fromUTF8 (text.data(), (int) text.size()));
    ASSERT_NE (xml, nullptr);
    // The 30 PARAM children, followed by the three slot children.
    ASSERT_EQ (xml->getNumChildElements(), (int) expected.size() + 3);

    for (size_t i = 0; i < expected.size(); ++i)
    {
        const auto* child = xml->getChildElement ((int) i);
        SCOPED_TRACE (expected[i].id);
        EXPECT_EQ (child->getTagName(), "PARAM");
        EXPECT_EQ (child->getAttributeName (0), "id");
        EXPECT_EQ (child->getAttributeValue (0), expected[i].id);
        EXPECT_EQ (child->getAttributeName (1), "value");

        // Linear defaults must match the written decimal text exactly. For a mapped default, the
        // text is parsed as a double, narrowed to float, and must equal the live value bit for
        // bit.
        if (expected[i].text != nullptr)
            EXPECT_EQ (child->getAttributeValue (1), expected[i].text);
        else
            EXPECT_TRUE (sameBits ((float) child->getAttributeValue (1).getDoubleValue(), raw (*p, expected[i].id)));
    }

    // The slot children follow the parameters in index order 0, 1, 2. Each has "_slotIndex" as its
    // only attribute and one child per parameter, and its first child equals the root's first
    // PARAM, because every slot starts from the defaults.
    for (int s = 0; s < 3; ++s)
    {
        const auto* slot = xml->getChildElement ((int) expected.size() + s);
        EXPECT_EQ (slot->getTagName(), "Parameters");
        EXPECT_EQ (slot->getNumAttributes(), 1);
        EXPECT_EQ (slot->getIntAttribute ("_slotIndex", -1), s);
        EXPECT_EQ (slot->getNumChildElements(), (int) expected.size());
        EXPECT_TRUE (slot->getChildElement (0)->isEquivalentTo (xml->getChildElement (0), false));
    }
}

TEST (WendraxState, EveryValueSurvivesASaveAndReloadBitForBit)
{
    auto p = std::make_unique<Processor>();
    // The 30 parameters are the same count that the slot and live trees are checked against below.
    ASSERT_EQ (p->getParameters().size(), 30);

    // Every setting is moved off its default, so a setting that is dropped on save or load shows
    // up as a difference.
    for (const auto& s : settings())
        set (*p, s, s.other);

    // Three different slots, slot B live at the end.
    setAllParameters (*p, 0.11f);
    // Leaving A stores its 0.11-seeded values. C then gets the 0.52 seed, and leaving C stores it.
    ASSERT_TRUE (p->switchToSlot (2));
    setAllParameters (*p, 0.52f);
    // B ends up live with the 0.83 seed, plus two plain-unit values that need not lie on the
    // seeded grid; apFcL is one of the mapped frequencies.
    ASSERT_TRUE (p->switchToSlot (1));
    setAllParameters (*p, 0.83f);
    setParam (*p, "apFcL", 1234.567f);
    setParam (*p, "gainR", -37.3f);

    const auto live = parameterValues (*p);
    const auto blob = saveState (*p);
    auto q = loaded (blob);

    // One accepted load gives generation 1, and the saved active index 1 makes B live again.
    EXPECT_EQ (q->getStateGeneration(), 1u);
    EXPECT_EQ (q->getActiveSlot(), 1);

    // Compared as floats so that ints, bools and floats all go through the same bit check.
    for (const auto& s : settings())
        EXPECT_TRUE (sameBits ((float) get (*q, s), (float) get (*p, s))) << s.key;

    const auto reloaded = parameterValues (*q);
    ASSERT_EQ (reloaded.size(), live.size());
    for (size_t i = 0; i < live.size(); ++i)
        EXPECT_TRUE (sameBits (reloaded[i], live[i])) << p->getParameters()[(int) i]->getName (30);

    // Each slot tree after the reload must equal the source's, including the inactive A and C.
    for (int s = 0; s < 3; ++s)
        EXPECT_TRUE (q->getSlotCopy (s).isEquivalentTo (p->getSlotCopy (s))) << "slot " << s;

    // Slot children do not stay in the live tree, and the second save is the first, byte for byte.
    EXPECT_FALSE (q->parameters.copyState().getChildWithProperty ("_slotIndex", 0).isValid());
    // The live tree holds only the 30 PARAM children; the slot children read from the blob are not
    // among them.
    EXPECT_EQ (q->parameters.copyState().getNumChildren(), 30);
    // Saving again reproduces the blob byte for byte, including child order and number formatting.
    EXPECT_EQ (saveState (*q), blob);
}

//==============================================================================
TEST (WendraxSlots, EverySlotStartsWithItsOwnCopyOfTheInitialState)
{
    auto p = std::make_unique<Processor>();
    // The live tree of a fresh instance, before any change.
    const auto initial = p->parameters.copyState();

    for (int s = 0; s < 3; ++s)
    {
        // Every slot has a tree from construction on, and each equals the initial live state.
        ASSERT_TRUE (p->getSlotCopy (s).isValid());
        EXPECT_TRUE (p->getSlotCopy (s).isEquivalentTo (initial));
    }

    // Each slot its own tree: while one is live, a change reaches it and no other slot.
    for (int s = 0; s < 3; ++s)
    {
        SCOPED_TRACE (s);
        // A new instance for each slot keeps earlier writes out. For s = 0 the switch reselects A,
        // which per the switching test stores A and reinstalls it.
        auto q = std::make_unique<Processor>();
        ASSERT_TRUE (q->switchToSlot (s));
        setParam (*q, "width", 321.0f);
        for (int t = 0; t < 3; ++t)
            EXPECT_FLOAT_EQ (treeValue (q->getSlotCopy (t), "width"), t == s ? 321.0f : 100.0f) << "slot " << t;
    }
}

TEST (WendraxSlots, SaveSlotTakesTheLiveValuesAndIgnoresBadIndices)
{
    auto p = std::make_unique<Processor>();
    setParam (*p, "gainL", 6.0f);

    // The three trees as they were before the out-of-range saves.
    const juce::ValueTree before[] = { p->getSlotCopy (0), p->getSlotCopy (1), p->getSlotCopy (2) };
    // Indices outside 0..2 must be ignored: neither -1 nor 3 changes any slot.
    p->saveSlot (-1);
    p->saveSlot (3);
    for (int s = 0; s < 3; ++s)
        EXPECT_TRUE (p->getSlotCopy (s).isEquivalentTo (before[s]));

    // With A active, saveSlot (2) still writes the live gainL of 6 into C, while B keeps its
    // default of 0.
    p->saveSlot (2);
    EXPECT_FLOAT_EQ (treeValue (p->getSlotCopy (2), "gainL"), 6.0f);
    EXPECT_FLOAT_EQ (treeValue (p->getSlotCopy (1), "gainL"), 0.0f);
}

TEST (WendraxSlots, SwitchingKeepsEachSlotsValuesAndTheLiveSlotFollowsChanges)
{
    auto p = std::make_unique<Processor>();
    setParam (*p, "gainL", 5.0f);

    // Switching stores A's live values on the way out and installs B's tree, which still holds the
    // default gainL of 0.
    ASSERT_TRUE (p->switchToSlot (1));            // A is stored on the way out
    EXPECT_EQ (p->getActiveSlot(), 1);
    EXPECT_FLOAT_EQ (raw (*p, "gainL"), 0.0f);
    EXPECT_FLOAT_EQ (treeValue (p->getSlotCopy (0), "gainL"), 5.0f);

    // The live tree is slot B's tree: a parameter change reaches it.
    setParam (*p, "width", 250.0f);
    // No saveSlot is needed: B's tree is the live tree, so the width change is already in it.
    EXPECT_FLOAT_EQ (treeValue (p->getSlotCopy (1), "width"), 250.0f);

    // Returning to A brings back gainL 5 and width 100, because the width change reached only B.
    ASSERT_TRUE (p->switchToSlot (0));
    EXPECT_FLOAT_EQ (raw (*p, "gainL"), 5.0f);
    EXPECT_FLOAT_EQ (raw (*p, "width"), 100.0f);
    EXPECT_FLOAT_EQ (treeValue (p->getSlotCopy (1), "width"), 250.0f);

    // Selecting the active slot again stores and reinstalls it; nothing changes.
    ASSERT_TRUE (p->switchToSlot (0));
    // Reselecting A stores it and reinstalls the same values, so gainL stays 5.
    EXPECT_FLOAT_EQ (raw (*p, "gainL"), 5.0f);
    EXPECT_EQ (p->getActiveSlot(), 0);

    // Out-of-range switches return false and leave the active slot as it was.
    EXPECT_FALSE (p->switchToSlot (3));
    EXPECT_FALSE (p->switchToSlot (-1));
    EXPECT_EQ (p->getActiveSlot(), 0);
}

TEST (WendraxSlots, CopyToSlotAOnlyFromAnotherSlot)
{
    auto p = std::make_unique<Processor>();

    // Slot A live: nothing happens (A stays the live tree itself, so later changes reach it).
    ASSERT_TRUE (p->switchToSlot (0));
    // With A live, copyToSlotA leaves A as the live tree itself. The later value of -4 therefore
    // still reaches A, which shows that no detached copy was made.
    setParam (*p, "trimOut", -3.0f);
    p->copyToSlotA();
    setParam (*p, "trimOut", -4.0f);
    EXPECT_FLOAT_EQ (treeValue (p->getSlotCopy (0), "trimOut"), -4.0f);

    // Slot B live: A takes the live values as a copy, B stays the live tree.
    ASSERT_TRUE (p->switchToSlot (1));
    setParam (*p, "trimOut", 7.5f);
    // With B live, A gets a copy of the live values, 7.5. B stays the live tree, so the later 1.5
    // reaches B and leaves A at 7.5.
    p->copyToSlotA();
    EXPECT_FLOAT_EQ (treeValue (p->getSlotCopy (0), "trimOut"), 7.5f);
    EXPECT_EQ (p->getActiveSlot(), 1);
    setParam (*p, "trimOut", 1.5f);
    EXPECT_FLOAT_EQ (treeValue (p->getSlotCopy (1), "trimOut"), 1.5f);
    EXPECT_FLOAT_EQ (treeValue (p->getSlotCopy (0), "trimOut"), 7.5f);

    // Switching to A installs the copied value.
    ASSERT_TRUE (p->switchToSlot (0));
    EXPECT_FLOAT_EQ (raw (*p, "trimOut"), 7.5f);
}

//==============================================================================
namespace
{
    // Slots are told apart after a load by the width they hold: each marker is a width of its
    // own, and a slot the state did not fill holds the default width and no marker.
    const juce::StringArray markers { "saved0", "saved1", "saved2", "earlier", "later", "stale" };

    // The marker at index m is width 200 + 10 m, so "saved0" is 200, "saved2" is 220 and "stale"
    // is 250. None of these equals the default width of 100, so a slot that no marker filled reads
    // as an empty marker.
    float markerWidth (const juce::String& marker) { return 200.0f + 10.0f * (float) markers.indexOf (marker); }

    // The slot element must already hold a PARAM child whose id is "width".
    void setMarker (juce::XmlElement& slot, const juce::String& marker)
    {
        slot.getChildByAttribute ("id", "width")->setAttribute ("value", markerWidth (marker));
    }

    // A saved state whose slots carry the markers "saved0", "saved1" and "saved2".
    std::unique_ptr<juce::XmlElement> markedState()
    {
        // A fresh save is parsed, and every child with "_slotIndex" n is marked "saved" + n; slot
        // 0, for example, gets width 200.
        auto p = std::make_unique<Processor>();
        auto xml = parseState (saveState (*p));
        for (auto* child : xml->getChildIterator())
            if (child->hasAttribute ("_slotIndex"))
                setMarker (*child, "saved" + child->getStringAttribute ("_slotIndex"));
        return xml;
    }

    // Returns the first child in document order with that index, or nullptr if there is none.
    juce::XmlElement* slotChild (juce::XmlElement& xml, int index)
    {
        for (auto* child : xml.getChildIterator())
            if (child->getIntAttribute ("_slotIndex", -1) == index)
                return child;
        return nullptr;
    }

    // Maps the slot's width back to its marker by exact comparison. A width that matches no
    // marker, such as the default 100, gives the empty string.
    juce::String marker (Processor& p, int slot)
    {
        const float width = treeValue (p.getSlotCopy (slot), "width");
        for (const auto& m : markers)
            if (markerWidth (m) == width)
                return m;
        return {};
    }
}

TEST (WendraxStateLoad, SettingsAndActiveSlotAreBroughtIntoRange)
{
    // key is the root attribute to change. text is the value written, where nullptr removes the
    // attribute. checked names what is read after the load, and expected is the value it must then
    // hold.
    struct Case { const char* key; const char* text; const char* checked; double expected; };
    // Values are brought into range, not rejected. For example, editorWidth 1000 becomes 540 and
    // 100 becomes 300, while a missing or non-numeric editorWidth gives 380. activeSlot 7 becomes
    // 2, analyserWinY -40000 becomes -32768, analyserZoom 9.5 becomes 4.0, analyserScopeMode 4
    // becomes 1, and linkPan 2 becomes 0.
    const Case cases[] = {
        { "editorWidth", "1000", "editorWidth", 540 },
        { "editorWidth", "100", "editorWidth", 300 },
        { "editorWidth", nullptr, "editorWidth", 380 },
        { "editorWidth", "wide", "editorWidth", 380 },
        { "activeSlot", "7", "activeSlot", 2 },
        { "activeSlot", "-3", "activeSlot", 0 },
        { "activeSlot", nullptr, "activeSlot", 0 },
        { "analyserWinX", nullptr, "analyserWinX", -1 },
        // A window on a screen left of or above the main one has negative coordinates.
        { "analyserWinX", "-1500", "analyserWinX", -1500 },
        { "analyserWinY", "-40000", "analyserWinY", -32768 },
        { "analyserSnapToPlugin", nullptr, "analyserSnapToPlugin", 1 },
        { "analyserSnapToPlugin", "0", "analyserSnapToPlugin", 0 },
        { "analyserZoom", "9.5", "analyserZoom", 4.0f },
        { "analyserZoom", "0.01", "analyserZoom", 0.5f },
        { "analyserRelCorr", "-1", "analyserRelCorr", 0.05f },
        { "analyserOutputBright", "0.5", "analyserOutputBright", 0.5f },
        { "analyserScopeMode", "4", "analyserScopeMode", 1 },
        { "analyserWinW", "-20", "analyserWinW", 0 },
        { "linkPan", "-1", "linkPan", -1 },
        { "linkPan", "2", "linkPan", 0 },
        { "meterHold", "1", "meterHold", 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.key) + "=" + (c.text != nullptr ? c.text : "(missing)"));
        auto xml = markedState();
        if (c.text != nullptr)
            xml->setAttribute (c.key, c.text);
        else
            xml->removeAttribute (c.key);

        // Every case must still load, so the generation reaches 1 whatever the attribute holds.
        auto p = loaded (frameXml (*xml));
        EXPECT_EQ (p->getStateGeneration(), 1u);

        // The active slot has no SettingRef, so it is read through getActiveSlot.
        if (std::strcmp (c.checked, "activeSlot") == 0)
            EXPECT_EQ (p->getActiveSlot(), (int) c.expected);
        else
            EXPECT_EQ (get (*p, setting (c.checked)), c.expected);
    }
}

TEST (WendraxStateLoad, SlotChildrenFillTheirSlotsAndLeaveTheLiveTree)
{
    struct Case
    {
        const char* name;
        std::function<void (juce::XmlElement&)> edit;
        // An empty string means the slot carries no marker and keeps the tree it had before the
        // load, which for a fresh instance holds the default width.
        const char* markers[3];   // expected marker of each slot afterwards ("" = the earlier tree)
    };

    const Case cases[] = {
        { "as saved", [] (juce::XmlElement&) {}, { "saved0", "saved1", "saved2" } },
        { "duplicate index: the earlier child wins", [] (juce::XmlElement& x)
          {
              // The copy of slot 2 is marked "later" and appended after the original. The lookup
              // below then finds the original first and marks it "earlier", so the child that
              // comes first in the document must win.
              auto* dup = new juce::XmlElement (*slotChild (x, 2));
              setMarker (*dup, "later");
              x.addChildElement (dup);
              setMarker (*slotChild (x, 2), "earlier");
          }, { "saved0", "saved1", "earlier" } },
        { "index out of range fills nothing", [] (juce::XmlElement& x)
          {
              // Index 5 is outside 0..2, so slot 1 (the active one here) keeps its earlier tree.
              slotChild (x, 1)->setAttribute ("_slotIndex", 5);
          }, { "saved0", "", "saved2" } },
        { "negative index fills nothing", [] (juce::XmlElement& x)
          {
              slotChild (x, 0)->setAttribute ("_slotIndex", -1);
          }, { "", "saved1", "saved2" } },
        { "index that is not a number fills nothing", [] (juce::XmlElement& x)
          {
              // An index that does not read as a number fills no slot.
              slotChild (x, 0)->setAttribute ("_slotIndex", "A");
          }, { "", "saved1", "saved2" } },
        { "a child of another type never becomes a slot", [] (juce::XmlElement& x)
          {
              // Only children tagged "Parameters" count as slots, whatever "_slotIndex" they
              // carry.
              slotChild (x, 0)->setTagName ("Preset");
          }, { "", "saved1", "saved2" } },
        { "an index nested inside the live slot's tree is dropped", [] (juce::XmlElement& x)
          {
              // A copy of slot 2 marked "stale" is nested inside slot 1's child. It must not fill
              // slot 2 or survive anywhere.
              auto* nested = new juce::XmlElement (*slotChild (x, 2));
              setMarker (*nested, "stale");
              slotChild (x, 1)->addChildElement (nested);
          }, { "saved0", "saved1", "saved2" } },
        { "a slot missing from the state keeps the earlier tree", [] (juce::XmlElement& x)
          {
              // Without a child for index 2, slot C keeps its tree from before the load.
              x.removeChildElement (slotChild (x, 2), true);
          }, { "saved0", "saved1", "" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto xml = markedState();
        // B is made active, so its child becomes the live tree, which lets the nested case test
        // that tree.
        xml->setAttribute ("activeSlot", 1);
        c.edit (*xml);

        auto p = loaded (frameXml (*xml));
        for (int s = 0; s < 3; ++s)
        {
            EXPECT_EQ (marker (*p, s), c.markers[s]) << "slot " << s;
            EXPECT_TRUE (p->getSlotCopy (s).isValid());
            // The "_slotIndex" property is removed from every slot tree after the load.
            EXPECT_FALSE (p->getSlotCopy (s).hasProperty ("_slotIndex"));
        }

        // No child that carried an index is left in the live tree; it stays a parameter tree.
        const auto live = p->parameters.copyState();
        // The root type is compared without case, because loads accept "PARAMETERS" and
        // "parameters" too.
        EXPECT_TRUE (live.getType().toString().equalsIgnoreCase ("Parameters"));
        for (const auto& child : live)
            EXPECT_FALSE (child.hasProperty ("_slotIndex"));

        // What it saves now loads again, with the same slots.
        auto q = loaded (saveState (*p));
        EXPECT_EQ (q->getStateGeneration(), 1u);
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ (marker (*q, s), marker (*p, s)) << "slot " << s << " after a second load";
    }
}

TEST (WendraxStateLoad, StatesSavedByEarlierBuildsLoadAndSaveAsTheyWere)
{
    expectEarlierStatesSaveBackAsTheyWere<Processor> ("wendrax_state", { "real-default", "real-slots-spanish" });

    // That one in Spanish, with links, analyser settings and slot B live.
    auto p = std::make_unique<Processor>();
    // The Spanish corpus state is loaded directly to check single values, including those of the
    // inactive slots.
    const auto saved = corpusInput ("wendrax_state", "real-slots-spanish");
    p->setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_TRUE (p->languageSpanish.load() && p->tooltipsEnabled.load());
    EXPECT_EQ (p->editorWidth.load(), 432);
    EXPECT_EQ (p->linkGain.load(), 1);
    EXPECT_EQ (p->linkPan.load(), -1);
    EXPECT_EQ (p->analyserWinX.load(), -200);
    EXPECT_EQ (p->getActiveSlot(), 1);
    EXPECT_FLOAT_EQ (raw (*p, "gainR"), 3.0f);
    EXPECT_FLOAT_EQ (raw (*p, "rotation"), 20.0f);
    // Switching to A and then to C installs their stored trees, so their values can be read live.
    ASSERT_TRUE (p->switchToSlot (0));
    EXPECT_FLOAT_EQ (raw (*p, "gainL"), -7.5f);
    ASSERT_TRUE (p->switchToSlot (2));
    EXPECT_FLOAT_EQ (raw (*p, "bypass"), 1.0f);
}

TEST (WendraxStateLoad, RootNamesAndFramingDecideWhetherAStateLoads)
{
    struct Case { const char* name; std::function<juce::MemoryBlock()> blob; bool loads; };

    // Returns a factory, so each case builds a fresh marked state. Its editorWidth of 444 differs
    // from the 333 set before the load, so the width shows whether the load took effect.
    const auto renamed = [] (const char* tag)
    {
        return [tag]
        {
            auto xml = markedState();
            xml->setAttribute ("editorWidth", 444);
            xml->setTagName (tag);
            return frameXml (*xml);
        };
    };
    // The base state for the cases that damage the framing.
    const auto good = [] { auto xml = markedState(); xml->setAttribute ("editorWidth", 444); return frameXml (*xml); };

    // The root tag is matched without case, and a root tagged PARAM is refused. Every framing case
    // is refused: a bare magic, a header with no text, a changed magic byte, a zero length, a
    // length greater than the bytes present, text that is not XML, and no bytes at all.
    const Case cases[] = {
        { "Parameters", renamed ("Parameters"), true },
        { "PARAMETERS", renamed ("PARAMETERS"), true },
        { "parameters", renamed ("parameters"), true },
        { "root PARAM", renamed ("PARAM"), false },
        { "four bytes", [] { return juce::MemoryBlock ("VC2!", 4); }, false },
        { "eight bytes of header only", [good] { auto b = good(); b.setSize (8); return b; }, false },
        { "another magic", [good] { auto b = good(); static_cast<char*> (b.getData())[3] = '?'; return b; }, false },
        { "zero length", [good] { auto b = good(); std::memset (static_cast<char*> (b.getData()) + 4, 0, 4); return b; }, false },
        { "cut in the middle", [good] { auto b = good(); b.setSize (b.getSize() / 2); return b; }, false },
        { "not XML", [] { return frameText ("this is not a state"); }, false },
        { "empty", [] { return juce::MemoryBlock(); }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto p = std::make_unique<Processor>();
        // gainL 3 and width 333 differ from every candidate state. An accepted load shows as width
        // 444 with gainL 0, and a refused load shows as an unchanged save.
        setParam (*p, "gainL", 3.0f);
        p->editorWidth = 333;
        const auto before = saveState (*p);

        const auto blob = c.blob();
        p->setStateInformation (blob.getData(), (int) blob.getSize());

        if (c.loads)
        {
            EXPECT_EQ (p->editorWidth.load(), 444);
            EXPECT_EQ (marker (*p, 0), "saved0");
            EXPECT_FLOAT_EQ (raw (*p, "gainL"), 0.0f);
            EXPECT_EQ (p->getStateGeneration(), 1u);
        }
        else
        {
            // A refused state changes nothing and does not advance the generation.
            EXPECT_EQ (saveState (*p), before);   // nothing changed
            EXPECT_EQ (p->getStateGeneration(), 0u);
        }
    }
}

TEST (WendraxStateLoad, TheActiveSlotsTreeBecomesTheLiveState)
{
    auto source = std::make_unique<Processor>();
    // A holds rotation 20, then C gets -30 and stays active when the state is saved.
    setParam (*source, "rotation", 20.0f);
    ASSERT_TRUE (source->switchToSlot (2));
    setParam (*source, "rotation", -30.0f);
    auto p = loaded (saveState (*source));

    // The saved active index selects C, and C's tree becomes the live state.
    EXPECT_EQ (p->getActiveSlot(), 2);
    EXPECT_FLOAT_EQ (raw (*p, "rotation"), -30.0f);

    // A change after the load reaches the active slot's tree until the next save of that slot.
    setParam (*p, "rotation", 12.0f);
    // After the load, the live tree is C's tree, so the change of 12 reaches C without a save.
    EXPECT_FLOAT_EQ (treeValue (p->getSlotCopy (2), "rotation"), 12.0f);
    ASSERT_TRUE (p->switchToSlot (0));
    // A still holds its own 20.
    EXPECT_FLOAT_EQ (raw (*p, "rotation"), 20.0f);
}

TEST (WendraxStateLoad, WithoutASlotForItsActiveIndexTheRootsParametersLoad)
{
    // The root's own "PARAM" children carry the values; the state names no slot for its
    // active index (other slots it may name).
    struct Case { const char* name; int active; std::vector<int> slotsInState; };
    // The first case has A active with no slot children. The second has B active with children
    // only for A and C, with rotation 10 for A and 30 for C.
    const Case cases[] = {
        { "no slots at all", 0, {} },
        { "slots for the others only", 1, { 0, 2 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto source = std::make_unique<Processor>();
        setParam (*source, "rotation", -30.0f);
        setParam (*source, "gainL", 4.5f);
        // The root's PARAM children carry the source's live values: rotation -30 and gainL 4.5.
        auto xml = parseState (saveState (*source));
        xml->setAttribute ("activeSlot", c.active);
        xml->setAttribute ("editorWidth", 444);

        // Slots not named in the case are removed; named ones get rotation 10 (s + 1), so A gets
        // 10 and C gets 30.
        for (int s = 0; s < 3; ++s)
        {
            auto* child = slotChild (*xml, s);
            if (std::find (c.slotsInState.begin(), c.slotsInState.end(), s) == c.slotsInState.end())
                xml->removeChildElement (child, true);
            else
                child->getChildByAttribute ("id", "rotation")->setAttribute ("value", 10.0 * (s + 1));
        }

        auto p = loaded (frameXml (*xml));
        EXPECT_EQ (p->getActiveSlot(), c.active);
        EXPECT_EQ (p->editorWidth.load(), 444);
        EXPECT_FLOAT_EQ (raw (*p, "rotation"), -30.0f);
        EXPECT_FLOAT_EQ (raw (*p, "gainL"), 4.5f);
        // The active slot's tree takes the root's parameters but none of the root's attributes,
        // such as editorWidth.
        EXPECT_FLOAT_EQ (treeValue (p->getSlotCopy (c.active), "rotation"), -30.0f);
        EXPECT_FALSE (p->getSlotCopy (c.active).hasProperty ("editorWidth"));

        for (int s : c.slotsInState)
            EXPECT_FLOAT_EQ (treeValue (p->getSlotCopy (s), "rotation"), 10.0f * (float) (s + 1)) << "slot " << s;

        // Saved again, it carries every slot and loads the same.
        auto q = loaded (saveState (*p));
        // Saving adds the active slot's child, and loading that gives the same live values.
        EXPECT_EQ (parameterValues (*q), parameterValues (*p));
        EXPECT_FLOAT_EQ (treeValue (q->getSlotCopy (c.active), "rotation"), -30.0f);
    }
}

TEST (WendraxStateLoad, SavedNumbersRunAtWhatTheyMeanInEverySlot)
{
    // Where a state keeps the parameters of a slot: the root's own children (when it has no
    // slot child for its active index), the active slot's child, another slot's child (run
    // once the editor switches to it).
    enum class Where { root, activeSlot, otherSlot };
    // A gain, a width, a boolean, a Q and a mapped frequency, so linear, boolean and mapped ranges
    // all read the same texts.
    const char* const ids[] = { "gainL", "width", "bypass", "apQR", "monoMakerFreq" };

    // Each NumberTexts entry gives a text as it may be written, the number it means, and a reason
    // used in the trace.
    for (const auto& n : NumberTexts::all())
    {
        for (auto where : { Where::root, Where::activeSlot, Where::otherSlot })
        {
            SCOPED_TRACE (std::string (n.why) + (where == Where::root ? ", root" : where == Where::activeSlot ? ", active slot" : ", other slot"));
            auto xml = parseState (saveState (*std::make_unique<Processor>()));
            // In a fresh save A is active, so A's child is the active slot and C's child is
            // another slot. For the root case, A's child is removed so that the root's own PARAM
            // children become the live values.
            auto* holder = where == Where::otherSlot ? slotChild (*xml, 2) : slotChild (*xml, 0);
            if (where == Where::root)
            {
                xml->removeChildElement (holder, true);
                holder = xml.get();
            }
            for (const char* id : ids)
                holder->getChildByAttribute ("id", id)->setAttribute ("value", n.text);

            auto p = loaded (frameXml (*xml));
            if (where == Where::otherSlot)
                ASSERT_TRUE (p->switchToSlot (2));

            for (const char* id : ids)
            {
                const auto& range = param (*p, id).getNormalisableRange();
                // The meaning is clamped to the range, so a meaning above range.end must run at
                // range.end.
                const double expected = juce::jlimit ((double) range.start, (double) range.end, n.meaning);
                // A boolean counts as on above 0.5. Other parameters must lie within half a step
                // of the clamped meaning, plus 1e-3; with a step of 0.1 that allows 0.051, and a
                // continuous range with step 0 allows only 1e-3.
                if (param (*p, id).isBoolean())
                    EXPECT_EQ (raw (*p, id) > 0.5f, expected >= 0.5) << id;
                else
                    EXPECT_NEAR (raw (*p, id), expected, range.interval / 2.0 + 1.0e-3) << id;
            }

            // Saved, it runs the same in another instance.
            EXPECT_EQ (parameterValues (*loaded (saveState (*p))), parameterValues (*p));
        }
    }
}

TEST (WendraxStateLoad, OnlyTheParametersAndSettingsOfAStateAreKept)
{
    // What this build does not know: an attribute on the root and on a parameter, children
    // (beside the parameters, and inside a slot), an attribute on a slot. Whether the
    // root's parameters are the live ones or the active slot's, what the processor saves
    // then is what the same state without them gives, and it is taken again.
    for (const bool withActiveSlot : { true, false })
    {
        SCOPED_TRACE (withActiveSlot ? "active slot in the state" : "root parameters live");
        auto source = std::make_unique<Processor>();
        setParam (*source, "gainL", -7.0f);
        source->languageSpanish = true;
        auto plain = parseState (saveState (*source));
        // Without A's child, the root's PARAM children become the live values, with A active.
        if (! withActiveSlot)
            plain->removeChildElement (slotChild (*plain, 0), true);

        // The copy adds an unknown root attribute, an attribute on gainL, 2000 Junk children, and
        // an attribute and child on slot B's element.
        juce::XmlElement junk (*plain);
        junk.setAttribute ("futureSetting", "1");
        junk.getChildByAttribute ("id", "gainL")->setAttribute ("colour", "red");
        for (int i = 0; i < 2000; ++i)
        {
            auto* child = junk.createNewChildElement ("Junk");
            child->setAttribute ("n", i);
            child->setAttribute ("note", "unknown to this build");
        }
        slotChild (junk, 1)->setAttribute ("futureSetting", "2");
        slotChild (junk, 1)->createNewChildElement ("Junk")->setAttribute ("n", 1);

        // Everything unknown is dropped on load and never saved, so the junk state saves the same
        // bytes as the plain one, and that save loads again.
        const auto saved = saveState (*loaded (frameXml (junk)));
        EXPECT_EQ (saved, saveState (*loaded (frameXml (*plain))));
        EXPECT_EQ (loaded (saved)->getStateGeneration(), 1u);
    }
}

//==============================================================================
TEST (WendraxStateGeneration, AdvancesOnlyWhenAStateLoads)
{
    auto p = std::make_unique<Processor>();
    EXPECT_EQ (p->getStateGeneration(), 0u);

    const auto good = saveState (*p);
    // A root tagged PARAM is refused.
    const auto bad = frameText ("<PARAM/>");

    p->setStateInformation (good.getData(), (int) good.getSize());
    EXPECT_EQ (p->getStateGeneration(), 1u);
    p->setStateInformation (bad.getData(), (int) bad.getSize());
    // Three bytes are shorter than the 8-byte header, so the load is refused.
    p->setStateInformation (good.getData(), 3);
    EXPECT_EQ (p->getStateGeneration(), 1u);
    // Slot switches and slot saves do not advance the generation; only accepted loads do.
    p->switchToSlot (1);
    p->saveSlot (0);
    EXPECT_EQ (p->getStateGeneration(), 1u);
    // Loading the same state again counts as a new load, giving generation 2.
    p->setStateInformation (good.getData(), (int) good.getSize());
    EXPECT_EQ (p->getStateGeneration(), 2u);
}

// An editor must not carry the changes of a state being installed over to linked controls: the
// processor says when one is, at every parameter change the installation makes, and no longer.
TEST (WendraxStateInstall, RaisedWhileASlotSwitchOrALoadChangesParameters)
{
    auto p = std::make_unique<Processor>();

    // Records, at each change of gainL, whether an installation is running and which generation is
    // current at that moment.
    struct Watch : juce::AudioProcessorParameter::Listener
    {
        Processor& processor;
        std::vector<bool> installing;
        std::vector<juce::uint32> generations;
        explicit Watch (Processor& proc) : processor (proc) {}

        void parameterValueChanged (int, float) override
        {
            installing.push_back (processor.isInstallingState());
            generations.push_back (processor.getStateGeneration());
        }
        void parameterGestureChanged (int, bool) override {}
    } watch (*p);

    // A saved state whose live slot A holds the given gainL.
    auto project = [] (float gain)
    {
        Processor source;
        setParam (source, "gainL", gain);
        return saveState (source);
    };
    // A state that will load, and one whose PARAM root is refused.
    const auto minusSeven = project (-7.0f), unreadable = frameText ("<PARAM/>");

    auto* gain = p->parameters.getParameter ("gainL");
    gain->addListener (&watch);
    // The expected record is as follows. setParam records false at generation 0. Switching to B
    // installs its gainL of 0, recording true at generation 0. The load installs -7, recording
    // true while still at generation 0. The refused state makes no change. The final setParam
    // records false at generation 1.
    setParam (*p, "gainL", 2.0f);
    ASSERT_TRUE (p->switchToSlot (1));
    p->setStateInformation (minusSeven.getData(), (int) minusSeven.getSize());
    p->setStateInformation (unreadable.getData(), (int) unreadable.getSize());
    setParam (*p, "gainL", 1.0f);
    gain->removeListener (&watch);

    // The load's change comes before its generation advances.
    EXPECT_EQ (watch.installing, (std::vector<bool> { false, true, true, false }));
    EXPECT_EQ (watch.generations, (std::vector<juce::uint32> { 0, 0, 0, 1 }));
    EXPECT_FALSE (p->isInstallingState());
    EXPECT_EQ (p->getStateGeneration(), 1u);
}

// The host may save or restore on its own thread while the editor switches slots on the
// message thread. Under ThreadSanitizer this shows any unserialised access to the slots.
TEST (WendraxSlots, StateCallsAndSlotSwitchesOnTwoThreads)
{
    auto p = std::make_unique<Processor>();
    setAllParameters (*p, 0.3f);
    const auto initial = saveState (*p);
    std::atomic<bool> stop { false };

    // 300 save-and-load pairs on a second thread. Every third pair loads the initial state, and
    // the others reload the state just saved. Each of these loads is accepted, so the generation
    // ends at 300.
    std::thread host ([&]
    {
        for (int i = 0; i < 300; ++i)
        {
            juce::MemoryBlock block;
            p->getStateInformation (block);
            const auto& blob = (i % 3 == 0) ? initial : block;
            p->setStateInformation (blob.getData(), (int) blob.getSize());
        }
        stop = true;
    });

    // Until the host finishes, this loop cycles through the slots, copies to A every fourth pass,
    // saves a slot every fifth pass, and changes width on every pass.
    int k = 0;
    while (! stop.load())
    {
        p->switchToSlot (k % 3);
        if (k % 4 == 0) p->copyToSlotA();
        if (k % 5 == 0) p->saveSlot ((k / 5) % 3);
        setParam (*p, "width", (float) (k % 500));
        ++k;
    }

    host.join();
    EXPECT_EQ (p->getStateGeneration(), 300u);
    // No slot loses or gains parameter children under the interleaving.
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ (p->getSlotCopy (s).getNumChildren(), 30);
    // The final state saves, loads and saves again to the same bytes.
    EXPECT_EQ (saveState (*loaded (saveState (*p))), saveState (*p));
}

//==============================================================================
TEST (WendraxSlots, SaveActiveSlotStoresTheLiveStateIntoTheActiveSlotOnly)
{
    auto p = std::make_unique<Processor>();
    ASSERT_TRUE (p->switchToSlot (2));
    setParam (*p, "gainL", 7.0f);
    // Stores a copy of the live state into C. Unlike the tree that switchToSlot installs, this
    // copy no longer follows later live changes.
    p->saveActiveSlot();

    // Slot C now holds a stored copy, which later changes of the live state leave alone.
    setParam (*p, "gainL", 9.0f);
    EXPECT_FLOAT_EQ (treeValue (p->getSlotCopy (2), "gainL"), 7.0f);
    EXPECT_FLOAT_EQ (treeValue (p->getSlotCopy (0), "gainL"), 0.0f);
    EXPECT_FLOAT_EQ (treeValue (p->getSlotCopy (1), "gainL"), 0.0f);
    EXPECT_EQ (p->getActiveSlot(), 2);
}

// The editor's last save on the message thread while the host loads states on its own thread:
// the slot that is saved into must be the one whose state is live at that moment. Reading the
// active slot before taking the lock lets a load come in between, and the loaded live state of
// one slot is then written into another.
TEST (WendraxSlots, SaveActiveSlotNeverWritesOneSlotsStateIntoAnother)
{
    // Two states whose slot s holds gainL 10 s + 1 (first) or 10 s + 2 (second); the first has
    // slot A live, the second slot C.
    auto makeState = [] (float offset, int live)
    {
        // Each pass sets gainL in the current slot and then moves on: A gets offset, B gets 10 +
        // offset and C gets 20 + offset. The last switch back to A stores C, and the final switch
        // makes the live slot active.
        auto source = std::make_unique<Processor>();
        for (int s = 0; s < 3; ++s)
        {
            setParam (*source, "gainL", 10.0f * (float) s + offset);
            source->switchToSlot ((s + 1) % 3);
        }
        source->switchToSlot (live);
        return saveState (*source);
    };

    // The first state holds 1, 11 and 21 with A live; the second holds 2, 12 and 22 with C live.
    const juce::MemoryBlock states[] = { makeState (1.0f, 0), makeState (2.0f, 2) };
    auto p = loaded (states[0]);
    std::atomic<bool> stop { false };

    // 1000 loads alternating between the two states.
    std::thread host ([&]
    {
        for (int i = 0; i < 1000; ++i)
            p->setStateInformation (states[i % 2].getData(), (int) states[i % 2].getSize());
        stop = true;
    });

    int wrong = 0;
    while (! stop.load())
    {
        p->saveActiveSlot();

        // Slot s may hold only 10 s + 1 or 10 s + 2. Another slot's value, such as 21 in slot A,
        // counts as wrong.
        for (int s = 0; s < 3; ++s)
        {
            const auto v = treeValue (p->getSlotCopy (s), "gainL");
            if (v != 10.0f * (float) s + 1.0f && v != 10.0f * (float) s + 2.0f)
                ++wrong;
        }
    }

    host.join();
    EXPECT_EQ (wrong, 0);
}
