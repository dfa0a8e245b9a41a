#pragma once

#include "shared/maths/Rounding.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

// One point of the analyser's vectorscope: the two channels' samples at one instant and its
// brightness (1 when created, fading with every tick).
struct ScopeDot
{
    float left = 0.0f;
    float right = 0.0f;
    float alpha = 1.0f;
};

// The arithmetic of the analyser window: how it reads the rings, what it measures, where the
// display draws and how the window is sized. Pure functions, so each rule has one home and its
// own tests; the window, its display and its timer only call them.
namespace AnalyserMath
{
    // Reading a ring. Counts are the processor's running frame counts, which never wrap.
    constexpr int maxBacklog = 8192;       // more pending frames than this are treated as lost...
    constexpr int restartBacklog = 4096;   // ...and reading restarts this far behind the writer

    struct FrameSpan
    {
        juce::uint64 first = 0;   // running count of the first frame to copy
        int count = 0;

        bool operator== (const FrameSpan& o) const noexcept { return first == o.first && count == o.count; }
    };

    // The frames to copy at a tick: everything since `readCount` up to `storedCount`, or only the
    // newest restartBacklog frames when more than maxBacklog are pending.
    FrameSpan framesToRead (juce::uint64 readCount, juce::uint64 storedCount) noexcept;

    // The newest `count` frames before `storedCount` (fewer when fewer were ever written).
    FrameSpan latestFrames (juce::uint64 storedCount, int count) noexcept;

    // How many frames at the start of a copied span the writer may have replaced while they
    // were copied, given the writer's `started` count loaded after the copy.
    int framesOverrun (FrameSpan copied, juce::uint64 startedCount, int ringSize) noexcept;

    //==============================================================================
    // Measurement.
    constexpr float ticksPerSecond = 60.0f;   // the nominal tick rate the release times refer to

    // Per-tick factor that lets a value fall to 1/e in about `seconds`.
    float releaseCoefficient (float seconds) noexcept;

    constexpr int correlationFrames = 512;

    // Sums over the frames whose two samples are both finite, in double precision.
    struct StereoSums
    {
        double ll = 0.0, rr = 0.0, lr = 0.0;
        int frames = 0;   // finite frames summed
    };

    StereoSums sumFiniteFrames (const float* left, const float* right, int n) noexcept;

    struct Correlation
    {
        float correlation = 0.0f;   // -1 anti-phase .. +1 mono
        float balance = 0.0f;       // -1 left .. +1 right
    };

    // One tick of the smoothed correlation and balance. Near silence lets both glide to 0; a
    // window without a single finite frame measures nothing and leaves both as they are.
    void updateCorrelation (Correlation&, const StereoSums&, float corrCoeff, float panCoeff) noexcept;

    constexpr int maxDots = 10240;        // per list
    constexpr float dotFadeFloor = 0.02f; // dots fainter than this are dropped

    // The number of dots a tick aims for at a density setting (at least 64, at most 1024).
    int dotTarget (float density) noexcept;

    // Fades every dot by the factor and drops the faint ones, keeping the order.
    void fadeDots (std::vector<ScopeDot>& dots, float coeff);

    // Appends dots for new frames: every step-th frame that is finite and not near silence,
    // dropping the oldest dots first when the list would exceed maxDots.
    void addDots (std::vector<ScopeDot>& dots, const float* left, const float* right, int n, float density);

    //==============================================================================
    // Display geometry (component coordinates of the display).
    struct DisplayLayout
    {
        juce::Rectangle<int> scope, corrBox, panBox;
    };

    DisplayLayout displayLayout (int width, int height) noexcept;

    struct ScopeGeometry
    {
        float cx = 0.0f, cy = 0.0f, radius = 0.0f;
    };

    ScopeGeometry scopeGeometry (juce::Rectangle<int> scope) noexcept;

    // The point of a sample pair: angle = place in the stereo field, distance = level on a 60 dB
    // scale (0 dB x zoom on the outer ring).
    juce::Point<float> mapToScope (float left, float right, float zoom, ScopeGeometry) noexcept;

    // Level of a pair as the scope sees it: the length of its (mid, side) vector.
    float pairMagnitude (float left, float right) noexcept;

    // Opacity of a dot in dots mode: louder is brighter, from 0.03 up to the layer's brightness.
    float dotOpacity (float alpha, float brightness, float magnitude) noexcept;

    constexpr int envelopeBins = 180;
    constexpr float emptyBinRadius = 2.0f;

    // The outermost reach of the dots per direction, each weighted by its alpha.
    std::array<float, envelopeBins> envelopeReach (const std::vector<ScopeDot>& dots, float zoom, ScopeGeometry);

    // The outline of the envelope: from the baseline's left end round the bins to its right end.
    juce::Path envelopePath (const std::array<float, envelopeBins>& reach, ScopeGeometry);

    // The image triangle of the "width", "asymmetry" and "rotation" parameters.
    struct ImageTriangle
    {
        juce::Point<float> apex, leftEnd, rightEnd, rotationEnd;
    };

    ImageTriangle imageTriangle (float widthPercent, float asymmetryDegrees, float rotationDegrees, ScopeGeometry) noexcept;

    // Opacity of the triangle's outline and rotation line for a fill opacity.
    float triangleLineOpacity (float triangleAlpha) noexcept;

    // The bar of the CORR and PAN boxes.
    struct BarGeometry
    {
        float x = 30.0f, top = 0.0f, width = 0.0f, centre = 0.0f;
        static constexpr float height = 9.6f;

        float valueX (float value) const noexcept { return x + (value + 1.0f) * 0.5f * width; }
    };

    BarGeometry barGeometry (int displayWidth, int boxTop) noexcept;

    // The correlation bar's colour: gold near 0, green toward +1, red toward -1.
    juce::Colour correlationColour (float correlation) noexcept;

    //==============================================================================
    // Window sizes. The display's design size is 600 x 400, the settings column adds 190.
    constexpr int designDisplayWidth = 600;
    constexpr int designColumnWidth = 190;
    constexpr int designHeight = 400;

    int baseWidth (bool columnOpen) noexcept;

    struct SizeLimits
    {
        int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
        double aspect = 1.0;   // width over height

        bool operator== (const SizeLimits& o) const noexcept
        {
            return minWidth == o.minWidth && minHeight == o.minHeight && maxWidth == o.maxWidth
                && maxHeight == o.maxHeight && aspect == o.aspect;
        }
    };

    SizeLimits sizeLimits (bool columnOpen, int titleBarHeight) noexcept;

    // The window's size after the settings column opens (or closes) on a window of this width.
    juce::Point<int> sizeAfterToggle (int width, int titleBarHeight, bool opening) noexcept;

    // A saved size held within the limits.
    juce::Point<int> boundedSize (int width, int height, const SizeLimits&) noexcept;

    // A saved position is restored only when it lies on one of the displays (-1 / -1: none).
    bool positionOnDisplays (juce::Point<int> position, const juce::Array<juce::Rectangle<int>>& displays) noexcept;

    // The window content's layout: display, settings column, gear button.
    struct RootLayout
    {
        juce::Rectangle<int> display, column, gear;
    };

    RootLayout rootLayout (int width, int height, bool columnOpen) noexcept;

    // The settings column scales its 190 x 400 design uniformly.
    float columnScale (int width, int height) noexcept;
    juce::Rectangle<int> scaledRect (juce::Rectangle<int> design, float scale) noexcept;
}
