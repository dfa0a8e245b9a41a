// The analyser window's settings column: its knobs, mode and window buttons, texts and
// layout, and the settings shared with the processor.
#include "wendrax/editor/AnalyserWindow.h"

#include "wendrax/editor/AnalyserLook.h"

namespace
{
    // A knob's range, step and double-click value.
    struct KnobRange
    {
        double minimum, maximum, step, defaultValue;

        // The limits and default of the setting behind the knob.
        static constexpr KnobRange of (const SavedSetting<double>& setting, double step)
        {
            // Takes the setting's minimum, maximum and default as they are; only the step comes
            // from the caller.
            return { setting.minimum, setting.maximum, step, setting.defaultValue };
        }
    };
}

// One row of the knob table: the knob as a pointer to a window member, its place in the column's
// design coordinates, its two labels, its range, and the window member its value is written to.
struct AnalyserWindow::KnobSetting
{
    KestrovanKnob AnalyserWindow::* knob;
    juce::Rectangle<int> design;
    const char* english;
    const char* spanish;
    KnobRange range;                               // the release knob's: dots mode
    float AnalyserWindow::* member;
    std::atomic<float> WendraxAudioProcessor::* storedAtOnce;   // else the tick writes it (or nothing)
    bool releaseTime;                                          // changes the per-tick factors
};

namespace
{
    using W = AnalyserWindow;

    struct Texts
    {
        const char* english;
        const char* spanish;

        juce::String in (bool spanishWanted) const { return spanishWanted ? spanish : english; }
    };

    struct LabelItem
    {
        juce::Rectangle<int> design;
        Texts texts;
        float fontHeight;
        juce::Colour colour;
    };

    // The column's title and section labels (design coordinates of the 190 x 400 column).
    const LabelItem titleLabel { { 0, 8, 190, 13 }, { "Settings", "Configuraciones" }, 11.0f, AnalyserColours::gold };
    const LabelItem scopeLabel { { 8, 29, 182, 13 }, { "Vectorscope", "Vectorscopio" }, 9.5f, AnalyserColours::sectionText };
    const LabelItem meterLabel { { 8, 202, 182, 13 }, { "Correlation / Panorama", "Correlacion / Panorama" }, 9.5f, AnalyserColours::sectionText };
    const LabelItem windowLabel { { 8, 363, 182, 13 }, { "Window", "Ventana" }, 9.5f, AnalyserColours::sectionText };

    // Design coordinates of the mode and window buttons in the 190 x 400 column, scaled by
    // layoutColumn like everything else in it.
    const juce::Rectangle<int> dotsBounds { 8, 44, 85, 18 }, envelopeBounds { 97, 44, 85, 18 };
    const juce::Rectangle<int> snapBounds { 8, 378, 85, 16 }, onTopBounds { 97, 378, 85, 16 };

    const Texts dotsText { "Dots", "Puntos" }, envelopeText { "Envelope", "Envolvente" };
    const Texts snapText { "Snap", "Snap" }, onTopText { "On Top", "On Top" };
    const Texts snapTip { "Snap to Plugin: positions window next to plugin when opened",
                          "Snap to Plugin: al abrir, posiciona la ventana al lado del plugin" };
    const Texts onTopTip { "Always on Top: window stays above all other windows",
                           "Always on Top: la ventana permanece siempre encima de otras ventanas" };

    // The release knob's range per scope mode: dots fade within the first second of the saved
    // setting's range, the envelope takes the seconds above it.
    constexpr auto& releaseSetting = WendraxSettings::analyserRelScope;
    constexpr KnobRange dotsRelease { releaseSetting.minimum, 1.0, 0.01, releaseSetting.defaultValue };
    // The two ranges meet at exactly 1.0 second, which lies in both, so applyModeToReleaseKnob
    // keeps a release of 1.0 in either mode.
    constexpr KnobRange envelopeRelease { 1.0, releaseSetting.maximum, 0.05, 1.5 };

    // Lit buttons take litColour (dark gold unless given) and litText, unlit ones the off colour
    // and unlitText; the repaint shows the change at once.
    void colourButton (juce::TextButton& b, bool lit, juce::Colour litText, juce::Colour unlitText,
                       juce::Colour litColour = AnalyserColours::darkGold)
    {
        b.setColour (juce::TextButton::buttonColourId, lit ? litColour : AnalyserColours::buttonOff);
        b.setColour (juce::TextButton::textColourOffId, lit ? litText : unlitText);
        b.repaint();
    }

    void setupButton (juce::TextButton& b)
    {
        // A click never flips the button's own toggle state: onClick changes the window's flag and
        // colourButton paints the result, so the colours follow that flag alone.
        b.setClickingTogglesState (false);
        b.setColour (juce::TextButton::buttonOnColourId, AnalyserColours::darkGold);
        b.setColour (juce::TextButton::textColourOnId, AnalyserColours::buttonTextOn);
        b.setWantsKeyboardFocus (false);
        b.setMouseClickGrabsKeyboardFocus (false);
    }
}

// Built once and kept for the program's life, which the knobs' onValueChange lambdas rely on
// because they hold references to its rows. Order matters: buildSettings places rows 0 to 5 in the
// vectorscope section and rows 6 and 7 in the meter section by index.
const std::vector<AnalyserWindow::KnobSetting>& AnalyserWindow::knobSettings()
{
    using P = WendraxAudioProcessor;
    namespace S = WendraxSettings;
    const auto range = KnobRange::of;
    static const std::vector<KnobSetting> table {
        { &W::zoomKnob,      { 7, 66, 48, 64 },    "Zoom",       "Zoom",       range (S::analyserZoom, 0.05),          &W::zoom,          nullptr,                   false },
        { &W::releaseKnob,   { 70, 66, 48, 64 },   "Release",    "Release",    dotsRelease,                            &W::releaseScope,  nullptr,                   true },
        { &W::densityKnob,   { 133, 66, 48, 64 },  "Density",    "Densidad",   range (S::analyserDotDensity, 0.05),    &W::dotDensity,    &P::analyserDotDensity,    false },
        { &W::inBrightKnob,  { 7, 134, 48, 64 },   "In Bright",  "Brillo In",  range (S::analyserInputBright, 0.01),   &W::inputBright,   &P::analyserInputBright,   false },
        { &W::outBrightKnob, { 70, 134, 48, 64 },  "Out Bright", "Brillo Out", range (S::analyserOutputBright, 0.01),  &W::outputBright,  &P::analyserOutputBright,  false },
        { &W::triangleKnob,  { 133, 134, 48, 64 }, "Triangle",   "Triangulo",  range (S::analyserTriangleAlpha, 0.01), &W::triangleAlpha, &P::analyserTriangleAlpha, false },
        { &W::relCorrKnob,   { 23, 217, 48, 64 },  "Rel Corr",   "Rel Corr",   range (S::analyserRelCorr, 0.05),       &W::releaseCorr,   nullptr,                   true },
        { &W::relPanKnob,    { 118, 217, 48, 64 }, "Rel Pan",    "Rel Pan",    range (S::analyserRelPan, 0.05),        &W::releasePan,    nullptr,                   true },
    };
    return table;
}

//==============================================================================
void AnalyserWindow::buildSettings()
{
    if (cfgComp == nullptr)
        return;

    // Emptied first so a repeated build does not leave the previous build's entries in the layout
    // or the label list.
    settingsLabels.clear();
    columnItems.clear();

    const auto addLabel = [this] (const LabelItem& item)
    {
        auto* label = settingsLabels.add (new juce::Label());
        label->setFont (juce::Font (item.fontHeight, juce::Font::bold));
        label->setColour (juce::Label::textColourId, item.colour);
        label->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
        label->setWantsKeyboardFocus (false);
        label->setMouseClickGrabsKeyboardFocus (false);
        cfgComp->addAndMakeVisible (label);
        // A label's entry keeps its design font height so layoutColumn can scale the text with the
        // column.
        columnItems.push_back ({ label, item.design, item.fontHeight });
    };

    const auto addControl = [this] (juce::Component& c, juce::Rectangle<int> design)
    {
        cfgComp->addAndMakeVisible (c);
        // A font height of 0 marks the entry as a plain control; layoutColumn casts to juce::Label
        // only for entries above 0.
        columnItems.push_back ({ &c, design, 0.0f });
    };

    const auto& knobs = knobSettings();
    const auto addKnobs = [&] (size_t from, size_t to)
    {
        for (auto i = from; i < to; ++i)
        {
            setupKnob (this->*(knobs[i].knob), knobs[i]);
            addControl (this->*(knobs[i].knob), knobs[i].design);
        }
    };

    // Labels must be added in the order title, vectorscope, meter, window, because applyTexts sets
    // their texts by position in settingsLabels.
    addLabel (titleLabel);
    addLabel (scopeLabel);

    for (auto* b : { &dotsButton, &envelopeButton })
        setupButton (*b);

    dotsButton.onClick = [this] { setScopeMode (dotsMode); };
    envelopeButton.onClick = [this] { setScopeMode (envelopeMode); };
    addControl (dotsButton, dotsBounds);
    addControl (envelopeButton, envelopeBounds);
    // Zoom, release, density, the two brightness knobs and triangle; rows 6 and 7 are the two
    // meter release knobs.
    addKnobs (0, 6);

    addLabel (meterLabel);
    addKnobs (6, 8);

    addLabel (windowLabel);

    for (auto* b : { &snapButton, &onTopButton })
        setupButton (*b);

    snapButton.onClick = [this]
    {
        // The flag goes to the processor at once rather than through writeSettingsToProcessor,
        // which does not sync it.
        snapToPlugin = ! snapToPlugin;
        processor.analyserSnapToPlugin.store (snapToPlugin);
        refreshWindowButtons();
    };

    onTopButton.onClick = [this]
    {
        // Like snap, stored straight to the processor; the window's on-top state is changed and
        // the no-activate style applied again after it.
        alwaysOnTop = ! alwaysOnTop;
        processor.analyserAlwaysOnTop.store (alwaysOnTop);
        setAlwaysOnTop (alwaysOnTop);
        applyNoActivateStyle (*this);
        refreshWindowButtons();
    };

    addControl (snapButton, snapBounds);
    addControl (onTopButton, onTopBounds);

    // Texts come last, once every label and knob they address exists.
    applyTexts();
}

void AnalyserWindow::setupKnob (KestrovanKnob& knob, const KnobSetting& s)
{
    // The range goes in before the value so the member's value is held to this knob's range, not
    // to an earlier one.
    knob.setRange (s.range.minimum, s.range.maximum, s.range.step);
    knob.setValue (this->*(s.member), juce::dontSendNotification);
    knob.setDoubleClickReturnValue (true, s.range.defaultValue);
    knob.fontScale = 1.0f;
    knob.continuousDrag = true;
    knob.setWantsKeyboardFocus (false);
    knob.setMouseClickGrabsKeyboardFocus (false);

    // The lambda keeps references to the knob, a window member, and to the row of the static
    // table, so both outlive it. Every change updates the window member; rows with storedAtOnce
    // also store the value in the processor now, and release rows recompute the per-tick factors
    // so the next tick fades at the new rate.
    knob.onValueChange = [this, &knob, &s]
    {
        this->*(s.member) = (float) knob.getValue();

        if (s.storedAtOnce != nullptr)
            (processor.*(s.storedAtOnce)).store (this->*(s.member));

        if (s.releaseTime)
            updateCoefficients();
    };
}

void AnalyserWindow::applyTexts()
{
    // Same order as the addLabel calls in buildSettings; the null check skips positions that hold
    // no label.
    const auto labels = { &titleLabel, &scopeLabel, &meterLabel, &windowLabel };
    int i = 0;

    for (const auto* item : labels)
        if (auto* label = settingsLabels[i++])
            label->setText (item->texts.in (isSpanish), juce::dontSendNotification);

    for (const auto& s : knobSettings())
        (this->*(s.knob)).setLabel (isSpanish ? s.spanish : s.english);

    dotsButton.setButtonText (dotsText.in (isSpanish));
    envelopeButton.setButtonText (envelopeText.in (isSpanish));
    snapButton.setButtonText (snapText.in (isSpanish));
    onTopButton.setButtonText (onTopText.in (isSpanish));
    snapButton.setTooltip (snapTip.in (isSpanish));
    onTopButton.setTooltip (onTopTip.in (isSpanish));
}

void AnalyserWindow::layoutColumn()
{
    if (cfgComp == nullptr)
        return;

    // One uniform factor for the whole column, from its current size; every item's design
    // rectangle is scaled by it.
    const float scale = AnalyserMath::columnScale (cfgComp->getWidth(), cfgComp->getHeight());

    for (const auto& item : columnItems)
    {
        item.component->setBounds (AnalyserMath::scaledRect (item.design, scale));

        if (item.fontHeight > 0.0f)
        {
            auto* label = static_cast<juce::Label*> (item.component);
            // The scaled font height is held between 0.1 and 10000 whatever the scale, and the
            // font is only replaced when that height differs from the label's current one.
            const float height = juce::jlimit (0.1f, 10000.0f, item.fontHeight * scale);

            if (label->getFont().getHeight() != height)
                label->setFont (label->getFont().withHeight (height));
        }
    }
}

//==============================================================================
void AnalyserWindow::knobsFromMembers()
{
    // No notification, so loading values into the knobs neither writes them back to the processor
    // nor recomputes the release factors.
    for (const auto& s : knobSettings())
        (this->*(s.knob)).setValue (this->*(s.member), juce::dontSendNotification);
}

void AnalyserWindow::setScopeMode (int mode)
{
    // The release knob's range is switched after the buttons, and may replace releaseScope when it
    // belongs to the other mode.
    scopeMode = mode;
    refreshModeButtons();
    applyModeToReleaseKnob();
}

void AnalyserWindow::refreshModeButtons()
{
    const bool dots = scopeMode == dotsMode;
    colourButton (dotsButton, dots, AnalyserColours::buttonTextOn, AnalyserColours::buttonTextOff);
    colourButton (envelopeButton, ! dots, AnalyserColours::buttonTextOn, AnalyserColours::buttonTextOff);
    // The density knob is shown in dots mode only.
    densityKnob.setVisible (dots);

    if (mainComp != nullptr)
        mainComp->repaint();
}

void AnalyserWindow::applyModeToReleaseKnob()
{
    // Dots fade within a second; the envelope wants seconds. A release of the other mode's
    // kind is replaced by this mode's default.
    const bool envelope = scopeMode == envelopeMode;
    const auto& range = envelope ? envelopeRelease : dotsRelease;
    releaseKnob.setRange (range.minimum, range.maximum, range.step);
    releaseKnob.setDoubleClickReturnValue (true, range.defaultValue);

    // A release of exactly 1.0 counts for both modes. For example, switching to envelope with a
    // release of 0.3 s sets 1.5 s; the async notification later runs the knob's onValueChange,
    // which sets releaseScope again and recomputes the factors. An in-range release is only shown,
    // with no notification.
    const bool outOfMode = envelope ? releaseScope < 1.0f : releaseScope > 1.0f;

    if (outOfMode)
    {
        releaseScope = (float) range.defaultValue;
        releaseKnob.setValue (range.defaultValue, juce::sendNotificationAsync);
    }
    else
    {
        releaseKnob.setValue (releaseScope, juce::dontSendNotification);
    }
}

void AnalyserWindow::refreshWindowButtons()
{
    colourButton (snapButton, snapToPlugin, AnalyserColours::buttonTextOn, AnalyserColours::buttonTextOff);
    colourButton (onTopButton, alwaysOnTop, AnalyserColours::buttonTextOn, AnalyserColours::buttonTextOff);
}

void AnalyserWindow::refreshGearButton()
{
    colourButton (settingsButton, settingsOpen, AnalyserColours::buttonTextOn, AnalyserColours::gold, AnalyserColours::gold);
}

void AnalyserWindow::updateCoefficients()
{
    // Each release time in seconds becomes a per-tick factor, used by the next tick's fading and
    // smoothing.
    scopeCoeff = AnalyserMath::releaseCoefficient (releaseScope);
    corrCoeff = AnalyserMath::releaseCoefficient (releaseCorr);
    panCoeff = AnalyserMath::releaseCoefficient (releasePan);
}

//==============================================================================
AnalyserWindow::SharedSettings AnalyserWindow::currentSettings() const noexcept
{
    // Positional: the values must follow SharedSettings' member order. Triangle opacity, snap and
    // on-top are not among them; they are stored when changed.
    return { scopeMode, zoom, releaseScope, releaseCorr, releasePan, settingsOpen, dotDensity, inputBright, outputBright };
}

void AnalyserWindow::readSettingsFromProcessor()
{
    // The generation read here is what followStateLoad and writeSettingsToProcessor compare
    // against to notice a later load.
    stateGeneration = processor.getStateGeneration();

    // Only a stored 1 means envelope; any other value falls back to dots.
    scopeMode = processor.analyserScopeMode.load() == 1 ? envelopeMode : dotsMode;
    zoom = processor.analyserZoom.load();
    releaseScope = processor.analyserRelScope.load();
    releaseCorr = processor.analyserRelCorr.load();
    releasePan = processor.analyserRelPan.load();
    triangleAlpha = processor.analyserTriangleAlpha.load();
    dotDensity = processor.analyserDotDensity.load();
    inputBright = processor.analyserInputBright.load();
    outputBright = processor.analyserOutputBright.load();
    snapToPlugin = processor.analyserSnapToPlugin.load();
    alwaysOnTop = processor.analyserAlwaysOnTop.load();

    // The values just read become the baseline, so the next write sends only what the window
    // changes after this.
    written = currentSettings();
    // The open state is taken from the processor rather than the window, so followStateLoad can
    // see that the loaded state wants the column toggled.
    written.settingsOpen = processor.analyserCfgOpen.load();
}

void AnalyserWindow::followStateLoad()
{
    // The host loaded a state: take its settings rather than writing the window's over them.
    if (processor.getStateGeneration() == stateGeneration)
        return;

    // Members first, then the knobs without notifications, then the mode and release range, which
    // may replace an out-of-mode releaseScope; the factors are computed after that so they use the
    // final release.
    readSettingsFromProcessor();
    knobsFromMembers();
    refreshModeButtons();
    applyModeToReleaseKnob();
    updateCoefficients();
    refreshWindowButtons();
    setAlwaysOnTop (alwaysOnTop);
    applyNoActivateStyle (*this);

    if (written.settingsOpen != settingsOpen)
        toggleSettings();
}

void AnalyserWindow::writeSettingsToProcessor()
{
    // Only what the window changed since it last wrote or read: a state the host loads between
    // two ticks is never overwritten with older values. While a load is under way, or once one
    // has finished that the window has not read yet, the load wins and nothing is written.
    if (processor.isInstallingState() || processor.getStateGeneration() != stateGeneration)
        return;

    const auto now = currentSettings();

    // Stores a field only when it differs from the last value written or read; if only zoom
    // changed since the last tick, only analyserZoom is stored.
    const auto sync = [] (auto value, auto last, auto& target)
    {
        if (value != last)
            target.store (value);
    };

    sync (now.scopeMode, written.scopeMode, processor.analyserScopeMode);
    sync (now.zoom, written.zoom, processor.analyserZoom);
    sync (now.releaseScope, written.releaseScope, processor.analyserRelScope);
    sync (now.releaseCorr, written.releaseCorr, processor.analyserRelCorr);
    sync (now.releasePan, written.releasePan, processor.analyserRelPan);
    sync (now.settingsOpen, written.settingsOpen, processor.analyserCfgOpen);
    sync (now.dotDensity, written.dotDensity, processor.analyserDotDensity);
    sync (now.inputBright, written.inputBright, processor.analyserInputBright);
    sync (now.outputBright, written.outputBright, processor.analyserOutputBright);

    // This tick's values become the baseline the next tick compares with.
    written = now;
}
