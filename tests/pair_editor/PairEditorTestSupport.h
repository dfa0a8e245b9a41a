#pragma once

// A stand-in processor with the pair's parameters and settings, and a small editor built on the
// frame the way the pair's editors are, so that the frame can be driven without the link.
#include "gainpair/editor/PairEditorFrame.h"
#include "gainpair/editor/PairColours.h"
#include "gainpair/settings/PairParameters.h"
#include "gainpair/settings/PairState.h"
#include "common/StandInProcessor.h"
#include "common/TooltipWindows.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// The frame's widgets are the pair's build of the kit.
static_assert (isPairKit, "the pair editor's tests take the pair's build of the kit");

namespace pairtest
{
    class TestPairProcessor : public StandInProcessor,
                              public PairEditorSettings
    {
    public:
        TestPairProcessor()
            : StandInProcessor (BusesProperties().withInput ("In", juce::AudioChannelSet::stereo())
                                                     .withOutput ("Out", juce::AudioChannelSet::stereo())),
              parameters (*this, nullptr, PairState::rootTag, createLayout())
        {
        }

        static juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
        {
            juce::AudioProcessorValueTreeState::ParameterLayout layout;
            layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "gain", 1 }, "Gain",
                                                                     juce::NormalisableRange<float> (-48.0f, 48.0f, 0.01f), 0.0f));
            layout.add (createLinkIdParameter());
            layout.add (createBypassParameter());
            return layout;
        }

        void setParameter (const char* id, float value)
        {
            auto* p = parameters.getParameter (id);
            p->setValueNotifyingHost (p->convertTo0to1 (value));
        }

        void getStateInformation (juce::MemoryBlock& data) override { PairState::write (parameters, *this, data); }
        void setStateInformation (const void* data, int size) override { PairState::load (data, size, parameters, *this); }

        juce::AudioProcessorValueTreeState parameters;
        std::atomic<float> peakDb { -60.0f };
        std::atomic<float> rmsDb { -60.0f };
    };

    // An editor on the frame: one knob (on "gain") that is both the main and the adjustable
    // knob, added first, then the frame's steps in the order the frame documents, and a tick
    // with the shared duties. (Each plug-in's editor orders its steps its own way; what that
    // order shows the user is tested with those editors.)
    class TestPairEditor : public PairEditorFrame
    {
    public:
        TestPairEditor (TestPairProcessor& p, PairPlugin plugin)
            : PairEditorFrame (plugin, { p.parameters, p }), processor (p)
        {
            knob.setRange (-48.0, 48.0, 0.01);
            setKnobs (knob, knob);
            addAndMakeVisible (knob);
            gainAttachment = std::make_unique<juce::SliderParameterAttachment> (*p.parameters.getParameter ("gain"), knob);

            addLinkIdControls();
            addReadOuts();
            addStatusLabel();
            addBypassButton();
            addMeter();
            addHelpAndLanguage();
            applySavedUiScale();
            const double gain = rawParameter ("gain");
            finishConstruction (gain, watchedIn);
        }

        ~TestPairEditor() override
        {
            gainAttachment.reset();
        }

        void timerCallback() override
        {
            beginTick();
            feedMeter (processor.peakDb.load(), processor.rmsDb.load());
            showReadOuts (rawParameter ("gain"), shownCompensation);
            checkUiScaleDrift();
            runOutFlow (rawParameter ("gain"));
            runInFlow (watchedIn);
            repaintChanges();
        }

        juce::Colour bypassLedColour() override
        {
            return isBypassOn() ? PairColours::ledOrange : PairColours::ledGreen;
        }

        void languageChanged (bool spanish) override
        {
            ++languageCalls;
            lastLanguage = spanish;
        }

        // The frame's surface, opened for the tests.
        using PairEditorFrame::layout;
        using PairEditorFrame::layoutScale;
        using PairEditorFrame::showReadOuts;
        using PairEditorFrame::runOutFlow;
        using PairEditorFrame::runInFlow;
        using PairEditorFrame::dropInFlow;
        using PairEditorFrame::linkIdLabel;
        using PairEditorFrame::gainCaptionLabel;
        using PairEditorFrame::gainValueLabel;
        using PairEditorFrame::compensationCaptionLabel;
        using PairEditorFrame::compensationValueLabel;
        using PairEditorFrame::bypassStatusLabel;
        using PairEditorFrame::linkIdBox;
        using PairEditorFrame::bypassButton;
        using PairEditorFrame::meter;
        using PairEditorFrame::helpButton;
        using PairEditorFrame::logoZone;
        using PairEditorFrame::titleZone;
        using PairEditorFrame::linkZone;
        using PairEditorFrame::scaleZone;

        TestPairProcessor& processor;
        KestrovanKnob knob;
        std::unique_ptr<juce::SliderParameterAttachment> gainAttachment;

        float shownCompensation = 0.0f;
        double watchedIn = 0.0;
        int languageCalls = 0;
        bool lastLanguage = false;
    };

    // The editor's tooltip window (the first, were there more), or null.
    inline juce::TooltipWindow* tooltipWindowOf (juce::Component& editor)
    {
        const auto tips = tooltipWindowsOf (editor);
        return tips.empty() ? nullptr : tips.front();
    }

    inline juce::Image paintEditor (juce::Component& editor)
    {
        return editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    }

    inline bool near (juce::Colour a, juce::Colour b, int tolerance)
    {
        return std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
            && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
            && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance;
    }
}
