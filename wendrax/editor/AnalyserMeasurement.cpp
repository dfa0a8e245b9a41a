// The analyser window's 16 ms tick: new ring frames, the output's correlation and balance, the
// scope's dots; and what the display is handed to paint.
#include "wendrax/editor/AnalyserWindow.h"

#include "wendrax/editor/AnalyserDisplay.h"

void AnalyserWindow::timerCallback()
{
    followStateLoad();
    readRings();
    measureCorrelation();
    updateDots();

    if (mainComp != nullptr)
        mainComp->repaint();

    writeSettingsToProcessor();
}

void AnalyserWindow::readRings()
{
    newOutCount = outReader.readNew (newOutL.data(), newOutR.data());
    newInCount = inReader.readNew (newInL.data(), newInR.data());
}

void AnalyserWindow::measureCorrelation()
{
    // The output's newest frames, whether or not they are new since the last tick: when the
    // host stops, the values settle on the last frames it played.
    const int n = outReader.readLatest (windowL.data(), windowR.data(), AnalyserMath::correlationFrames);
    AnalyserMath::updateCorrelation (measured, AnalyserMath::sumFiniteFrames (windowL.data(), windowR.data(), n),
                                     corrCoeff, panCoeff);
}

void AnalyserWindow::updateDots()
{
    AnalyserMath::fadeDots (outputDots, scopeCoeff);
    AnalyserMath::fadeDots (inputDots, scopeCoeff);
    AnalyserMath::addDots (outputDots, newOutL.data(), newOutR.data(), newOutCount, dotDensity);
    AnalyserMath::addDots (inputDots, newInL.data(), newInR.data(), newInCount, dotDensity);
}

void AnalyserWindow::paintDisplay (juce::Graphics& g, int width, int height)
{
    AnalyserDisplay::Frame frame;
    frame.inputDots = &inputDots;
    frame.outputDots = &outputDots;
    frame.envelope = scopeMode == envelopeMode;
    frame.zoom = zoom;
    frame.inputBright = inputBright;
    frame.outputBright = outputBright;
    frame.triangleAlpha = triangleAlpha;
    frame.measured = measured;
    frame.width = widthParameter.current();
    frame.asymmetry = asymmetryParameter.current();
    frame.rotation = rotationParameter.current();

    AnalyserDisplay::paint (g, width, height, frame);
}
