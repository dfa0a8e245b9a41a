// Writes the review sheet of the editor: 300, 380 and 540 wide in English, then 380 wide in
// Spanish, bypassed, with slot B active (other values), and with linked and inverted rows while
// particles are in flight. Named in the README.
#include "EditorTestSupport.h"
#include "common/BuildPaths.h"

using namespace edtest;

namespace
{
    struct Panel
    {
        juce::String caption;
        juce::Image image;
    };

    // Each panel gets a fresh processor and editor, so no state carries from one panel to the
    // next. An empty prepare (the plain `{}` panels) is skipped, and two editor timer ticks run
    // before the whole editor, controls included, is painted.
    Panel render (const juce::String& caption, int width, const std::function<void (EditorRig&)>& prepare)
    {
        EditorRig rig;
        rig.processor->editorWidth = width;
        rig.open();
        if (prepare)
            prepare (rig);
        rig.tick (2);
        return { caption, rig.paint() };
    }
}

// Seven panels are rendered, composed side by side onto one grey sheet with a caption above each,
// and written as a PNG to the build path.
TEST (EditorSheet, WritesTheReviewSheet)
{
    std::vector<Panel> panels;
    panels.push_back (render ("300 x 725", 300, {}));
    panels.push_back (render ("380 x 918", 380, {}));
    panels.push_back (render ("540 x 1304", 540, {}));
    panels.push_back (render ("380, Spanish", 380, [] (EditorRig& rig) { rig.editor->setLanguage (true); }));
    panels.push_back (render ("380, bypassed", 380, [] (EditorRig& rig) { rig.setParam ("bypass", 1.0f); }));
    panels.push_back (render ("380, slot B active", 380, [] (EditorRig& rig)
    {
        rig.editor->selectSlot (1);
        rig.setParam ("gainL", -100.0f);
        rig.setParam ("gainR", 3.5f);
        rig.setParam ("apPhaseL", 90.0f);
        rig.setParam ("apPhaseR", 120.0f);
        rig.setParam ("apOrder2R", 1.0f);
        rig.setParam ("apFcR", 2500.0f);
        rig.setParam ("width", 150.0f);
        rig.setParam ("monoMakerInt", 60.0f);
        rig.setParam ("monoMakerFreq", 120.0f);
        rig.setParam ("muteMid", 1.0f);
        rig.setParam ("polarityR", 1.0f);
    }));

    panels.push_back (render ("380, links and particles", 380, [] (EditorRig& rig)
    {
        auto& p = *rig.processor;
        p.linkGain = 1;
        p.linkDelay = -1;
        p.linkPan = -1;        // set by shift: shown gold
        p.linkMidSide = -1;
        p.linkAsymRot = 1;
        p.linkPol = -1;
        p.linkMuteL = 1;
        // The link states are set on the processor after the first open, so the editor is
        // destroyed and made again to start from them.
        rig.editor.reset();
        rig.open();
        rig.setParam ("apPhaseL", 90.0f);
        rig.setParam ("apPhaseR", 90.0f);
        rig.setParam ("apOrder2L", 1.0f);
        rig.setParam ("apOrder2R", 1.0f);
        // Both phases and both orders are made equal first, then the group button links the
        // all-pass row.
        click (rig.find ("apLinkButton"));
        rig.tick();

        turn (rig.find<KestrovanKnob> ("gainKnobL"), 1.5);
        turn (rig.find<KestrovanKnob> ("delayKnobR"), 0.05);
        turn (rig.find<KestrovanKnob> ("apPhaseKnobL"), 95.0);
        turn (rig.find<KestrovanKnob> ("panKnobR"), -1.0);
        turn (rig.find<KestrovanKnob> ("midGainKnob"), 0.5);
        // Five changes then 30 ticks, then two more changes and 12 ticks: the sheet shows
        // particles at two stages of flight on different rows.
        rig.tick (30);
        turn (rig.find<KestrovanKnob> ("rotationKnob"), 0.5);
        turn (rig.find<KestrovanKnob> ("apQKnobR"), 2.0);
        rig.tick (12);
    }));

    // Width is a gap plus each panel's width and a gap; height is the tallest panel plus caption
    // and two gaps. Panels 300 and 380 wide give 16 + 316 + 396 = 728.
    const int gap = 16, captionHeight = 24;
    int width = gap, height = 0;
    for (const auto& p : panels)
    {
        width += p.image.getWidth() + gap;
        height = juce::jmax (height, p.image.getHeight());
    }
    height += captionHeight + 2 * gap;

    juce::Image sheet (juce::Image::RGB, width, height, true);
    {
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff505050));
        g.setFont (16.0f);
        int x = gap;
        for (const auto& p : panels)
        {
            g.setColour (juce::Colours::white);
            // Captions start gap / 2 = 8 px from the top, and images start below them at gap +
            // captionHeight = 40 px.
            g.drawText (p.caption, x, gap / 2, p.image.getWidth(), captionHeight, juce::Justification::centredLeft, false);
            g.drawImageAt (p.image, x, gap + captionHeight);
            x += p.image.getWidth() + gap;
        }
    }

    const auto file = buildPath (KV_EDITOR_SHEET_PATH);
    // The old file is deleted first, because a juce::FileOutputStream on an existing file appends
    // to it.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (sheet, out));
}
