#pragma once

// What the fuzz targets share. Each target is an LLVMFuzzerTestOneInput: built with libFuzzer by
// scripts/fuzz, and with ReplayMain.cpp in the test build, where ctest runs it over its corpus.
#include <juce_audio_processors/juce_audio_processors.h>

#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>

namespace fuzz
{
    // A property every input must keep. A broken one ends the run as a crash does, so that
    // libFuzzer keeps the input and a replay fails.
    inline void check (bool condition, const char* what)
    {
        if (! condition)
        {
            std::fprintf (stderr, "fuzz property broken: %s\n", what);
            std::abort();
        }
    }

    // JUCE set up once for the whole run, on the thread that runs the inputs, and never shut
    // down: at exit the order of static destructors would tear its singletons down under it.
    inline void initialiseJuce()
    {
        static const auto* juce = new juce::ScopedJuceInitialiser_GUI();
        juce::ignoreUnused (juce);
    }

    inline juce::MemoryBlock saveState (juce::AudioProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    // True when both processors run every parameter at the same value: what one saved, the
    // other loaded, so that a value run but not saved (or saved but not run) shows. Values, not
    // bytes: the parameter tree writes a value back into the state only when the parameter
    // changes, so a value the parameter rounds on loading (a bypass of "0.4") is saved as it
    // came, and another instance saves what its own history leaves there. And a mapped
    // parameter's value written as text does not always map back to the same 32-bit value (a
    // frequency's logarithmic mapping may move it by an ulp or two, once): that much is the
    // same value.
    inline bool runTheSameParameters (juce::AudioProcessor& a, juce::AudioProcessor& b)
    {
        const auto& pa = a.getParameters();
        const auto& pb = b.getParameters();
        if (pa.size() != pb.size())
            return false;

        for (int i = 0; i < pa.size(); ++i)
        {
            if (std::abs (pa[i]->getValue() - pb[i]->getValue()) > 1.0e-6f)
            {
                std::fprintf (stderr, "parameter %s: %.9g and %.9g\n", pa[i]->getName (64).toRawUTF8(),
                              (double) pa[i]->getValue(), (double) pb[i]->getValue());
                return false;
            }
        }
        return true;
    }

    // What a saved "value" text means: a decimal number (white space around it, an optional
    // sign, digits with an optional point, an optional exponent) read by the C library, which
    // rounds it to the nearest double; nothing for any other text and for a number beyond a
    // double's range. The syntax is checked here first, because strtod also takes hexadecimal,
    // "inf" and "nan".
    inline std::optional<double> decimalMeaning (const juce::String& text)
    {
        std::string s = text.toStdString();
        const auto blank = [] (char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
        while (! s.empty() && blank (s.back())) s.pop_back();
        size_t i = 0;
        while (i < s.size() && blank (s[i])) ++i;
        s.erase (0, i);

        const auto digit = [] (char c) { return c >= '0' && c <= '9'; };
        size_t k = (! s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
        size_t mantissa = 0;
        for (; k < s.size() && digit (s[k]); ++k) ++mantissa;
        if (k < s.size() && s[k] == '.')
            for (++k; k < s.size() && digit (s[k]); ++k) ++mantissa;
        if (mantissa == 0)
            return std::nullopt;
        if (k < s.size() && (s[k] == 'e' || s[k] == 'E'))
        {
            size_t exponent = 0;
            if (++k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
            for (; k < s.size() && digit (s[k]); ++k) ++exponent;
            if (exponent == 0)
                return std::nullopt;
        }
        if (k != s.size())
            return std::nullopt;

        // strtod reads the locale's decimal point.
        if (const auto point = s.find ('.'); point != std::string::npos)
            s[point] = *std::localeconv()->decimal_point;

        const double value = std::strtod (s.c_str(), nullptr);
        if (! std::isfinite (value))
            return std::nullopt;
        return value;
    }

    // Whether every parameter of `p` runs at what the children of `source` say of it: the last
    // child that names the parameter by "id" (of those `counts` takes) gives its value, which is
    // what its "value" text means (decimalMeaning), clamped into the parameter's range; the
    // parameter's default when no child names it or the text is not a number a float can hold.
    // A parameter snaps to its steps: what runs may be half a step away. A null `source` says
    // nothing of any parameter (defaults throughout).
    inline bool runsAsWritten (juce::AudioProcessor& p, const juce::XmlElement* source,
                               const std::function<bool (const juce::XmlElement&)>& counts, const char* where)
    {
        std::map<juce::String, const juce::XmlElement*> lastNaming;
        if (source != nullptr)
            for (auto* child : source->getChildIterator())
                if (counts (*child))
                    lastNaming[child->getStringAttribute ("id")] = child;

        for (auto* prm : p.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (prm);
            if (ranged == nullptr)
                continue;

            const auto named = lastNaming.find (ranged->paramID);
            const juce::XmlElement* last = named != lastNaming.end() ? named->second : nullptr;

            const auto& range = ranged->getNormalisableRange();
            double expected = ranged->convertFrom0to1 (ranged->getDefaultValue());
            const auto meaning = last != nullptr ? decimalMeaning (last->getStringAttribute ("value")) : std::nullopt;
            if (meaning.has_value() && std::abs (*meaning) <= (double) std::numeric_limits<float>::max())
                expected = juce::jlimit ((double) range.start, (double) range.end, *meaning);

            const double runs = ranged->convertFrom0to1 (ranged->getValue());
            const double tolerance = range.interval / 2.0 + 1.0e-5 * (range.end - range.start);
            if (! (std::abs (runs - expected) <= tolerance))
            {
                std::fprintf (stderr, "%s: parameter %s runs at %.9g, written %s (%.9g)\n", where, ranged->paramID.toRawUTF8(),
                              runs, last != nullptr ? last->getStringAttribute ("value").toRawUTF8() : "nothing", expected);
                return false;
            }
        }
        return true;
    }

    // One block of `value` on both channels through the processor; true when every sample that
    // comes out is a finite number no louder than `maxGain` times the input.
    inline bool processesFinite (juce::AudioProcessor& p, float value, float maxGain)
    {
        juce::AudioBuffer<float> buffer (2, 64);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, 64);

        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                if (! std::isfinite (buffer.getSample (ch, i)) || std::abs (buffer.getSample (ch, i)) > std::abs (value) * maxGain)
                    return false;
        return true;
    }
}
