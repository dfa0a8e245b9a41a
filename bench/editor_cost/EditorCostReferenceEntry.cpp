// The yardstick of the editor cost benchmark: a minimal JUCE plug-in with one knob and a 16 ms
// timer, as most plug-ins have at least, so that the cost of an idle editor can be read against
// what the framework itself costs on the same machine in the same run. It passes its input
// through; its editor's knob is bound to its one parameter, and its timer reads the level the
// audio thread publishes without drawing anything.
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

namespace
{
    class ReferenceProcessor : public juce::AudioProcessor
    {
    public:
        ReferenceProcessor()
            : juce::AudioProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo())
                                                     .withOutput ("Output", juce::AudioChannelSet::stereo()))
        {
            addParameter (gain = new juce::AudioParameterFloat (juce::ParameterID { "gain", 1 }, "Gain", 0.0f, 1.0f, 0.5f));
        }

        void prepareToPlay (double, int) override {}
        void releaseResources() override {}

        void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
        {
            level.store (buffer.getMagnitude (0, buffer.getNumSamples()), std::memory_order_relaxed);
        }

        bool isBusesLayoutSupported (const BusesLayout& layouts) const override
        {
            return layouts.getMainInputChannelSet() == layouts.getMainOutputChannelSet()
                && ! layouts.getMainInputChannelSet().isDisabled();
        }

        juce::AudioProcessorEditor* createEditor() override;
        bool hasEditor() const override { return true; }

        const juce::String getName() const override { return "EditorCostReference"; }
        bool acceptsMidi() const override { return false; }
        bool producesMidi() const override { return false; }
        double getTailLengthSeconds() const override { return 0.0; }

        int getNumPrograms() override { return 1; }
        int getCurrentProgram() override { return 0; }
        void setCurrentProgram (int) override {}
        const juce::String getProgramName (int) override { return {}; }
        void changeProgramName (int, const juce::String&) override {}

        void getStateInformation (juce::MemoryBlock& data) override
        {
            juce::MemoryOutputStream (data, false).writeFloat (gain->get());
        }

        void setStateInformation (const void* data, int size) override
        {
            if (size >= (int) sizeof (float))
                *gain = juce::MemoryInputStream (data, (size_t) size, false).readFloat();
        }

        juce::AudioParameterFloat* gain = nullptr;
        std::atomic<float> level { 0.0f };
    };

    class ReferenceEditor : public juce::AudioProcessorEditor,
                            private juce::Timer
    {
    public:
        explicit ReferenceEditor (ReferenceProcessor& p)
            : juce::AudioProcessorEditor (p), processor (p), attachment (*p.gain, knob)
        {
            knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            addAndMakeVisible (knob);
            setSize (200, 200);
            startTimer (16);
        }

        ~ReferenceEditor() override { stopTimer(); }

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
        void resized() override { knob.setBounds (getLocalBounds().reduced (40)); }

    private:
        void timerCallback() override { lastLevel = processor.level.load (std::memory_order_relaxed); }

        ReferenceProcessor& processor;
        juce::Slider knob;
        juce::SliderParameterAttachment attachment;
        float lastLevel = 0.0f;
    };

    juce::AudioProcessorEditor* ReferenceProcessor::createEditor()
    {
        return new ReferenceEditor (*this);
    }
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ReferenceProcessor();
}
