#pragma once

#include "wendrax/editor/AnalyserMath.h"

#include <vector>

// The analyser window's display: a half-disc vectorscope of the input and output with the
// image triangle over it, then a correlation bar ("CORR") and a balance bar ("PAN") of the
// output. It paints what it is handed, so the window, the tests and the benchmark share it.
namespace AnalyserDisplay
{
    struct Frame
    {
        const std::vector<ScopeDot>* inputDots = nullptr;
        const std::vector<ScopeDot>* outputDots = nullptr;
        bool envelope = false;   // outlines instead of dots
        float zoom = 1.0f;
        float inputBright = 0.3f, outputBright = 0.88f;
        float triangleAlpha = 0.15f;
        AnalyserMath::Correlation measured;
        float width = 100.0f, asymmetry = 0.0f, rotation = 0.0f;   // the image parameters
    };

    // The whole display in (0, 0, width, height).
    void paint (juce::Graphics&, int width, int height, const Frame&);
}
