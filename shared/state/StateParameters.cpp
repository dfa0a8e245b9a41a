/*
 * Builds the parameter tree's state from a saved XML element. It gathers the tree's own ranged
 * parameters sorted by id, then binary-searches each accepted child's "id" among them. For each
 * parameter it writes one PARAM child, holding the screened and clamped saved value or else the
 * default.
 */
#include "shared/state/StateParameters.h"

#include "shared/state/StateXml.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace StateParameters
{
    juce::ValueTree fromState (juce::AudioProcessorValueTreeState& parameters,
                               const juce::XmlElement& state,
                               const std::function<bool (const juce::XmlElement&)>& isParameter)
    {
        struct Entry
        {
            juce::RangedAudioParameter* parameter;
            const juce::XmlElement* lastNaming = nullptr;
        };

        std::vector<Entry> entries;
        // Only parameters that the tree finds under their own id are kept, so a processor
        // parameter outside the tree is never written.
        for (auto* p : parameters.processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                if (parameters.getParameter (ranged->paramID) == ranged)
                    entries.push_back ({ ranged });

        // The parameter tree keeps its children sorted by id when it makes them itself.
        std::sort (entries.begin(), entries.end(), [] (const Entry& a, const Entry& b)
        {
            return a.parameter->paramID.compare (b.parameter->paramID) < 0;
        });

        for (auto* child : state.getChildIterator())
        {
            if (isParameter != nullptr && ! isParameter (*child))
                continue;

            const auto id = child->getStringAttribute ("id");
            const auto entry = std::lower_bound (entries.begin(), entries.end(), id, [] (const Entry& e, const juce::String& name)
            {
                return e.parameter->paramID.compare (name) < 0;
            });

            // A later child naming the same id replaces an earlier one, so the last child wins.
            if (entry != entries.end() && entry->parameter->paramID == id)
                entry->lastNaming = child;
        }

        juce::ValueTree tree (parameters.state.getType());

        for (const auto& e : entries)
        {
            const auto& range = e.parameter->getNormalisableRange();
            double value = e.parameter->convertFrom0to1 (e.parameter->getDefaultValue());
            double written = 0.0;

            // A written value beyond a float's largest magnitude, such as 1e39, keeps the default
            // rather than being clamped to the range's end.
            if (e.lastNaming != nullptr
                 && StateXml::parseFiniteDouble (e.lastNaming->getStringAttribute ("value"), written)
                 && std::abs (written) <= (double) std::numeric_limits<float>::max())
                value = juce::jlimit ((double) range.start, (double) range.end, written);

            // Held as a float widened to a double, as the parameter tree writes its own values.
            juce::ValueTree param ("PARAM");
            param.setProperty ("id", e.parameter->paramID, nullptr);
            // For example, 0.1 is stored as 0.10000000149011612, the same value the tree writes
            // itself.
            param.setProperty ("value", (double) (float) value, nullptr);
            tree.appendChild (param, nullptr);
        }

        return tree;
    }
}
