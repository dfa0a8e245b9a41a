/*
 * Saves and restores the pair's state. write copies the parameter tree to XML, adds the five
 * editor settings as root attributes and stores the result as JUCE binary XML. load screens and
 * parses a blob, applies the settings, swaps in the parameters and only then notifies the settings
 * that a load happened. leadingInt gives every integer and flag setting an atoi-like read that
 * saturates instead of overflowing. A blob that fails the screen changes nothing.
 */
#include "gainpair/settings/PairState.h"

#include "shared/state/StateParameters.h"
#include "shared/state/StateXml.h"

#include <limits>

namespace PairState
{
    namespace
    {
        // The identifiers are built once from PairSettings' keys, so the attribute names that
        // write stores are the same ones applySettings reads.
        const juce::Identifier uiScaleId (PairSettings::uiScale.key);
        const juce::Identifier editorWidthId (PairSettings::editorWidth.key);
        const juce::Identifier tooltipsOnId (PairSettings::tooltipsOn.key);
        const juce::Identifier isSpanishId (PairSettings::isSpanish.key);
        const juce::Identifier meterHoldId (PairSettings::meterHold.key);
    }

    void write (juce::AudioProcessorValueTreeState& parameters,
                const PairEditorSettings& settings,
                juce::MemoryBlock& destination)
    {
        // copyState reads the tree under its lock. A null XML returns before anything is written,
        // leaving destination as the caller passed it.
        auto xml = parameters.copyState().createXml();
        if (xml == nullptr)
            return;

        // uiScale is widened to double for the attribute text. The flags are stored as 1 or 0,
        // which leadingInt reads back as true or false.
        xml->setAttribute (uiScaleId, (double) settings.uiScale.load());
        xml->setAttribute (editorWidthId, settings.editorWidth.load());
        xml->setAttribute (tooltipsOnId, settings.tooltipsOn.load() ? 1 : 0);
        xml->setAttribute (isSpanishId, settings.isSpanish.load() ? 1 : 0);
        xml->setAttribute (meterHoldId, settings.meterHold.load() ? 1 : 0);

        juce::AudioProcessor::copyXmlToBinary (*xml, destination);
    }

    std::unique_ptr<juce::XmlElement> parse (const void* data, int sizeInBytes)
    {
        auto xml = StateXml::parseBinary (data, sizeInBytes);
        // The tag check ignores case, so "parameters" is accepted too. A failed parse or any other
        // root is rejected before settings or parameters are touched.
        if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (rootTag))
            return nullptr;
        return xml;
    }

    int leadingInt (const juce::String& text)
    {
        auto p = text.getCharPointer();

        while (juce::CharacterFunctions::isWhitespace (*p))
            ++p;

        juce::String number;
        // The sign is kept in the text so parseInt sees it. A lone sign such as "+x" has no digits
        // and still yields 0 below.
        if (*p == '-' || *p == '+')
            number << juce::String::charToString (*p++);

        int digits = 0;
        // Reading stops at the first non-digit, so "640px" gives 640 and " -3.7" gives -3.
        while (*p >= '0' && *p <= '9')
        {
            number << juce::String::charToString (*p++);
            ++digits;
        }

        if (digits == 0)
            return 0;

        long long value = 0;
        // When parseInt rejects the digit text, the result saturates by the sign already
        // collected.
        if (! StateXml::parseInt (number, value))
            return number.startsWithChar ('-') ? std::numeric_limits<int>::min()
                                               : std::numeric_limits<int>::max();

        // A value that fits long long but not int is clamped, so "99999999999" gives 2147483647.
        return (int) juce::jlimit ((long long) std::numeric_limits<int>::min(),
                                   (long long) std::numeric_limits<int>::max(), value);
    }

    void applySettings (const juce::XmlElement& state, PairEditorSettings& settings)
    {
        if (state.hasAttribute (uiScaleId.toString()))
        {
            // A scale that is present but unreadable or out of range falls back to the default
            // rather than being clamped, unlike editorWidth below.
            double scale = 0.0;
            const bool ok = StateXml::parseFiniteDouble (state.getStringAttribute (uiScaleId), scale)
                         && scale >= PairSettings::uiScale.minimum
                         && scale <= PairSettings::uiScale.maximum;
            settings.uiScale = ok ? (float) scale : PairSettings::uiScale.defaultValue;
        }

        if (state.hasAttribute (editorWidthId.toString()))
            settings.editorWidth = PairSettings::editorWidth.clamp (leadingInt (state.getStringAttribute (editorWidthId)));

        // A flag is written only when its attribute exists, so a state that lacks it keeps the
        // current value. Text such as "yes" reads as 0 and gives false.
        const auto applyFlag = [&state] (const juce::Identifier& id, std::atomic<bool>& flag)
        {
            if (state.hasAttribute (id.toString()))
                flag = leadingInt (state.getStringAttribute (id)) != 0;
        };

        applyFlag (tooltipsOnId, settings.tooltipsOn);
        applyFlag (isSpanishId, settings.isSpanish);
        applyFlag (meterHoldId, settings.meterHold);
    }

    void replaceParameters (const juce::XmlElement& state, juce::AudioProcessorValueTreeState& parameters)
    {
        parameters.replaceState (StateParameters::fromState (parameters, state));
    }

    bool load (const void* data, int sizeInBytes,
               juce::AudioProcessorValueTreeState& parameters,
               PairEditorSettings& settings)
    {
        auto xml = parse (data, sizeInBytes);
        if (xml == nullptr)
            return false;

        // Settings change before the parameters, and noteStateLoaded is called only after both
        // have changed.
        applySettings (*xml, settings);
        replaceParameters (*xml, parameters);
        settings.noteStateLoaded();
        return true;
    }
}
