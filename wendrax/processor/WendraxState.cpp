#include "wendrax/processor/WendraxAudioProcessor.h"

#include "shared/state/StateParameters.h"
#include "shared/state/StateXml.h"

#include <vector>

namespace
{
    using Processor = WendraxAudioProcessor;

    // How a setting is stored and how a loaded value is brought back into its limits.
    enum class Kind
    {
        integer,   // clamped
        boolean,
        real,      // float member, saved widened to double, clamped
        link       // LinkState: -1, 0 or 1; anything else loads as 0
    };

    struct Setting
    {
        const char* key;
        Kind kind;
        double defaultValue, low, high;
        std::atomic<int> Processor::* intMember;
        std::atomic<bool> Processor::* boolMember;
        std::atomic<float> Processor::* floatMember;
    };

    Setting intSetting (std::atomic<int> Processor::* m, const SavedSetting<int>& s, Kind kind = Kind::integer)
    {
        return { s.key, kind, (double) s.defaultValue, (double) s.minimum, (double) s.maximum, m, nullptr, nullptr };
    }

    Setting linkSetting (std::atomic<int> Processor::* m, const SavedSetting<int>& s)
    {
        return intSetting (m, s, Kind::link);
    }

    Setting boolSetting (std::atomic<bool> Processor::* m, const SavedSetting<bool>& s)
    {
        return { s.key, Kind::boolean, s.defaultValue ? 1.0 : 0.0, 0.0, 1.0, nullptr, m, nullptr };
    }

    Setting realSetting (std::atomic<float> Processor::* m, const SavedSetting<double>& s)
    {
        return { s.key, Kind::real, s.defaultValue, s.minimum, s.maximum, nullptr, nullptr, m };
    }

    // Every setting in the order of the saved state, with the member that holds it.
    const std::vector<Setting>& settingsTable()
    {
        using P = Processor;
        namespace S = WendraxSettings;

        static const std::vector<Setting> table {
            intSetting (&P::editorWidth, S::editorWidth),
            boolSetting (&P::tooltipsEnabled, S::tooltipsEnabled),
            boolSetting (&P::languageSpanish, S::languageSpanish),
            boolSetting (&P::meterHold, S::meterHold),
            linkSetting (&P::linkGain, S::linkGain),
            linkSetting (&P::linkDelay, S::linkDelay),
            linkSetting (&P::linkFreq, S::linkFreq),
            linkSetting (&P::linkPhase, S::linkPhase),
            linkSetting (&P::linkPan, S::linkPan),
            linkSetting (&P::linkMidSide, S::linkMidSide),
            linkSetting (&P::linkAsymRot, S::linkAsymRot),
            linkSetting (&P::linkQ, S::linkQ),
            linkSetting (&P::linkOrd, S::linkOrd),
            linkSetting (&P::linkPol, S::linkPol),
            linkSetting (&P::linkMuteL, S::linkMuteL),
            linkSetting (&P::linkMuteSid, S::linkMuteSid),
            intSetting (&P::analyserScopeMode, S::analyserScopeMode),
            realSetting (&P::analyserZoom, S::analyserZoom),
            realSetting (&P::analyserRelScope, S::analyserRelScope),
            realSetting (&P::analyserRelCorr, S::analyserRelCorr),
            realSetting (&P::analyserRelPan, S::analyserRelPan),
            boolSetting (&P::analyserCfgOpen, S::analyserCfgOpen),
            intSetting (&P::analyserWinX, S::analyserWinX),
            intSetting (&P::analyserWinY, S::analyserWinY),
            intSetting (&P::analyserWinW, S::analyserWinW),
            intSetting (&P::analyserWinH, S::analyserWinH),
            boolSetting (&P::analyserSnapToPlugin, S::analyserSnapToPlugin),
            boolSetting (&P::analyserAlwaysOnTop, S::analyserAlwaysOnTop),
            boolSetting (&P::analyserOpen, S::analyserOpen),
            realSetting (&P::analyserTriangleAlpha, S::analyserTriangleAlpha),
            realSetting (&P::analyserDotDensity, S::analyserDotDensity),
            realSetting (&P::analyserInputBright, S::analyserInputBright),
            realSetting (&P::analyserOutputBright, S::analyserOutputBright),
        };
        return table;
    }

    const juce::Identifier activeSlotKey { "activeSlot" };
    const juce::Identifier slotIndexKey { "_slotIndex" };
    const char* const stateType = "Parameters";

    // An attribute read as a finite number; nothing when it is missing or not a number.
    bool readNumber (const juce::XmlElement& xml, juce::StringRef key, double& result)
    {
        return xml.hasAttribute (key) && StateXml::parseFiniteDouble (xml.getStringAttribute (key), result);
    }

    bool readBool (const juce::XmlElement& xml, juce::StringRef key, bool defaultValue)
    {
        if (! xml.hasAttribute (key))
            return defaultValue;

        const auto text = xml.getStringAttribute (key).trim();
        if (text.equalsIgnoreCase ("true")) return true;
        if (text.equalsIgnoreCase ("false")) return false;

        double number = 0.0;
        if (StateXml::parseFiniteDouble (text, number))
            return number != 0.0;

        return defaultValue;
    }

    void writeSettings (Processor& p, juce::ValueTree& tree)
    {
        for (const auto& s : settingsTable())
        {
            const juce::Identifier key (s.key);

            switch (s.kind)
            {
                case Kind::integer:
                case Kind::link:    tree.setProperty (key, (p.*s.intMember).load(), nullptr); break;
                case Kind::boolean: tree.setProperty (key, (p.*s.boolMember).load(), nullptr); break;
                case Kind::real:    tree.setProperty (key, (double) (p.*s.floatMember).load(), nullptr); break;
            }
        }
    }

    void readSettings (Processor& p, const juce::XmlElement& xml)
    {
        for (const auto& s : settingsTable())
        {
            double number = s.defaultValue;
            const bool present = readNumber (xml, s.key, number);

            switch (s.kind)
            {
                case Kind::integer:
                    (p.*s.intMember).exchange ((int) (present ? juce::jlimit (s.low, s.high, number) : s.defaultValue));
                    break;

                case Kind::link:
                    (p.*s.intMember).exchange (present && (number == -1.0 || number == 1.0) ? (int) number : 0);
                    break;

                case Kind::boolean:
                    (p.*s.boolMember).exchange (readBool (xml, s.key, s.defaultValue != 0.0));
                    break;

                case Kind::real:
                    (p.*s.floatMember).exchange ((float) (present ? juce::jlimit (s.low, s.high, number) : s.defaultValue));
                    break;
            }
        }
    }

    // A child that carries a slot index is a slot (or a stray that claims to be one), never a
    // parameter, at any level.
    bool isParameterChild (const juce::XmlElement& child)
    {
        return ! child.hasAttribute (slotIndexKey);
    }

    // The slot a child of the root fills: its index when it is a parameter tree with an index
    // of 0, 1 or 2; -1 for any other child.
    int slotIndexOf (const juce::XmlElement& child, int numSlots)
    {
        long long index = -1;
        const bool valid = child.hasAttribute (slotIndexKey)
                        && StateXml::parseInt (child.getStringAttribute (slotIndexKey), index)
                        && index >= 0 && index < numSlots
                        && child.getTagName().equalsIgnoreCase (stateType);
        return valid ? (int) index : -1;
    }
}

//==============================================================================
struct WendraxAudioProcessor::ScopedStateInstall
{
    explicit ScopedStateInstall (std::atomic<int>& c) noexcept : counter (c) { counter.fetch_add (1); }
    ~ScopedStateInstall() { counter.fetch_sub (1); }

    std::atomic<int>& counter;
};

//==============================================================================
void WendraxAudioProcessor::fillEmptySlots()
{
    const juce::ScopedLock sl (slotLock);
    const auto initial = parameters.copyState();

    for (auto& slot : slots)
        if (! slot.isValid())
            slot = initial.createCopy();
}

void WendraxAudioProcessor::saveSlot (int index)
{
    if (index < 0 || index >= (int) slots.size())
        return;

    const juce::ScopedLock sl (slotLock);
    slots[(size_t) index] = parameters.copyState();
}

void WendraxAudioProcessor::saveActiveSlot()
{
    const juce::ScopedLock sl (slotLock);
    saveSlot (activeSlot.load());
}

void WendraxAudioProcessor::copyToSlotA()
{
    const juce::ScopedLock sl (slotLock);

    if (activeSlot.load() != 0)
        slots[0] = parameters.copyState();
}

bool WendraxAudioProcessor::switchToSlot (int index)
{
    if (index < 0 || index >= (int) slots.size())
        return false;

    const juce::ScopedLock sl (slotLock);

    if (! slots[(size_t) index].isValid())
        return false;

    const ScopedStateInstall installing (stateInstalls);
    saveSlot (activeSlot.load());
    activeSlot.exchange (index);
    parameters.replaceState (slots[(size_t) index]);
    return true;
}

juce::ValueTree WendraxAudioProcessor::getSlotCopy (int index)
{
    if (index < 0 || index >= (int) slots.size())
        return {};

    const juce::ScopedLock sl (slotLock);
    const auto& slot = slots[(size_t) index];

    // The live slot is the parameter tree itself, which the parameter tree's own timer updates
    // under its lock: copy it through that lock.
    if (slot == parameters.state)
        return parameters.copyState();

    return slot.createCopy();
}

//==============================================================================
void WendraxAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock sl (slotLock);

    auto tree = parameters.copyState();
    writeSettings (*this, tree);

    // Saving also snapshots the live slot.
    const int active = activeSlot.load();
    saveSlot (active);
    tree.setProperty (activeSlotKey, active, nullptr);

    for (int i = 0; i < (int) slots.size(); ++i)
    {
        if (! slots[(size_t) i].isValid())
            continue;

        auto copy = slots[(size_t) i].createCopy();
        copy.setProperty (slotIndexKey, i, nullptr);
        tree.appendChild (copy, nullptr);
    }

    if (auto xml = tree.createXml())
        copyXmlToBinary (*xml, destData);
}

void WendraxAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // The blob is outside input: screened for size, declarations and nesting before parsing.
    const auto xml = StateXml::parseBinary (data, sizeInBytes);

    if (xml == nullptr || ! xml->hasTagName (stateType))
        return;

    // Raised before anything changes and lowered after the generation has advanced, so that a
    // reader sees at least one of the two for as long as the load's changes keep arriving.
    const ScopedStateInstall installing (stateInstalls);
    const juce::ScopedLock sl (slotLock);

    readSettings (*this, *xml);

    double activeRead = 0.0;
    if (! readNumber (*xml, activeSlotKey, activeRead))
        activeRead = 0.0;
    activeSlot.exchange ((int) juce::jlimit (0.0, 2.0, activeRead));

    // Every slot the state holds, and the live tree, are built anew from their parameters:
    // whatever else the state carries stays behind. Of two children with one index the
    // earlier wins; slots the state does not mention keep the trees they had.
    const int numSlots = (int) slots.size();
    std::vector<bool> inState ((size_t) numSlots, false);

    for (auto* child : xml->getChildIterator())
    {
        const int index = slotIndexOf (*child, numSlots);

        if (index >= 0 && ! inState[(size_t) index])
        {
            slots[(size_t) index] = StateParameters::fromState (parameters, *child, isParameterChild);
            inState[(size_t) index] = true;
        }
    }

    // A state without a slot for its active index carries its parameters only in the root's
    // own children: those become the live state, and that slot takes them.
    const int active = activeSlot.load();
    if (! inState[(size_t) active])
        slots[(size_t) active] = StateParameters::fromState (parameters, *xml, isParameterChild);

    parameters.replaceState (slots[(size_t) active]);

    fillEmptySlots();
    stateGeneration.fetch_add (1);
}
