// Renders a row of meters of this build at a few levels, one with its settings panel, into
// meter-preview.png (meter-preview-pair.png in the pair's build; in the working folder, or the
// path given as the first argument), magnified by the optional second argument.
#include "shared/widgets/KestrovanMeter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    struct Shot { const char* label; float peak, rms; float brightness; bool hold; int scale; };
    const Shot shots[] = {
        { "+2", 2.0f, -3.0f, 84.0f, false, 0 },
        { "0", 0.0f, -6.0f, 84.0f, false, 2 },
        { "-6", -6.0f, -12.0f, 100.0f, false, 2 },
        { "-24", -24.0f, -30.0f, 70.0f, false, 2 },
        { "-73", -73.0f, -80.0f, 84.0f, false, 2 },
        { "-12", -12.0f, -20.0f, 84.0f, false, 2 },
        { "hold", -18.0f, -24.0f, 84.0f, true, 1 },
    };

    juce::Component editor;
    // The width is seven 64-px slots plus 180 px for the settings panel. The slots actually used
    // end at 372: 4 + 68 + 5 × 48 + 68. The panel then opens 4 px right of the last meter, at 376,
    // and its 160-px width ends at 536.
    editor.setSize (7 * 64 + 180, 260);
    // Declared after `editor`, so it is destroyed first, and the OwnedArray deletes the meters it
    // holds.
    juce::OwnedArray<KestrovanMeter> meters;

    int x = 4;
    for (const auto& s : shots)
    {
        auto* m = meters.add (new KestrovanMeter());
        // A scale position of 2 gets a 40-px slot and the others 60 px, each with 8 px of gap, so
        // x steps 4, 72, 120, 168 and so on.
        const int w = s.scale == 2 ? 40 : 60;
        m->setBounds (x, 20, w, 220);
        x += w + 8;
        m->setLabel (s.label);
        m->setScalePosition (s.scale);
        // The arguments are attack, release, RMS window and brightness, the order the panel tests'
        // reports use.
        m->applySettings (0.0f, 0.0f, 50.0f, s.brightness);
        if (s.hold)
        {
            m->setHoldMode (true);
            // The hold meter gets one louder -3/-10 push before its -18/-24 levels.
            m->pushLevels (-3.0f, -10.0f);
        }
        // A hundred identical pushes, so each meter shows its shot's level after many updates
        // rather than one.
        for (int i = 0; i < 100; ++i)
            m->pushLevels (s.peak, s.rms);
        editor.addAndMakeVisible (m);
    }

    // Alt+right-click opens the settings panel beside the last meter.
    const auto altRightClick = [] (KestrovanMeter& m)
    {
        const auto now = juce::Time::getCurrentTime();
        // A synthetic press at (5, 5) in the meter's own coordinates, with alt and the right
        // button held and a click count of 1.
        m.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f },
                                       juce::ModifierKeys (juce::ModifierKeys::altModifier | juce::ModifierKeys::rightButtonModifier),
                                       juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                       &m, &m, now, { 5.0f, 5.0f }, now, 1, false));
    };
    altRightClick (*meters.getLast());

    // Clamped to 1–8. Text that does not parse reads as 0 and becomes 1, and "20" becomes 8.
    const float scale = argc > 2 ? juce::jlimit (1.0f, 8.0f, (float) juce::String (argv[2]).getDoubleValue()) : 1.0f;
    const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, scale);
    // The snapshot keeps transparency. Drawing it onto an opaque dark fill flattens it into RGB,
    // so transparent areas come out 0xff202020.
    juce::Image framed (juce::Image::RGB, image.getWidth(), image.getHeight(), true);
    {
        juce::Graphics g (framed);
        g.fillAll (juce::Colour (0xff202020));
        g.drawImageAt (image, 0, 0);
    }

    const juce::File out = argc > 1 ? juce::File (juce::String (argv[1]))
                                    : juce::File::getCurrentWorkingDirectory().getChildFile (isPairKit ? "meter-preview-pair.png"
                                                                                                       : "meter-preview.png");
    // Removed first, because a FileOutputStream on an existing file writes at its end rather than
    // replacing it.
    out.deleteFile();
    juce::FileOutputStream stream (out);
    juce::PNGImageFormat png;
    // A stream that failed to open or a failed PNG encode both end with exit status 1.
    if (! stream.openedOk() || ! png.writeImageToStream (framed, stream))
    {
        std::cerr << "could not write " << out.getFullPathName() << "\n";
        return 1;
    }

    std::cout << out.getFullPathName() << "\n";
    // A second alt+right-click closes the panel again before the meters are destroyed.
    altRightClick (*meters.getLast());
    return 0;
}
