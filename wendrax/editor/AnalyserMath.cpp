/*
 * Pure computations behind the analyser window. They read frames from a ring tracked by running
 * totals, smooth correlation and balance, keep the scope's dot cloud, and map stereo pairs into
 * the half-disc scope. They also build the envelope outline and the image triangle, and size the
 * window and its column. No state is kept here; callers own the Correlation and dot vectors and
 * pass them in on each tick. Frame positions are 64-bit running totals, not ring indices, so they
 * can be compared directly.
 */
#include "wendrax/editor/AnalyserMath.h"

#include "wendrax/editor/AnalyserLook.h"

#include <algorithm>
#include <cmath>

namespace AnalyserMath
{
    // Returns the start and count of frames to read next. A backlog larger than maxBacklog is
    // skipped, and only the newest restartBacklog frames are read.
    FrameSpan framesToRead (juce::uint64 readCount, juce::uint64 storedCount) noexcept
    {
        // This also covers a stored total behind the read total: the empty span moves the read
        // position to storedCount.
        if (storedCount <= readCount)
            return { storedCount, 0 };

        const auto pending = storedCount - readCount;

        if (pending > (juce::uint64) maxBacklog)
            return { storedCount - (juce::uint64) restartBacklog, restartBacklog };

        return { readCount, (int) pending };
    }

    FrameSpan latestFrames (juce::uint64 storedCount, int count) noexcept
    {
        // Clamping count to [0, storedCount] keeps the start from underflowing. For example,
        // stored 100 and count 256 give {0, 100}, and count −5 gives {100, 0}.
        const auto n = std::min ((juce::uint64) std::max (count, 0), storedCount);
        return { storedCount - n, (int) n };
    }

    int framesOverrun (FrameSpan copied, juce::uint64 startedCount, int ringSize) noexcept
    {
        // Frames older than startedCount − ringSize may already have been overwritten. For
        // example, with a ring of 1024 and 5000 started, the oldest intact frame is 3976, so a
        // copy of 200 frames from 3900 has 76 overrun.
        const auto oldestIntact = startedCount > (juce::uint64) ringSize ? startedCount - (juce::uint64) ringSize : 0;

        if (copied.first >= oldestIntact)
            return 0;

        return (int) std::min ((juce::uint64) copied.count, oldestIntact - copied.first);
    }

    //==============================================================================
    float releaseCoefficient (float seconds) noexcept
    {
        return std::exp (-1.0f / (seconds * ticksPerSecond));
    }

    StereoSums sumFiniteFrames (const float* left, const float* right, int n) noexcept
    {
        StereoSums s;

        for (int i = 0; i < n; ++i)
        {
            const float l = left[i], r = right[i];

            // A frame with a NaN or infinite sample in either channel is dropped whole and not
            // counted. The sums use double to keep long blocks precise.
            if (! (std::isfinite (l) && std::isfinite (r)))
                continue;

            s.ll += (double) l * l;
            s.rr += (double) r * r;
            s.lr += (double) l * r;
            ++s.frames;
        }

        return s;
    }

    void updateCorrelation (Correlation& state, const StereoSums& sums, float corrCoeff, float panCoeff) noexcept
    {
        // With no finite frames, both values are left as they are.
        if (sums.frames == 0)
            return;

        const double power = sums.ll + sums.rr;

        // Below 1e-7 mean power per frame the block counts as silence, and both values decay
        // toward zero by their own coefficients.
        if (power / sums.frames < 1.0e-7)
        {
            state.correlation *= corrCoeff;
            state.balance *= panCoeff;
            return;
        }

        const double d = std::sqrt (sums.ll * sums.rr);
        // Correlation is lr / sqrt (ll·rr), clamped to ±1: L = R gives 1 and L = −R gives −1. If
        // one channel is silent the previous value becomes the target, so it holds.
        const float c = d > 0.0 ? (float) std::clamp (sums.lr / d, -1.0, 1.0) : state.correlation;
        state.correlation = corrCoeff * state.correlation + (1.0f - corrCoeff) * c;

        // Balance is (rr − ll) / (rr + ll), from −1 for left only to +1 for right only, 0 when
        // equal.
        const float b = power > 0.0 ? (float) std::clamp ((sums.rr - sums.ll) / power, -1.0, 1.0) : state.balance;
        state.balance = panCoeff * state.balance + (1.0f - panCoeff) * b;
    }

    int dotTarget (float density) noexcept
    {
        const float target = density * 512.0f;

        // Written as a negated comparison so that NaN also falls to 64. The result lies in [64,
        // 1024]; for example density 0.5 gives 256.
        if (! (target >= 64.0f))
            return 64;

        return target >= 1024.0f ? 1024 : (int) target;
    }

    void fadeDots (std::vector<ScopeDot>& dots, float coeff)
    {
        for (auto& d : dots)
            d.alpha *= coeff;

        // remove_if keeps the surviving dots in order, so the vector stays oldest first, which the
        // trimming in addDots relies on.
        dots.erase (std::remove_if (dots.begin(), dots.end(), [] (const ScopeDot& d) { return d.alpha < dotFadeFloor; }),
                    dots.end());
    }

    void addDots (std::vector<ScopeDot>& dots, const float* left, const float* right, int n, float density)
    {
        if (n <= 0)
            return;

        // The step spaces samples so that about dotTarget of them are examined. For example, n =
        // 4096 at density 1 gives a target of 512 and a step of 8.
        const int step = std::max (1, n / dotTarget (density));

        for (int i = 0; i < n; i += step)
        {
            const float l = left[i], r = right[i];

            // Non-finite and near-silent samples add no dot, and new dots start at full alpha at
            // the end of the vector.
            if (std::isfinite (l) && std::isfinite (r) && l * l + r * r >= 1.0e-7f)
                dots.push_back ({ l, r, 1.0f });
        }

        // A tick adds fewer than maxDots, so only old dots go, oldest first.
        if (dots.size() > (size_t) maxDots)
            dots.erase (dots.begin(), dots.begin() + (std::ptrdiff_t) (dots.size() - (size_t) maxDots));
    }

    //==============================================================================
    DisplayLayout displayLayout (int width, int height) noexcept
    {
        // The scope is a half-disc, half the width plus 4 pixels tall, but it yields 72 pixels for
        // two 32-pixel boxes and two 4-pixel gaps and never goes below 0. For example, 400 by 300
        // gives min (204, 228) = 204, with boxes at 208 and 244.
        const int sh = std::max (0, std::min (width / 2 + 4, height - 72));
        return { { 0, 0, width, sh }, { 0, sh + 4, width, 32 }, { 0, sh + 40, width, 32 } };
    }

    ScopeGeometry scopeGeometry (juce::Rectangle<int> r) noexcept
    {
        // The centre lies 4 pixels above the bottom. The radius leaves 14 pixels at each side,
        // where drawSideLabels puts L and R.
        return { (float) r.getX() + (float) r.getWidth() * 0.5f,
                 (float) (r.getY() + r.getHeight() - 4),
                 (float) r.getWidth() * 0.5f - 14.0f };
    }

    namespace
    {
        // Mid and side as halves first, so that two huge finite samples cannot overflow.
        struct MidSide
        {
            float mid, side, magnitude;
        };

        MidSide midSide (float left, float right) noexcept
        {
            const float mid = 0.5f * left + 0.5f * right, side = 0.5f * right - 0.5f * left;
            return { mid, side, std::sqrt (mid * mid + side * side) };
        }
    }

    float pairMagnitude (float left, float right) noexcept
    {
        return midSide (left, right).magnitude;
    }

    juce::Point<float> mapToScope (float left, float right, float zoom, ScopeGeometry g) noexcept
    {
        auto [mid, side, m] = midSide (left, right);

        // Zero, tiny or NaN magnitudes fail this test and map to the centre.
        if (! (m >= 1.0e-6f))
            return { g.cx, g.cy };

        // (20 log10 (m zoom) + 60) / 60; the -100 dB floor lies far below the centre anyway.
        const float level = m * zoom;
        // For example, level 1 gives r = 1 (the outer ring), level 0.1 gives 0.667, and 0.001 (−60
        // dB) gives 0.
        const float r = std::clamp (1.0f + std::log10 (level) / 3.0f, 0.0f, 1.0f);

        // Beyond the float range the level is infinite (the outer ring); the direction is
        // taken from the pair scaled down.
        if (std::isinf (m))
        {
            // Scaling by 2^−64 brings the values back into range; only their ratio is used below,
            // so the direction is kept.
            mid *= 0x1p-64f;
            side *= 0x1p-64f;
            m = std::sqrt (mid * mid + side * side);
        }

        // The direction atan2 (side, mid) as its sine and cosine, side / m and mid / m; a pair
        // and its negation land on the same point, so the plot stays in the upper half.
        const float k = (mid < 0.0f ? -r : r) * g.radius / m;
        // For example, left only (1, 0) gives mid 0.5, side −0.5, m ≈ 0.707 and r ≈ 0.95, so k ≈
        // 1.344·radius. That places the point at (cx − 0.67 R, cy − 0.67 R), on the −45° spoke.
        return { g.cx + side * k, g.cy - mid * k };
    }

    float dotOpacity (float alpha, float brightness, float magnitude) noexcept
    {
        const float a = alpha * brightness * (4.0f * magnitude + 0.25f);
        // Louder pairs show more strongly, through 4m + 0.25. The result never drops below 0.03
        // and never exceeds the layer's brightness.
        return a < 0.03f ? 0.03f : std::min (a, brightness);
    }

    std::array<float, envelopeBins> envelopeReach (const std::vector<ScopeDot>& dots, float zoom, ScopeGeometry g)
    {
        std::array<float, envelopeBins> reach {};

        for (const auto& d : dots)
        {
            if (std::sqrt (d.left * d.left + d.right * d.right) < 1.0e-6f)
                continue;

            const auto p = mapToScope (d.left, d.right, zoom, g);
            const float dy = g.cy - p.y;

            if (dy < 0.0f)
                continue;

            const float dx = p.x - g.cx;
            // atan2 (dx, dy) is the angle from straight up, in −π/2..π/2, and is mapped onto
            // 0..envelopeBins. For example, a point straight above the centre falls in the middle
            // bin.
            const auto bin = (int) ((std::atan2 (dx, dy + 0.0001f) / juce::MathConstants<float>::pi + 0.5f) * (float) envelopeBins);
            auto& slot = reach[(size_t) std::clamp (bin, 0, envelopeBins - 1)];
            // Reach is weighted by the dot's alpha, so fading dots draw the outline inward.
            slot = std::max (slot, d.alpha * std::sqrt (dx * dx + dy * dy));
        }

        return reach;
    }

    juce::Path envelopePath (const std::array<float, envelopeBins>& reach, ScopeGeometry g)
    {
        constexpr float pi = juce::MathConstants<float>::pi;
        juce::Path p;
        p.startNewSubPath (g.cx - g.radius, g.cy);

        for (int j = 0; j < envelopeBins; ++j)
        {
            // Each bin is plotted at its centre angle. The path starts at the left end of the
            // baseline, sweeps over the bins, and closes along the baseline from the right end.
            const float phi = ((float) j + 0.5f) / (float) envelopeBins * pi - pi * 0.5f;
            const float d = reach[(size_t) j] > 0.0f ? reach[(size_t) j] : emptyBinRadius;
            p.lineTo (g.cx + std::sin (phi) * d, g.cy - std::cos (phi) * d);
        }

        p.lineTo (g.cx + g.radius, g.cy);
        p.closeSubPath();
        return p;
    }

    ImageTriangle imageTriangle (float width, float asymmetry, float rotation, ScopeGeometry g) noexcept
    {
        const float edge = 0.85f * g.radius;
        // The half-spread s is in degrees. Width 0..100 maps linearly onto 0..45; above that it
        // rises more slowly, so 200 gives 45 + 0.25·45 = 56.25.
        const float s = width <= 100.0f ? 0.45f * width : 45.0f + (width / 100.0f - 1.0f) * 0.25f * 45.0f;
        const float a = std::abs (asymmetry) / 90.0f;
        const float keep = 1.0f - a;

        float leftAngle, leftLength, rightAngle, rightLength;

        // Positive asymmetry swings the left edge toward −90° and shortens it, while the right
        // edge moves to keep·s. At asymmetry 90 (a = 1) the left edge lies at −90° with length 0
        // and the right edge points straight up; negative values mirror this.
        if (asymmetry > 0.0f)
        {
            leftAngle = (s - 90.0f) * a - s;
            leftLength = keep * edge;
            rightAngle = keep * s;
            rightLength = edge;
        }
        else
        {
            leftAngle = -keep * s;
            leftLength = edge;
            rightAngle = (90.0f - s) * a + s;
            rightLength = keep * edge;
        }

        const auto at = [g] (float degrees, float length)
        {
            const float t = juce::degreesToRadians (degrees);
            return juce::Point<float> (g.cx + std::sin (t) * length, g.cy - std::cos (t) * length);
        };

        // The apex is the scope centre, and rotationEnd lies along the rotation angle at full edge
        // length.
        return { { g.cx, g.cy },
                 at (leftAngle + rotation, leftLength),
                 at (rightAngle + rotation, rightLength),
                 at (rotation, edge) };
    }

    float triangleLineOpacity (float triangleAlpha) noexcept
    {
        if (triangleAlpha >= 0.2f)
            return 0.9f;

        // Line opacity rises linearly with the fill alpha and reaches 0.9 at 0.2; for example 0.1
        // gives 0.45.
        return std::clamp (triangleAlpha / 0.2f * 0.9f, 0.0f, 0.9f);
    }

    BarGeometry barGeometry (int displayWidth, int boxTop) noexcept
    {
        BarGeometry b;
        // The bar starts 16 pixels below the box top. Its width leaves 60 pixels for the end
        // labels, and its x is BarGeometry's default.
        b.top = (float) (boxTop + 16);
        b.width = (float) (displayWidth - 60);
        b.centre = b.x + b.width * 0.5f;
        return b;
    }

    juce::Colour correlationColour (float c) noexcept
    {
        const auto end = c >= 0.0f ? AnalyserColours::green : AnalyserColours::red;
        // At |c| = 1 the colour is full green or red, at c = 0 it is gold, and values between
        // blend the two.
        return end.interpolatedWith (AnalyserColours::gold, 1.0f - std::abs (c)).withAlpha ((juce::uint8) 0xcc);
    }

    //==============================================================================
    int baseWidth (bool columnOpen) noexcept
    {
        return columnOpen ? designDisplayWidth + designColumnWidth : designDisplayWidth;
    }

    SizeLimits sizeLimits (bool columnOpen, int titleBarHeight) noexcept
    {
        const int b = baseWidth (columnOpen);
        const int hb = designHeight + titleBarHeight;
        // The minimum is the design size including the title bar, and the maximum is 1.5 times
        // that, rounded half to even. The last field is the width-to-height ratio.
        return { b, hb, roundHalfEven (1.5 * b), roundHalfEven (1.5 * hb), (double) b / (double) hb };
    }

    juce::Point<int> sizeAfterToggle (int width, int titleBarHeight, bool opening) noexcept
    {
        const int from = baseWidth (! opening), to = baseWidth (opening);
        // The width keeps its ratio to the base width when the column opens or closes. The height
        // then follows from the new width and the target base's aspect.
        const int newWidth = roundHalfEven ((float) width / (float) from * (float) to);
        const int newHeight = roundHalfEven ((double) newWidth * (designHeight + titleBarHeight) / to);
        return { newWidth, newHeight };
    }

    juce::Point<int> boundedSize (int width, int height, const SizeLimits& l) noexcept
    {
        return { std::clamp (width, l.minWidth, l.maxWidth), std::clamp (height, l.minHeight, l.maxHeight) };
    }

    bool positionOnDisplays (juce::Point<int> position, const juce::Array<juce::Rectangle<int>>& displays) noexcept
    {
        // Returns true if any display rectangle contains the point; an empty list gives false.
        for (const auto& d : displays)
            if (d.contains (position))
                return true;

        return false;
    }

    RootLayout rootLayout (int width, int height, bool columnOpen) noexcept
    {
        const float k = (float) width / (float) baseWidth (columnOpen);
        // The display part scales with the window, and the column gets whatever width remains.
        const int m = roundHalfEven (designDisplayWidth * k);

        RootLayout l;
        l.display = { 0, 0, m, height };

        if (columnOpen)
        {
            l.column = { m, 0, width - m, height };
        }
        else
        {
            // Beyond the right edge, hidden; it keeps a width so its children keep their layout.
            const int d = width - m;
            l.column = { width, 0, d > 0 ? d : roundHalfEven (designColumnWidth * k), height };
        }

        const int gap = roundHalfEven (4.0f * k), side = roundHalfEven (24.0f * k);
        // The gear button sits at the display's top-right corner, inset by the scaled gap, with a
        // 24 by 20 size scaled by k.
        l.gear = { m - gap - side, gap, side, roundHalfEven (20.0f * k) };
        return l;
    }

    float columnScale (int width, int height) noexcept
    {
        // The smaller of the two ratios, so the column's design fits both the width and the
        // height.
        return std::min ((float) height / (float) designHeight, (float) width / (float) designColumnWidth);
    }

    juce::Rectangle<int> scaledRect (juce::Rectangle<int> r, float s) noexcept
    {
        // x, y, width and height are rounded separately, so the scaled right edge can differ by a
        // pixel from rounding (x + width)·s.
        return { roundHalfEven ((float) r.getX() * s), roundHalfEven ((float) r.getY() * s),
                 roundHalfEven ((float) r.getWidth() * s), roundHalfEven ((float) r.getHeight() * s) };
    }
}
