// Saved states handed back by a host are outside input. Each hostile blob is loaded in a forked
// child with a CPU, wall-clock and memory limit, so a blob that would hang the host, blow its
// stack or eat its memory fails the test instead of taking the test program down.
#include "StateTestSupport.h"
#include "common/HostileStates.h"
#include "common/StateBlobs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

using namespace StateTest;

namespace
{
    using Processor = WendraxAudioProcessor;

    enum class Outcome { refused, loaded };

    struct HostileCase
    {
        const char* name;
        std::function<juce::MemoryBlock()> blob;
        Outcome outcome;
        // Further checks on the processor after the load; returns a failure text or "".
        std::function<std::string (Processor&)> check;
    };

    std::string validState()
    {
        auto p = std::make_unique<Processor>();
        const auto blob = saveState (*p);
        // Takes the text between the first 8 bytes and the final byte, so frameText can frame it
        // afresh after edits.
        return std::string (static_cast<const char*> (blob.getData()) + 8, blob.getSize() - 9);
    }

    // A saved state with one attribute replaced (on the root, or on the PARAM child with `paramId`).
    juce::MemoryBlock stateWith (const char* paramId, const char* key, const char* value)
    {
        auto p = std::make_unique<Processor>();
        auto xml = parseState (saveState (*p));
        juce::XmlElement* target = xml.get();
        if (paramId != nullptr)
            target = xml->getChildByAttribute ("id", paramId);
        target->setAttribute (key, value);
        return frameXml (*xml);
    }

    juce::MemoryBlock randomBytes (unsigned seed, size_t size, bool withHeader)
    {
        std::mt19937 rng (seed);
        juce::MemoryBlock block (size);
        auto* bytes = static_cast<unsigned char*> (block.getData());
        for (size_t i = 0; i < size; ++i)
            bytes[i] = (unsigned char) (rng() & 0xff);
        if (withHeader && size >= 4)
            std::memcpy (bytes, "VC2!", 4);
        return block;
    }

    std::string expectParamDefault (Processor& p, const char* id)
    {
        // Compares the raw value in real units against the default converted from its 0..1 form by
        // exact equality. An empty string means it matched.
        auto* prm = p.parameters.getParameter (id);
        const float value = p.parameters.getRawParameterValue (id)->load();
        const float def = prm->convertFrom0to1 (prm->getDefaultValue());
        if (value != def)
            return std::string (id) + " is " + std::to_string (value) + ", not its default";
        return {};
    }

    template <typename T>
    std::string expectValue (const char* name, T actual, T expected)
    {
        if (actual == expected)
            return {};
        std::ostringstream s;
        s << name << " is " << actual << ", expected " << expected;
        return s.str();
    }

    // What must hold after any load, accepted or not.
    std::string checkSane (Processor& p, Processor& reload)
    {
        // Every parameter's normalised value must be finite and within 0..1, whatever the blob
        // held.
        for (auto* prm : p.getParameters())
        {
            const float v = prm->getValue();
            if (! std::isfinite (v) || v < 0.0f || v > 1.0f)
                return "parameter " + prm->getName (30).toStdString() + " is " + std::to_string (v);
        }

        // Each of the eight analyser floats must be finite and lie within 0..5.
        const float floats[] = { p.analyserZoom, p.analyserRelScope, p.analyserRelCorr, p.analyserRelPan,
                                 p.analyserTriangleAlpha, p.analyserDotDensity, p.analyserInputBright,
                                 p.analyserOutputBright };
        for (float f : floats)
            if (! std::isfinite (f) || f < 0.0f || f > 5.0f)
                return "analyser setting " + std::to_string (f);

        // Each of the twelve link states must be -1, 0 or 1.
        const int links[] = { p.linkGain, p.linkDelay, p.linkFreq, p.linkPhase, p.linkPan, p.linkMidSide,
                              p.linkAsymRot, p.linkQ, p.linkOrd, p.linkPol, p.linkMuteL, p.linkMuteSid };
        for (int l : links)
            if (l < -1 || l > 1)
                return "link state " + std::to_string (l);

        // Editor width must stay within 300..540 and the active slot within 0..2.
        if (p.editorWidth < 300 || p.editorWidth > 540 || p.getActiveSlot() < 0 || p.getActiveSlot() > 2)
            return "editor width or active slot out of range";

        // Each of the three slots must still hold a valid copy after the load.
        for (int s = 0; s < 3; ++s)
            if (! p.getSlotCopy (s).isValid())
                return "slot " + std::to_string (s) + " is empty";

        // Whatever it holds now, it saves a state that loads again to the same bytes.
        const auto saved = saveState (p);
        // reload is a fresh processor for each case, so a generation of 1 means this one load was
        // accepted.
        reload.setStateInformation (saved.getData(), (int) saved.getSize());
        if (reload.getStateGeneration() != 1)
            return "the state saved after the load is refused";
        if (saveState (reload) != saved)
            return "the state saved after the load does not reload to the same bytes";
        return {};
    }

    std::vector<HostileCase> hostileCases()
    {
        std::vector<HostileCase> cases;

        // Nested entities: about 110 bytes that a DTD-expanding parser turns into gigabytes.
        cases.push_back ({ "nested entity expansion", []
        {
            // Ten entities, a to j, where each of b..j repeats the previous one 10 times. That
            // gives a 10 characters, b 100, and so on, so that j expands to 10^10 characters from
            // one reference.
            juce::String dtd = "<!DOCTYPE P [<!ENTITY a \"aaaaaaaaaa\">";
            const char* names = "abcdefghij";
            for (int i = 1; i < 10; ++i)
                dtd << "<!ENTITY " << juce::String::charToString (names[i]) << " \""
                    << juce::String::repeatedString ("&" + juce::String::charToString (names[i - 1]) + ";", 10) << "\">";
            dtd << "]>";
            return frameText ("<?xml version=\"1.0\"?>" + dtd + "<Parameters editorWidth=\"&j;\"/>");
        }, Outcome::refused, nullptr });

        // JUCE resolves an entity inside an entity by calling itself: this one never ends.
        cases.push_back ({ "self-referencing entity", []
        {
            return frameText ("<!DOCTYPE P [<!ENTITY a \"x&a;\">]><Parameters editorWidth=\"&a;\"/>");
        }, Outcome::refused, nullptr });

        // The ways through the screen in front of the parser, each refused whole.
        for (auto& c : HostileStates::all ("Parameters", "gainL"))
            cases.push_back ({ c.name, [blob = c.blob] { return blob; }, Outcome::refused, nullptr });

        // A DTD behind overlong '<' and '>', whose 200 KiB entity is referenced 10000 times.
        cases.push_back ({ "overlong DTD with entity expansion", []
        {
            const std::string lt = "\xc0\xbc", gt = "\xc0\xbe";
            return StateBlobs::frame (lt + "!DOCTYPE r [" + lt + "!ENTITY x \"" + std::string (200 * 1024, 'x') + "\"" + gt + "]"
                                      + gt + "<Parameters note=\"" + HostileStates::repeated ("&x;", 10000) + "\"/>");
        }, Outcome::refused, nullptr });

        // 200000 nested elements would drive a recursive parser to that depth, and the blob must
        // be refused.
        cases.push_back ({ "200000 nested elements", []
        {
            return frameText ("<Parameters>" + juce::String::repeatedString ("<a>", 200000)
                              + juce::String::repeatedString ("</a>", 200000) + "</Parameters>");
        }, Outcome::refused, nullptr });

        // The text stays well-formed and valid apart from over 6 MiB of spaces inserted after the
        // root tag name, so its size alone must cause the refusal.
        cases.push_back ({ "a state far above any real size", []
        {
            auto text = juce::String (validState());
            return frameText (text.replace ("<Parameters ", "<Parameters " + juce::String::repeatedString (" ", 6 * 1024 * 1024)));
        }, Outcome::refused, nullptr });

        cases.push_back ({ "a declared length far beyond the blob", []
        {
            // Bytes 4 to 7 of the frame are overwritten with a declared length far beyond the
            // blob's real size, yet the state must still load.
            auto block = frameText (validState());
            const unsigned char huge[] = { 0xf0, 0xff, 0xff, 0xff };
            std::memcpy (static_cast<char*> (block.getData()) + 4, huge, 4);
            return block;
        }, Outcome::loaded, nullptr });

        // The seeds give sizes of 9064, 18064 and 27064 bytes of noise, with no header.
        for (unsigned seed : { 1u, 2u, 3u })
            cases.push_back ({ "random bytes", [seed] { return randomBytes (seed, 64 + 9000 * seed, false); },
                               Outcome::refused, nullptr });

        // The seeds give sizes of 5000 and 10000 bytes, each starting with the magic tag.
        for (unsigned seed : { 4u, 5u })
            cases.push_back ({ "random bytes behind the magic", [seed] { return randomBytes (seed, 5000 * seed, true); },
                               Outcome::refused, nullptr });

        // Values that are not finite numbers.
        for (const char* text : { "nan", "inf", "-inf", "1e39", "abc", "" })
            cases.push_back ({ "parameter value not a finite number", [text] { return stateWith ("gainL", "value", text); },
                               Outcome::loaded, [] (Processor& p) { return expectParamDefault (p, "gainL"); } });

        // Same rule for apFcR: a nan value must leave it at its default in real units.
        cases.push_back ({ "mapped parameter value nan", [] { return stateWith ("apFcR", "value", "nan"); },
                           Outcome::loaded, [] (Processor& p) { return expectParamDefault (p, "apFcR"); } });

        // Every analyser setting, the window rectangle, the editor width and the active slot get a
        // non-finite or absurd value. The check expects the specific values listed below: zoom 1,
        // release 0.15, brightness 0.88, window x and y -1, width and height 0, editor width 380,
        // slot 0.
        cases.push_back ({ "settings that are not finite", []
        {
            auto xml = parseState (frameText (validState()));
            for (const char* key : { "analyserZoom", "analyserRelScope", "analyserRelCorr", "analyserRelPan",
                                     "analyserTriangleAlpha", "analyserDotDensity", "analyserInputBright",
                                     "analyserOutputBright", "analyserWinX", "analyserWinW", "editorWidth" })
                xml->setAttribute (key, "nan");
            xml->setAttribute ("analyserWinY", "inf");
            xml->setAttribute ("analyserWinH", "-1e300");
            xml->setAttribute ("activeSlot", "nan");
            return frameXml (*xml);
        }, Outcome::loaded, [] (Processor& p)
        {
            std::string e;
            e += expectValue ("zoom", p.analyserZoom.load(), 1.0f);
            e += expectValue ("release", p.analyserRelScope.load(), 0.15f);
            e += expectValue ("brightness", p.analyserOutputBright.load(), 0.88f);
            e += expectValue ("window x", p.analyserWinX.load(), -1);
            e += expectValue ("window y", p.analyserWinY.load(), -1);
            e += expectValue ("window width", p.analyserWinW.load(), 0);
            e += expectValue ("window height", p.analyserWinH.load(), 0);
            e += expectValue ("editor width", p.editorWidth.load(), 380);
            e += expectValue ("active slot", p.getActiveSlot(), 0);
            return e;
        } });

        // Out-of-range values are clamped or reset, as expected below. Editor width 1e300 becomes
        // 540, window x becomes 32767, density -7 becomes 0.1, link gain 5 becomes 0 rather than
        // 1, nan Q becomes 0, and a valid -1 polarity stays -1.
        cases.push_back ({ "settings far out of range", []
        {
            auto xml = parseState (frameText (validState()));
            xml->setAttribute ("editorWidth", "1e300");
            xml->setAttribute ("analyserWinX", "99999999999");
            xml->setAttribute ("analyserDotDensity", "-7");
            xml->setAttribute ("linkGain", "5");
            xml->setAttribute ("linkQ", "nan");
            xml->setAttribute ("linkPol", "-1");
            return frameXml (*xml);
        }, Outcome::loaded, [] (Processor& p)
        {
            std::string e;
            e += expectValue ("editor width", p.editorWidth.load(), 540);
            e += expectValue ("window x", p.analyserWinX.load(), 32767);
            e += expectValue ("density", p.analyserDotDensity.load(), 0.1f);
            e += expectValue ("link gain", p.linkGain.load(), 0);
            e += expectValue ("link Q", p.linkQ.load(), 0);
            e += expectValue ("link polarity", p.linkPol.load(), -1);
            return e;
        } });

        // A stray element carrying a slot index must not become the live tree.
        cases.push_back ({ "a stray element with a slot index", []
        {
            // A copy of the stray element is prepended and the original removed, so exactly one
            // Junk element remains, and it comes before every slot child.
            auto xml = parseState (frameText (validState()));
            auto* stray = xml->createNewChildElement ("Junk");
            stray->setAttribute ("_slotIndex", 0);
            stray->createNewChildElement ("PARAM")->setAttribute ("id", "gainL");
            // Placed first, so that it would win over the real slot A.
            xml->prependChildElement (new juce::XmlElement (*stray));
            xml->removeChildElement (stray, true);
            return frameXml (*xml);
        }, Outcome::loaded, [] (Processor& p)
        {
            // The live tree must keep its Parameters root type rather than take the Junk
            // element's.
            return expectValue ("live tree type", p.parameters.state.getType().toString().toStdString(),
                                std::string ("Parameters"));
        } });

        // Every child carrying _slotIndex gets a number far beyond any integer range, yet the
        // state must still load.
        cases.push_back ({ "a slot index that overflows", []
        {
            auto xml = parseState (frameText (validState()));
            for (auto* child : xml->getChildIterator())
                if (child->hasAttribute ("_slotIndex"))
                    child->setAttribute ("_slotIndex", "99999999999999999999999");
            return frameXml (*xml);
        }, Outcome::loaded, nullptr });

        return cases;
    }
}

TEST (WendraxHostileState, EveryBlobIsRefusedOrRepairedWithinLimits)
{
    for (const auto& c : hostileCases())
    {
        SCOPED_TRACE (c.name);
        const auto blob = c.blob();

        // Built in the parent: the child only loads and checks, and destroys nothing.
        auto target = std::make_unique<Processor>();
        // reload receives the state saved after the load, to check it loads back to the same
        // bytes.
        auto reload = std::make_unique<Processor>();
        // A non-default editor width and width parameter make the state distinctive, so a refused
        // blob that changed anything would show in the saved bytes.
        target->editorWidth = 333;
        target->parameters.getParameter ("width")->setValueNotifyingHost (0.5f);

        // The child process runs the load under the 20 and 768 MiB limits. A returned non-empty
        // string becomes its failure message.
        const auto result = runContained ([&]() -> std::string
        {
            const auto before = saveState (*target);
            target->setStateInformation (blob.getData(), (int) blob.getSize());

            if (c.outcome == Outcome::refused)
            {
                // Refusal means the generation is still 0 and the processor saves exactly the
                // bytes it saved before the load.
                if (target->getStateGeneration() != 0 || saveState (*target) != before)
                    return "the blob was not refused";
            }
            else if (target->getStateGeneration() != 1)
            {
                return "the blob was not loaded";
            }

            if (c.check)
                if (auto failure = c.check (*target); ! failure.empty())
                    return failure;

            return checkSane (*target, *reload);
        }, 20, (size_t) 768 * 1024 * 1024);

        // A hang, a signal, an unfinished child or a non-zero exit code each fail the case
        // separately, with the child's message attached to the last.
        EXPECT_FALSE (result.timedOut) << "the load hung";
        EXPECT_EQ (result.signal, 0) << "the load died with signal " << result.signal;
        EXPECT_TRUE (result.finished);
        EXPECT_EQ (result.exitCode, 0) << result.message;
    }
}
