// Writes a review sheet of the frame (both plug-ins, several sizes and states) next to the test
// program, and checks that it was written.
#include "PairEditorTestSupport.h"
#include "common/BuildPaths.h"

#include <gtest/gtest.h>

using namespace pairtest;

TEST (PairFrameSheet, WritesTheReviewImage)
{
    struct Shot { PairPlugin plugin; int width; bool bypassed; bool spanish; int ticks; };
    const Shot shots[] = {
        { PairPlugin::lumora, 300, false, false, 0 },
        { PairPlugin::tessik, 300, true, true, 0 },
        { PairPlugin::lumora, 450, false, false, 40 },
        { PairPlugin::tessik, 450, false, false, 200 },
    };

    // Room for four shots in a row with a 10-pixel gap before each: x starts at 10 and moves on by
    // the shot's width plus 10, so the last shot ends at 1540 in a sheet 1550 wide.
    juce::Image sheet (juce::Image::ARGB, 300 + 300 + 450 + 450 + 50, 460, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colours::white);

    int x = 10;
    for (const auto& shot : shots)
    {
        TestPairProcessor p;
        p.editorWidth = shot.width;
        p.isSpanish = shot.spanish;
        p.setParameter ("bypass", shot.bypassed ? 1.0f : 0.0f);
        p.setParameter ("gain", 3.5f);
        p.peakDb = -6.0f;
        p.rmsDb = -12.0f;

        TestPairEditor editor (p, shot.plugin);
        editor.shownCompensation = -3.5f;
        // Thirty ticks let the meter settle on the -6 and -12 dB levels and the read-outs show 3.5
        // and -3.5 dB before any picture is taken.
        for (int i = 0; i < 30; ++i)
            editor.timerCallback();

        if (shot.ticks > 0)
        {
            // Only shots with ticks change the gain and the watched input after settling, so their
            // pictures catch the flows 40 or 200 ticks into the change.
            p.setParameter ("gain", 9.0f);
            editor.watchedIn = -4.0;
            for (int i = 0; i < shot.ticks; ++i)
                editor.timerCallback();
        }

        g.drawImageAt (paintEditor (editor), x, 5);
        x += shot.width + 10;
    }

    const auto file = buildPath (KV_PAIR_SHEET_PATH);
    // JUCE's FileOutputStream appends to a file that already exists, so the old sheet goes first;
    // the later check then shows that this run wrote the file.
    file.deleteFile();
    {
        // The stream lives in its own block so that it is closed before the file is checked.
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        juce::PNGImageFormat png;
        ASSERT_TRUE (png.writeImageToStream (sheet, out));
    }
    EXPECT_TRUE (file.existsAsFile());
}
