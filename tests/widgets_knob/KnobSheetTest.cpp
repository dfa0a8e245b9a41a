// Renders a sheet of knobs in every state of this build to a PNG next to the test binary for
// review by eye; the test itself only checks that the sheet was written and shows knobs.
#include "KnobTestSupport.h"

#include "shared/widgets/KitColours.h"
#include "common/BuildPaths.h"

using namespace knobtest;

namespace
{
    // One cell of the sheet's first row: the caption becomes the knob's label, and setUpKnob puts
    // the knob into its state.
    struct SheetState
    {
        const char* caption;
        std::function<void (KestrovanKnob&)> setUpKnob;
        bool animated = false;   // set up last, so that its animation is shown as it starts
    };

    // Each knob is centred in its cell: (110 - 81) / 2 = 14, so the knob in column 3 sits at x = 3
    // * 110 + 14 = 344, y = 20.
    constexpr int cellWidth = 110, cellHeight = 150, knobWidth = 81, knobHeight = 110;

    class KnobSheet : public juce::Component
    {
    public:
        // Builds the first row in the order of the states, then the row of small knobs, then sizes
        // the sheet and runs the loop before the animated set-ups.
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
                { "fine rings",   [] (KestrovanKnob& k)
                    {
                        k.setValue (60.0);
                        // A shift press holds fine mode, and eight ticks grow the rings to full,
                        // as in the painting tests.
                        k.mouseDown (mouseEvent (k, 40, 500, mods (juce::ModifierKeys::shiftModifier)));
                        KnobTestAccess::tick (k, 8);
                    }, true },
                { "reset flash",  [] (KestrovanKnob& k)
                    {
                        // A ctrl double-click starts the reset flash, and four ticks advance it
                        // before the snapshot.
                        k.mouseDoubleClick (mouseEvent (k, 40, 40, mods (juce::ModifierKeys::ctrlModifier), 2));
                        KnobTestAccess::tick (k, 4);
                    }, true },
                { "trail",        [] (KestrovanKnob& k)
                    {
                        // Twelve ticks from 50 to 83, the older ones fainter; the pointer ends at 85.
                        k.mouseDown (mouseEvent (k, 40, 500, mods (0)));
                        // Each drag is 36 px higher than the last, and nine ticks pass between
                        // drags, so each older trail tick has faded nine steps more than the next.
                        for (int i = 0; i < 12; ++i)
                        {
                            k.mouseDrag (mouseEvent (k, 40, 500.0f - 36.0f * (float) i, mods (0)));
                            KnobTestAccess::tick (k, 9);
                        }
                        k.mouseDrag (mouseEvent (k, 40, 80, mods (0)));
                        k.mouseUp (mouseEvent (k, 40, 80, mods (0)));
                    }, true },
                { "editor",       [] (KestrovanKnob& k) { k.setValue (65.0); openEditor (k); } },
                { "no texts",     [] (KestrovanKnob& k) { k.setValue (65.0); k.showTexts = false; } },
            };

            // Knobs are pushed in the order of the states, so knobs[i] belongs to states[i]; the
            // loop below and the test's knobs[3] rely on this.
            int column = 0;
            for (const auto& state : states)
            {
                auto knob = std::make_unique<KestrovanKnob>();
                // The default of 50 and the value 50 are set before the state's own set-up, so a
                // state that sets another value draws an arc from 12 o'clock.
                knob->setRange (0.0, 100.0, 0.1);
                knob->setDoubleClickReturnValue (true, 50.0);
                knob->setValue (50.0);
                knob->setTextValueSuffix (" %");
                knob->setLabel (state.caption);
                knob->setBounds (column * cellWidth + (cellWidth - knobWidth) / 2, 20, knobWidth, knobHeight);
                addAndMakeVisible (*knob);
                if (! state.animated)
                    state.setUpKnob (*knob);
                knobs.push_back (std::move (knob));
                ++column;
            }

            // Small knobs as the stereo-field editor uses them, and a narrow one that draws nothing.
            const int smallY = cellHeight + 20;
            // A width of 3 gives no layout, so that knob paints nothing.
            const int widths[] = { 46, 38, 28, 3 };
            int x = 10;
            for (auto w : widths)
            {
                auto knob = std::make_unique<KestrovanKnob>();
                knob->setRange (-24.0, 24.0, 0.1);
                knob->setValue (6.0);
                // Knobs narrower than 46 px use the smaller font scale.
                knob->fontScale = w < 46 ? 0.85f : 1.0f;
                knob->setLabel ("Small");
                knob->setBounds (x, smallY, w, 62);
                addAndMakeVisible (*knob);
                knobs.push_back (std::move (knob));
                x += w + 30;
            }

            // Twelve states give a sheet of 1320 x 250; the small row ends at x = 215, well inside
            // that width.
            setSize ((int) states.size() * cellWidth, cellHeight + 100);
            // Let the editor grow to its final size; then start the flash and the trail.
            runLoop (400);
            for (size_t i = 0; i < states.size(); ++i)
                if (states[i].animated)
                    states[i].setUpKnob (*knobs[i]);
        }

        // The knobs are not opaque, so this background shows through around them.
        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colour (0xff202020));
            g.setColour (juce::Colours::grey);
            g.setFont (12.0f);
            g.drawText (juce::String (variantName (thisBuild)) + " build", 4, 2, 200, 16, juce::Justification::left);
            g.drawText ("small widths 46, 38, 28, 3", 4, cellHeight + 2, 300, 16, juce::Justification::left);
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
    // The old file is deleted first, because a JUCE FileOutputStream opened on an existing file
    // writes at its end.
    file.deleteFile();
    {
        // The stream lives in its own block, so the file is closed before its size is read.
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        juce::PNGImageFormat png;
        ASSERT_TRUE (png.writeImageToStream (image, out));
    }
    EXPECT_GT (file.getSize(), 1000);

    // Each knob's body is on the sheet: the linked knob of the first row in dark gold.
    const auto& linked = *sheet.knobs[3];
    const auto layout = layoutOf (linked);
    // The knob's top-left (344, 20) plus the centre of an 81 x 110 layout (40.5, 40.5) gives the
    // pixel (384, 60).
    const auto centre = linked.getBounds().getTopLeft().toFloat() + juce::Point<float> (layout.centreX, layout.centreY);
    const auto body = image.getPixelAt ((int) centre.x, (int) centre.y);
    EXPECT_LT (hueDistance (hueDegrees (body), hueDegrees (KitColours::linkedBody)), 6.0f);
}
