// Renders a sheet of knobs in every state, both builds, to a PNG next to the test binary for
// review by eye; the test itself only checks that the sheet was written and shows knobs.
#include "KnobTestSupport.h"

#include "shared/widgets/KitColours.h"
#include "common/BuildPaths.h"

using namespace knobtest;

namespace
{
    struct SheetState
    {
        const char* caption;
        std::function<void (KestrovanKnob&)> setUpKnob;
    };

    constexpr int cellWidth = 110, cellHeight = 150, knobWidth = 81, knobHeight = 110;

    class KnobSheet : public juce::Component
    {
    public:
        KnobSheet()
        {
            const std::vector<SheetState> states {
                { "default",      [] (KestrovanKnob& k) { k.setValue (50.0); } },
                { "off default",  [] (KestrovanKnob& k) { k.setValue (80.0); } },
                { "below default",[] (KestrovanKnob& k) { k.setValue (15.0); } },
                { "linked",       [] (KestrovanKnob& k) { k.setValue (70.0); k.linked = true; } },
                { "inverted",     [] (KestrovanKnob& k) { k.setValue (30.0); k.invertedLinked = true; } },
                { "both flags",   [] (KestrovanKnob& k) { k.setValue (30.0); k.linked = k.invertedLinked = true; } },
                { "highlight",    [] (KestrovanKnob& k) { k.setValue (90.0); k.arcHighlight = true; } },
                { "fine rings",   [] (KestrovanKnob& k) { k.setValue (60.0); k.fineGlow = 1.0f; } },
                { "reset flash",  [] (KestrovanKnob& k) { k.resetFlash = 0.8f; } },
                { "trail",        [] (KestrovanKnob& k)
                    {
                        k.setValue (85.0);
                        for (int i = 0; i < 12; ++i)
                            k.trail.push_back ({ k.angleForValue (50.0 + 3.0 * i), (float) (i + 1) / 12.0f });
                    } },
                { "editor",       [] (KestrovanKnob& k) { k.setValue (65.0); k.showValueEditor(); } },
                { "no texts",     [] (KestrovanKnob& k) { k.setValue (65.0); k.showTexts = false; } },
            };

            int row = 0;
            for (auto variant : { KitVariant::wendrax, KitVariant::pair })
            {
                int column = 0;
                for (const auto& state : states)
                {
                    auto knob = std::make_unique<KestrovanKnob>();
                    knob->variant = variant;
                    knob->setRange (0.0, 100.0, 0.1);
                    knob->setDoubleClickReturnValue (true, 50.0);
                    knob->setTextValueSuffix (" %");
                    knob->setLabel (state.caption);
                    knob->setBounds (column * cellWidth + (cellWidth - knobWidth) / 2, row * cellHeight + 20,
                                     knobWidth, knobHeight);
                    addAndMakeVisible (*knob);
                    state.setUpKnob (*knob);
                    knobs.push_back (std::move (knob));
                    ++column;
                }
                ++row;
            }

            // Small knobs as the stereo-field editor uses them, and a narrow one that draws nothing.
            const int smallY = 2 * cellHeight + 20;
            const int widths[] = { 46, 38, 28, 3 };
            int x = 10;
            for (auto w : widths)
            {
                auto knob = std::make_unique<KestrovanKnob>();
                knob->variant = KitVariant::wendrax;
                knob->setRange (-24.0, 24.0, 0.1);
                knob->setValue (6.0);
                knob->fontScale = w < 46 ? 0.85f : 1.0f;
                knob->setLabel ("Small");
                knob->setBounds (x, smallY, w, 62);
                addAndMakeVisible (*knob);
                knobs.push_back (std::move (knob));
                x += w + 30;
            }

            setSize ((int) states.size() * cellWidth, 2 * cellHeight + 100);
            // Let the editor grow to its final size.
            runLoop (400);
        }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colour (0xff202020));
            g.setColour (juce::Colours::grey);
            g.setFont (12.0f);
            g.drawText ("wendrax build", 4, 2, 200, 16, juce::Justification::left);
            g.drawText ("pair build", 4, cellHeight + 2, 200, 16, juce::Justification::left);
            g.drawText ("small widths 46, 38, 28, 3", 4, 2 * cellHeight + 2, 300, 16, juce::Justification::left);
        }

        std::vector<std::unique_ptr<KestrovanKnob>> knobs;
    };
}

TEST (KnobSheet, RendersEveryStateToAPng)
{
    KnobSheet sheet;
    sheet.setVisible (true);
    const auto image = sheet.createComponentSnapshot (sheet.getLocalBounds(), true, 1.0f);

    const auto file = buildPath (KV_KNOB_SHEET_PATH);
    file.deleteFile();
    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        juce::PNGImageFormat png;
        ASSERT_TRUE (png.writeImageToStream (image, out));
    }
    EXPECT_GT (file.getSize(), 1000);

    // Each knob's body is on the sheet: the linked knob of the first row in dark gold.
    const auto& linked = *sheet.knobs[3];
    const auto centre = linked.getBounds().getTopLeft().toFloat() + juce::Point<float> (linked.centreX, linked.centreY);
    const auto body = image.getPixelAt ((int) centre.x, (int) centre.y);
    EXPECT_LT (hueDistance (hueDegrees (body), hueDegrees (KitColours::linkedBody)), 6.0f);

    for (auto& knob : sheet.knobs)
        knob->closeValueEditor();
}
