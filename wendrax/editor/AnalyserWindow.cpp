// The analyser window itself: construction, size rules, persistence of position and size,
// title bar and language.
#include "wendrax/editor/AnalyserWindow.h"

#include "shared/widgets/KitFonts.h"
#include "wendrax/editor/AnalyserLook.h"

namespace
{
    // The title that setLanguage gives the window, in Spanish or English.
    juce::String windowTitle (bool spanish)
    {
        return juce::String::fromUTF8 (spanish ? u8"Analizador — Wendrax" : u8"Analyser — Wendrax");
    }

    // The full area of each connected display, used to check that a saved position is still on
    // some screen.
    juce::Array<juce::Rectangle<int>> displayAreas()
    {
        juce::Array<juce::Rectangle<int>> areas;

        for (const auto& d : juce::Desktop::getInstance().getDisplays().displays)
            areas.add (d.totalArea);

        return areas;
    }

    // The window's background with red, green and blue scaled (truncated).
    juce::Colour scaledBackground (juce::Colour c, int numerator, int denominator)
    {
        // For example, with 2 / 3 a background of (60, 90, 120) becomes (40, 60, 80). The product
        // is computed in int, so 255 × 5 does not overflow before the division.
        return juce::Colour::fromRGB ((juce::uint8) (c.getRed() * numerator / denominator),
                                      (juce::uint8) (c.getGreen() * numerator / denominator),
                                      (juce::uint8) (c.getBlue() * numerator / denominator));
    }

    // Clicking a part of the window never moves the keyboard focus into it.
    void wantsNoFocus (juce::Component& c)
    {
        c.setWantsKeyboardFocus (false);
        c.setMouseClickGrabsKeyboardFocus (false);
    }

    // A part of the window's content: it never takes the keyboard focus and works on the
    // window's own state.
    class ContentPart : public juce::Component
    {
    public:
        explicit ContentPart (AnalyserWindow& w) : window (w) { wantsNoFocus (*this); }

    protected:
        AnalyserWindow& window;
    };
}

//==============================================================================
class AnalyserWindow::RootComp : public ContentPart
{
public:
    using ContentPart::ContentPart;

    void paint (juce::Graphics& g) override
    {
        g.fillAll (AnalyserColours::rootBackground);
    }

    void resized() override
    {
        // The layout depends on whether the column is open. It places the display, the column and
        // the gear button, and uses the window's own unique_ptrs and button.
        const auto l = AnalyserMath::rootLayout (getWidth(), getHeight(), window.settingsOpen);
        window.mainComp->setBounds (l.display);
        window.cfgComp->setBounds (l.column);
        window.settingsButton.setBounds (l.gear);
    }
};

class AnalyserWindow::MainComp : public ContentPart
{
public:
    using ContentPart::ContentPart;

    void paint (juce::Graphics& g) override
    {
        // MainComp only hands its size to the window, which gathers its state into a frame and
        // paints it.
        window.paintDisplay (g, getWidth(), getHeight());
    }
};

class AnalyserWindow::CfgComp : public ContentPart
{
public:
    using ContentPart::ContentPart;

    void paint (juce::Graphics& g) override
    {
        g.fillAll (AnalyserColours::columnBackground);
        g.setColour (AnalyserColours::columnEdge);
        // A 1 px line at the column's left edge divides it from the display.
        g.drawLine (0.0f, 0.0f, 0.0f, (float) getHeight(), 1.0f);
    }

    void resized() override
    {
        // The column's children are placed by the window from their design bounds.
        window.layoutColumn();
    }
};

//==============================================================================
AnalyserWindow::ImageParameter::ImageParameter (juce::AudioProcessorValueTreeState& tree, const char* id)
    : raw (tree.getRawParameterValue (id))
{
    // If the id names no parameter, the fallback stays 0. Otherwise it is the default converted to
    // the parameter's real range.
    if (auto* p = tree.getParameter (id))
        fallback = p->convertFrom0to1 (p->getDefaultValue());
}

float AnalyserWindow::ImageParameter::current() const noexcept
{
    // The raw value is read relaxed from the processor's atomic. A missing pointer or a value that
    // is not finite both give the fallback.
    const float v = raw != nullptr ? raw->load (std::memory_order_relaxed) : fallback;
    return std::isfinite (v) ? v : fallback;
}

juce::Font AnalyserWindow::GearLAF::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // The kit's text face has no gear sign.
    return KitFonts::symbolFont (juce::jmin (16.0f, (float) buttonHeight * 0.6f));
}

//==============================================================================
AnalyserWindow::AnalyserWindow (WendraxAudioProcessor& p)
    : NoActivateWindow (windowTitle (false), AnalyserColours::windowBackground, juce::DocumentWindow::closeButton),
      processor (p),
      meter (p),
      widthParameter (p.parameters, "width"),
      asymmetryParameter (p.parameters, "asymmetry"),
      rotationParameter (p.parameters, "rotation")
{
    // The saved bounds are read before anything sizes or moves the window. moved() stores the
    // position right away, and once the content exists resized() stores the size, so reading later
    // would read the window's own new values.
    const juce::Rectangle<int> saved (p.analyserWinX.load(), p.analyserWinY.load(),
                                      p.analyserWinW.load(), p.analyserWinH.load());

    setUsingNativeTitleBar (false);
    setResizable (true, true);
    updateSizeLimits();

    readSettingsFromProcessor();
    buildContent();
    refreshModeButtons();
    applyModeToReleaseKnob();
    knobsFromMembers();
    updateCoefficients();
    refreshWindowButtons();

    // The column is opened through toggleSettings, so its visibility, size limits and the window's
    // width all follow.
    if (written.settingsOpen)
        toggleSettings();

    // This runs after the column state is final, because the size limits and the base width depend
    // on it.
    restoreSavedBounds (saved);

    // Only now are this class's style flags in place for the native window. The editor shows it.
    addToDesktop();
    // The window is added to the desktop, hidden, only after all the sizing and content setup
    // above.
    setAlwaysOnTop (alwaysOnTop);

    // The framework's tooltip window polls the mouse several times a second for as long as it
    // exists: none while the analyser is not on screen. It comes back with the window.
    const auto showTips = [this] (bool onScreen)
    {
        // Destroying the tooltip window is what stops its polling. A new one is made each time the
        // window is on screen again.
        tooltipWindow = onScreen ? std::make_unique<HoverTooltipWindow> (this, 400) : nullptr;
    };
    showTips (true);
    // From here on, pace calls this on each change between on screen and off.
    pace.onScreenChanged = showTips;

    meter.skipToNow();
    pace.start();
}

AnalyserWindow::~AnalyserWindow()
{
    // The timer stops first so no tick runs while members are torn down.
    stopTimer();
    writeSettingsToProcessor();   // what changed since the last tick is not lost with the editor
    // The look-and-feel is detached before gearLAF, a member, is destroyed, because JUCE expects
    // no component to still use a LookAndFeel when it goes.
    settingsButton.setLookAndFeel (nullptr);
    // This deletes the owned root while mainComp, cfgComp and the buttons it shows are still
    // alive.
    clearContentComponent();
}

bool AnalyserWindow::isSnappedToPlugin() const noexcept
{
    return snapToPlugin;
}

//==============================================================================
void AnalyserWindow::buildContent()
{
    // mainComp and cfgComp are owned by the window's unique_ptrs, while root goes to the window
    // through setContentOwned. The parts reach each other through the window.
    mainComp = std::make_unique<MainComp> (*this);
    cfgComp = std::make_unique<CfgComp> (*this);
    auto root = std::make_unique<RootComp> (*this);

    buildSettings();

    settingsButton.setButtonText (juce::String::fromUTF8 (u8"⚙"));
    settingsButton.setLookAndFeel (&gearLAF);
    settingsButton.setColour (juce::TextButton::buttonOnColourId, AnalyserColours::gold);
    settingsButton.setColour (juce::TextButton::textColourOnId, AnalyserColours::buttonTextOn);
    settingsButton.onClick = [this] { toggleSettings(); };
    wantsNoFocus (settingsButton);
    refreshGearButton();

    root->addAndMakeVisible (*mainComp);
    root->addAndMakeVisible (settingsButton);
    // The column is added hidden. Only toggleSettings shows it.
    root->addChildComponent (*cfgComp);
    root->setSize (AnalyserMath::designDisplayWidth, AnalyserMath::designHeight);
    // Passing true makes the window follow the content's size, which starts at the design display
    // size.
    setContentOwned (root.release(), true);
}

void AnalyserWindow::updateSizeLimits()
{
    // The limits change with the column and include the title bar. The fixed aspect ratio keeps
    // proportions while the user resizes.
    const auto limits = AnalyserMath::sizeLimits (settingsOpen, getTitleBarHeight());
    setResizeLimits (limits.minWidth, limits.minHeight, limits.maxWidth, limits.maxHeight);
    getConstrainer()->setFixedAspectRatio (limits.aspect);
}

void AnalyserWindow::toggleSettings()
{
    // The width is read before the flag flips, so the new size is derived from the current width.
    const int width = getWidth();
    settingsOpen = ! settingsOpen;

    // The null check covers calls made before the content is built.
    if (cfgComp != nullptr)
        cfgComp->setVisible (settingsOpen);

    updateSizeLimits();
    const auto size = AnalyserMath::sizeAfterToggle (width, getTitleBarHeight(), settingsOpen);
    // This setSize calls resized(), which stores the new size in the processor.
    setSize (size.x, size.y);

    // The content's layout depends on the column, also when the size happens not to change.
    if (auto* content = getContentComponent())
        content->resized();

    refreshGearButton();
    repaint();
}

void AnalyserWindow::restoreSavedBounds (juce::Rectangle<int> saved)
{
    const int titleBar = getTitleBarHeight();

    // A zero or negative saved size means none was stored. The default size is then the base width
    // for the current column state and the design height plus the title bar.
    if (saved.getWidth() > 0 && saved.getHeight() > 0)
    {
        const auto size = AnalyserMath::boundedSize (saved.getWidth(), saved.getHeight(),
                                                     AnalyserMath::sizeLimits (settingsOpen, titleBar));
        setSize (size.x, size.y);
    }
    else
    {
        setSize (AnalyserMath::baseWidth (settingsOpen), AnalyserMath::designHeight + titleBar);
    }

    // A position of (-1, -1) means none was saved. A saved position that is on no current display
    // is ignored too, and the window keeps the position it already has.
    const bool none = saved.getX() == -1 && saved.getY() == -1;

    if (! none && AnalyserMath::positionOnDisplays (saved.getPosition(), displayAreas()))
        setTopLeftPosition (saved.getPosition());
}

//==============================================================================
void AnalyserWindow::resized()
{
    NoActivateWindow::resized();

    // Sizes set before the content exists are not stored, so the early sizing in the constructor
    // does not overwrite the saved size.
    if (getContentComponent() != nullptr)
    {
        processor.analyserWinW.store (getWidth());
        processor.analyserWinH.store (getHeight());
    }
}

void AnalyserWindow::moved()
{
    NoActivateWindow::moved();
    // The position is stored on every move, so the processor always holds the latest one.
    processor.analyserWinX.store (getX());
    processor.analyserWinY.store (getY());
}

void AnalyserWindow::closeButtonPressed()
{
    // The window is only hidden here. Whoever set onClose decides what follows.
    setVisible (false);

    if (onClose)
        onClose();
}

juce::BorderSize<int> AnalyserWindow::getBorderThickness()
{
    // No frame: the window is exactly its content plus the title bar.
    return {};
}

void AnalyserWindow::paint (juce::Graphics& g)
{
    pace.painted();   // shown again: the timer catches up at once
    juce::ResizableWindow::paint (g);
    paintTitleBar (g);
}

void AnalyserWindow::paintTitleBar (juce::Graphics& g)
{
    const int t = getTitleBarHeight(), w = getWidth();
    const auto background = getBackgroundColour();

    // The title bar is shaded top to bottom from 2 / 3 to 5 / 6 of the background's brightness.
    g.setGradientFill (juce::ColourGradient (scaledBackground (background, 2, 3), 0.0f, 0.0f,
                                             scaledBackground (background, 5, 6), 0.0f, (float) t, false));
    g.fillRect (0, 0, w, t);

    g.setColour (AnalyserColours::darkGold);
    // A one-pixel dark gold line runs along the title bar's bottom row.
    g.fillRect (0, t - 1, w, 1);

    // This centres the 18 px logo vertically. For example, a 30 px title bar gives y0 = 6.
    const int y0 = (t - 18) / 2;
    const juce::Rectangle<int> logo (8, y0, 20, 18);
    g.setGradientFill (juce::ColourGradient (AnalyserColours::logoTop, 8.0f, (float) y0,
                                             AnalyserColours::logoBottom, 28.0f, (float) (y0 + 18), false));
    g.fillRoundedRectangle (logo.toFloat(), 3.0f);
    g.setColour (AnalyserColours::logoText);
    g.setFont (juce::Font (8.5f, juce::Font::bold));
    g.drawText ("KE", logo, juce::Justification::centred, false);

    g.setColour (AnalyserColours::titleText);
    g.setFont (juce::Font (12.0f, juce::Font::bold));
    // The text starts at x = 34, after the logo, and ends 44 px before the right edge.
    g.drawText (isSpanish ? "Analizador" : "Analyser", juce::Rectangle<int> (34, 0, w - 78, t),
                juce::Justification::centredLeft, true);
}

//==============================================================================
void AnalyserWindow::setLanguage (bool spanish)
{
    isSpanish = spanish;
    setName (windowTitle (spanish));
    // applyTexts changes the labels and buttons to the chosen language.
    applyTexts();

    // The root is laid out again because the text may now need different room.
    if (auto* content = getContentComponent())
        content->resized();

    // The column is laid out explicitly, because setBounds calls the column's resized() only when
    // its size changes.
    layoutColumn();
    repaint();
}
