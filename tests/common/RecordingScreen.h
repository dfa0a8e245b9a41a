#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The software renderer draws an anti-aliased edge a level or two differently where the edge of
// a repainted area crosses it: any partial repaint of a window (a knob that turns) differs from a
// full paint by up to this many levels there, while anything left stale differs by far more.
inline constexpr int edgeRounding = 3;

// How many pixels of two images of one size differ by more than `tolerance` levels in a channel.
inline int differingPixels (const juce::Image& a, const juce::Image& b, int tolerance = 0)
{
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly), db (b, juce::Image::BitmapData::readOnly);
    jassert (da.pixelFormat == db.pixelFormat && da.width == db.width && da.height == db.height);

    int n = 0;
    for (int y = 0; y < da.height; ++y)
    {
        const auto* p = da.getLinePointer (y);
        const auto* q = db.getLinePointer (y);
        for (int x = 0; x < da.width; ++x, p += da.pixelStride, q += db.pixelStride)
            for (int channel = 0; channel < da.pixelStride; ++channel)
                if (std::abs ((int) p[channel] - (int) q[channel]) > tolerance)
                {
                    ++n;
                    break;
                }
    }
    return n;
}

// A desktop window of the tests' own, headless: a top-level component whose peer is no native
// window but a recorder of what the framework asks it to repaint. It paints what was asked, and
// only that, into a kept image as a window system would (so a test can compare that picture with
// a full paint), and it can be set minimised (the framework's "not showing").
class RecordingScreen : public juce::Component
{
public:
    explicit RecordingScreen (juce::Component& content)
    {
        setSize (content.getWidth(), content.getHeight());
        addAndMakeVisible (content);
        addToDesktop (0);
        setVisible (true);
        paintAll();
    }

    ~RecordingScreen() override
    {
        removeAllChildren();
    }

    // What was asked to be repainted since the last paint.
    const juce::RectangleList<int>& pending() const
    {
        return peer().pending;
    }

    // Paints what is pending into the kept image (and nothing else), as a window would.
    void paintPending()
    {
        auto& p = peer();
        if (! p.pending.isEmpty())
        {
            // Cleared first, as the framework's windows clear what they repaint.
            for (const auto& r : p.pending)
                screen.clear (r);

            juce::LowLevelGraphicsSoftwareRenderer context (screen, {}, p.pending);
            p.handlePaint (context);
        }
        p.pending.clear();
    }

    // Everything painted afresh, into the kept image.
    void paintAll()
    {
        screen = juce::Image (juce::Image::ARGB, getWidth(), getHeight(), true);
        peer().pending = juce::RectangleList<int> (getLocalBounds());
        paintPending();
    }

    // The picture the window shows now.
    const juce::Image& image() const { return screen; }

    // A fresh paint of the whole window as it is now.
    juce::Image freshPaint()
    {
        juce::Image fresh (juce::Image::ARGB, getWidth(), getHeight(), true);
        juce::LowLevelGraphicsSoftwareRenderer context (fresh, {}, juce::RectangleList<int> (getLocalBounds()));
        peer().handlePaint (context);
        return fresh;
    }

    // Paints what is pending, then counts the pixels of the picture that differ from a fresh
    // paint by more than `tolerance` levels (see differingPixels).
    int differingFromFullPaint (int tolerance = 0)
    {
        paintPending();
        return differingPixels (screen, freshPaint(), tolerance);
    }

    // The areas asked to be repainted that do not lie inside `region`, as text ("" when all do).
    juce::String pendingOutside (const juce::RectangleList<int>& region) const
    {
        juce::StringArray outside;
        for (const auto& r : pending())
            if (! region.containsRectangle (r))
                outside.add (r.toString());
        return outside.joinIntoString ("; ");
    }

    void setMinimised (bool shouldBeMinimised) { peer().minimised = shouldBeMinimised; }

    juce::ComponentPeer* createNewPeer (int styleFlags, void*) override
    {
        return new Peer (*this, styleFlags);
    }

private:
    class Peer : public juce::ComponentPeer
    {
    public:
        Peer (juce::Component& c, int styleFlags) : juce::ComponentPeer (c, styleFlags), bounds (c.getBounds()) {}

        juce::RectangleList<int> pending;
        bool minimised = false;

        void* getNativeHandle() const override                                  { return nullptr; }
        void setVisible (bool) override                                         {}
        void setTitle (const juce::String&) override                            {}
        void setBounds (const juce::Rectangle<int>& r, bool) override           { bounds = r; }
        juce::Rectangle<int> getBounds() const override                         { return bounds; }
        juce::Point<float> localToGlobal (juce::Point<float> p) override        { return p + bounds.getPosition().toFloat(); }
        juce::Point<float> globalToLocal (juce::Point<float> p) override        { return p - bounds.getPosition().toFloat(); }
        void setMinimised (bool m) override                                     { minimised = m; }
        bool isMinimised() const override                                       { return minimised; }
        void setFullScreen (bool) override                                      {}
        bool isFullScreen() const override                                      { return false; }
        void setIcon (const juce::Image&) override                              {}
        bool contains (juce::Point<int> p, bool) const override                 { return bounds.withZeroOrigin().contains (p); }
        OptionalBorderSize getFrameSizeIfPresent() const override               { return {}; }
        juce::BorderSize<int> getFrameSize() const override                     { return {}; }
        bool setAlwaysOnTop (bool) override                                     { return false; }
        void toFront (bool) override                                            {}
        void toBehind (juce::ComponentPeer*) override                           {}
        bool isFocused() const override                                         { return false; }
        void grabFocus() override                                               {}
        void repaint (const juce::Rectangle<int>& area) override                { pending.add (area.getIntersection (bounds.withZeroOrigin())); }
        void performAnyPendingRepaintsNow() override                            {}
        void setAlpha (float) override                                          {}
        juce::StringArray getAvailableRenderingEngines() override               { return { "Software Renderer" }; }
        void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}

    private:
        juce::Rectangle<int> bounds;
    };

    Peer& peer() const { return *static_cast<Peer*> (getPeer()); }

    juce::Image screen;
};
