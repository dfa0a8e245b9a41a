// Tessik's saved state: the pair's format, the screening of what a host hands back, and the
// steps Tessik takes after a load.
#include "TessikTestSupport.h"

#include "common/EarlierStates.h"
#include "common/HostileStates.h"
#include "common/LinkTimerTestAccess.h"
#include "common/StateBlobs.h"

using namespace tessiktest;

namespace
{
    class TessikState : public LinkFixture {};

    juce::MemoryBlock blobOf (const juce::String& xmlText)
    {
        juce::MemoryBlock blob;
        if (auto xml = juce::parseXML (xmlText))
            juce::AudioProcessor::copyXmlToBinary (*xml, blob);
        return blob;
    }

    // `Writes each value into its attribute unescaped and unchecked, so a case can plant texts
    // such as "nan", "1e999" or a number too long for an int. rootAttributes goes onto the
    // PARAMETERS root as given.`
    juce::String stateXml (const juce::String& trim, const juce::String& linkId, const juce::String& bypass,
                           const juce::String& rootAttributes)
    {
        return "<PARAMETERS " + rootAttributes + ">"
               "<PARAM id=\"trim\" value=\"" + trim + "\"/>"
               "<PARAM id=\"linkID\" value=\"" + linkId + "\"/>"
               "<PARAM id=\"bypass\" value=\"" + bypass + "\"/>"
               "</PARAMETERS>";
    }

    // `Reads the plain value through the parameter's atomic, so a clamped or defaulted load shows
    // as the number the audio thread sees.`
    float raw (TessikAudioProcessor& p, const char* id) { return p.parameters.getRawParameterValue (id)->load(); }
}

// `Loading a saved state into a fresh processor and saving again must give the same bytes. So
// every value the save writes must come back through the load, and two saves of equal values must
// be identical.`
TEST_F (TessikState, RoundTripsExactly)
{
    TessikAudioProcessor a;
    setParameter (a, a.parameters, "trim", -7.3f);
    setParameter (a, a.parameters, "bypass", 1.0f);
    a.editorWidth = 420;
    a.uiScale = 1.25f;
    a.tooltipsOn = true;
    a.isSpanish = true;
    a.meterHold = true;

    juce::MemoryBlock saved;
    a.getStateInformation (saved);
    auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("PARAMETERS"));
    // `The five editor settings ride as attributes on the PARAMETERS root, next to the
    // parameters.`
    for (auto* attribute : { "uiScale", "editorWidth", "tooltipsOn", "isSpanish", "meterHold" })
        EXPECT_TRUE (xml->hasAttribute (attribute)) << attribute;
    EXPECT_EQ (xml->getStringAttribute ("editorWidth"), "420");
    EXPECT_EQ (xml->getStringAttribute ("meterHold"), "1");

    TessikAudioProcessor b;
    b.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_FLOAT_EQ (raw (b, "trim"), -7.3f);
    EXPECT_TRUE (b.isBypassed());
    EXPECT_EQ (b.editorWidth.load(), 420);
    EXPECT_FLOAT_EQ (b.uiScale.load(), 1.25f);
    EXPECT_TRUE (b.tooltipsOn.load() && b.isSpanish.load() && b.meterHold.load());

    juce::MemoryBlock again;
    b.getStateInformation (again);
    EXPECT_EQ (again, saved);
}

TEST_F (TessikState, StatesSavedByEarlierBuildsLoadAndSaveAsTheyWere)
{
    expectEarlierStatesSaveBackAsTheyWere<TessikAudioProcessor> ("pair_state", { "real-tessik-default", "real-tessik-changed" });

    // `Loads the changed corpus state by hand to check its values one by one.`
    const auto saved = corpusInput ("pair_state", "real-tessik-changed");
    TessikAudioProcessor tessik;
    tessik.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_FLOAT_EQ (raw (tessik, "trim"), 4.2f);
    // `A Link ID from a state is only a request: it waits as pending until the timer switches to
    // it, and the current ID stays where it was.`
    EXPECT_EQ (tessik.getPendingLinkId(), 12);
    EXPECT_EQ (tessik.uiScale.load(), 0.75f);
    EXPECT_EQ (tessik.editorWidth.load(), 700);
    EXPECT_TRUE (tessik.isSpanish.load());
}

// `Screens hostile inputs: each case either changes nothing at all or loads with the bad values
// mended.`
TEST_F (TessikState, LoadRulesScreenWhatTheHostHandsBack)
{
    struct Case
    {
        const char* name;
        juce::MemoryBlock blob;
        bool applied;           // false: nothing at all may change
        float trim;
        int pendingLinkId;
        int editorWidth;
        float uiScale;
        bool meterHold;
    };

    // Before each load: trim -2, width 333, scale 1.5, hold off.
    const auto attrs = juce::String ("uiScale=\"0.75\" editorWidth=\"500\" tooltipsOn=\"1\" isSpanish=\"0\" meterHold=\"1\"");
    // `Bad values are mended as follows: the width is clamped into 300..700; a scale out of range
    // or NaN becomes 1.0 rather than clamped; the trim is clamped to 12, while NaN or infinity
    // takes the default 0; a Link ID over 50 becomes 50. An attribute left out keeps the value
    // from before the load. A linkID of 1 leaves nothing pending, because 1 is already current. A
    // root name in other letter case is still accepted.`
    std::vector<Case> cases {
        { "plain state", blobOf (stateXml ("3.5", "7", "0", attrs)), true, 3.5f, 7, 500, 0.75f, true },
        { "root in other letter case", blobOf ("<parameters editorWidth=\"350\"><PARAM id=\"trim\" value=\"1\"/></parameters>"),
          true, 1.0f, -1, 350, 1.5f, false },
        { "width below range", blobOf (stateXml ("0", "1", "0", "editorWidth=\"250\"")), true, 0.0f, -1, 300, 1.5f, false },
        { "width above range, scale out of range", blobOf (stateXml ("0", "1", "0", "editorWidth=\"900\" uiScale=\"7\"")),
          true, 0.0f, -1, 700, 1.0f, false },
        { "overflowing width, NaN scale", blobOf (stateXml ("0", "1", "0", "editorWidth=\"99999999999999999999\" uiScale=\"nan\"")),
          true, 0.0f, -1, 700, 1.0f, false },
        { "trim out of range is clamped", blobOf (stateXml ("100", "1", "0", "")), true, 12.0f, -1, 333, 1.5f, false },
        { "trim not a number takes the default", blobOf (stateXml ("nan", "1", "0", "")), true, 0.0f, -1, 333, 1.5f, false },
        { "trim infinite takes the default", blobOf (stateXml ("1e999", "1", "0", "")), true, 0.0f, -1, 333, 1.5f, false },
        { "Link ID beyond 50", blobOf (stateXml ("0", "999", "0", "")), true, 0.0f, 50, 333, 1.5f, false },
        { "wrong root", blobOf (stateXml ("5", "7", "0", attrs).replace ("PARAMETERS", "SETTINGS")), false, 0, 0, 0, 0, false },
        { "not binary XML", [] { juce::MemoryBlock m; m.append ("<PARAMETERS/>", 13); return m; }(), false, 0, 0, 0, 0, false },
        { "empty", juce::MemoryBlock(), false, 0, 0, 0, 0, false },
        { "DTD entity", StateBlobs::frame ("<!DOCTYPE x [<!ENTITY a \"aaaa\">]><PARAMETERS editorWidth=\"&a;\"/>"), false, 0, 0, 0, 0, false },
        { "nesting too deep", StateBlobs::frame ("<PARAMETERS>" + HostileStates::repeated ("<a>", 200)
                                                 + HostileStates::repeated ("</a>", 200) + "</PARAMETERS>"), false, 0, 0, 0, 0, false },
    };
    // `The shared hostile corpus, built for a PARAMETERS root with a trim parameter, must be
    // rejected whole.`
    for (auto& c : HostileStates::all ("PARAMETERS", "trim"))
        cases.push_back ({ c.name, c.blob, false, 0, 0, 0, 0, false });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TessikAudioProcessor tessik;
        ASSERT_EQ (tessik.getCurrentLinkId(), 1);
        setParameter (tessik, tessik.parameters, "trim", -2.0f);
        tessik.editorWidth = 333;
        tessik.uiScale = 1.5f;

        // `Saved before the load so that a rejection can be checked as a byte-for-byte equal save
        // afterwards.`
        juce::MemoryBlock before;
        tessik.getStateInformation (before);

        tessik.setStateInformation (c.blob.getData(), (int) c.blob.getSize());

        if (! c.applied)
        {
            juce::MemoryBlock after;
            tessik.getStateInformation (after);
            EXPECT_EQ (after, before);
            // `A rejected state must not leave a Link ID request behind either.`
            EXPECT_EQ (tessik.getPendingLinkId(), -1);
            continue;
        }

        EXPECT_FLOAT_EQ (raw (tessik, "trim"), c.trim);
        EXPECT_EQ (tessik.getPendingLinkId(), c.pendingLinkId);
        EXPECT_EQ (tessik.editorWidth.load(), c.editorWidth);
        EXPECT_FLOAT_EQ (tessik.uiScale.load(), c.uiScale);
        EXPECT_EQ (tessik.meterHold.load(), c.meterHold);

        // Whatever came in, the processor applies a bounded, finite gain.
        const auto out = processConstant (tessik, 2, 64, 1.0f);
        EXPECT_TRUE (std::isfinite (out.getSample (0, 63)));
        // `The 0.01 % margin allows for float rounding of the +12 dB ceiling.`
        EXPECT_LE (out.getSample (0, 63), gainOf (12.0f) * 1.0001f);
    }
}

TEST_F (TessikState, LoadAsksForTheLinkIdAndJumpsToTheState)
{
    // `With a 100 ms old lock file of a Lumora planted in folder 3, a new Tessik opens on Link ID
    // 3, as the assertion below checks.`
    plantLockFile (3, "lumora_a.lock", 100);
    GainLinkChannel three, seven;
    ASSERT_TRUE (three.create (3, 6.0f, false));
    ASSERT_TRUE (seven.create (7, -4.0f, false));

    TessikAudioProcessor tessik;
    ASSERT_EQ (tessik.getCurrentLinkId(), 3);
    tessik.prepareToPlay (48000.0, 64);

    juce::MemoryBlock saved;
    {
        TessikAudioProcessor source;
        setParameter (source, source.parameters, "linkID", 7.0f);
        setParameter (source, source.parameters, "trim", 2.0f);
        source.getStateInformation (saved);
    }

    // The partner's gain changed since the last block: the load makes both gains jump.
    three.publish (10.0f, false);
    // `The load leaves the switch to the timer. It also makes the next block start on the targets
    // rather than ramp toward them: the partner on 3 now shows +10 dB, so the first sample is -10
    // plus the loaded trim of 2, which is -8 dB.`
    tessik.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (tessik.getPendingLinkId(), 7);
    EXPECT_EQ (tessik.getCurrentLinkId(), 3);
    EXPECT_FLOAT_EQ (processConstant (tessik, 2, 64, 1.0f).getSample (0, 0), gainOf (-8.0f));

    // The next timer tick switches to 7, whose fresh record makes the compensation jump.
    LinkTimerTestAccess::tick (tessik);
    EXPECT_EQ (tessik.getCurrentLinkId(), 7);
    EXPECT_EQ (tessik.getPendingLinkId(), -1);
    EXPECT_EQ (instanceLockFile().getParentDirectory(), LinkLockFiles::linkFolder (7));
    EXPECT_FLOAT_EQ (processConstant (tessik, 2, 64, 1.0f).getSample (0, 0), gainOf (6.0f));
}
