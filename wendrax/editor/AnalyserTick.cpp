// The analyser window's 16 ms tick, and what its display is handed to paint.
#include "wendrax/editor/AnalyserWindow.h"

#include "wendrax/editor/AnalyserDisplay.h"

#include <utility>

void AnalyserWindow::timerCallback()
{
    const int steps = pace.tick();
    followStateLoad();

    // Not on screen, nothing is measured; the first tick on screen takes those steps together.
    // No factor changes after a million steps (over four hours).
    if (pace.isSlowed())
    {
        stepsNotMeasured = juce::jmin (stepsNotMeasured + steps, 1 << 20);
    }
    else
    {
        meter.tick ({ scopeCoeff, corrCoeff, panCoeff, dotDensity }, std::exchange (stepsNotMeasured, 0) + steps);

        if (mainComp != nullptr)
            mainComp->repaint();
    }

    writeSettingsToProcessor();
}

void AnalyserWindow::paintDisplay (juce::Graphics& g, int width, int height)
{
    AnalyserDisplay::Frame frame;
    frame.inputDots = &meter.inputDots();
    frame.outputDots = &meter.outputDots();
    frame.envelope = scopeMode == envelopeMode;
    frame.zoom = zoom;
    frame.inputBright = inputBright;
    frame.outputBright = outputBright;
    frame.triangleAlpha = triangleAlpha;
    frame.measured = meter.measured();
    frame.width = widthParameter.current();
    frame.asymmetry = asymmetryParameter.current();
    frame.rotation = rotationParameter.current();

    AnalyserDisplay::paint (g, width, height, frame);
}
