#include "gainpair/editor/PairEditorFrame.h"

#include "gainpair/editor/PairColours.h"
#include "gainpair/settings/LinkId.h"
#include "gainpair/settings/PairParameters.h"
#include "shared/widgets/KitFonts.h"
#include "shared/widgets/OnScreen.h"

#include <cmath>

PairEditorFrame::PairEditorFrame (PairPlugin editorPlugin, PairEditorSources sources)
    : juce::AudioProcessorEditor (sources.parameters.processor),
      parameters (sources.parameters),
      settings (sources.settings),
      plugin (editorPlugin),
      helpPanel (PairTexts::helpText (editorPlugin, false), PairTexts::helpText (editorPlugin, true)),
      followedLoadGeneration (sources.settings.getLoadGeneration())   // the settings are read below
{
    setOpaque (true);   // the chrome covers the whole editor
    setResizable (true, true);
    setResizeLimits (PairLayout::minSize, PairLayout::minSize, PairLayout::maxSize, PairLayout::maxSize);
    getConstrainer()->setFixedAspectRatio (1.0);

    // The controls' looks and texts are set here; the editor's constructor adds them in its order.
    linkIdLabel.setText (PairTexts::text (PairText::linkIdCaption, false), juce::dontSendNotification);
    linkIdLabel.setFont (KitFonts::font (10.0f, juce::Font::bold));
    linkIdLabel.setColour (juce::Label::textColourId, PairColours::linkIdText);

    for (int id = LinkId::min; id <= LinkId::max; ++id)
        linkIdBox.addItem (juce::String (id), id);
    linkIdBox.setLookAndFeel (&smallComboLAF.get());
    linkIdBox.setColour (juce::ComboBox::backgroundColourId, PairColours::comboBackground);
    linkIdBox.setColour (juce::ComboBox::outlineColourId, PairColours::comboOutline);

    bypassButton.setShape (makeBypassIconPath(), false, true, true);
    bypassButton.setClickingTogglesState (true);

    bypassStatusLabel.setFont (KitFonts::font (11.0f, juce::Font::bold));
    bypassStatusLabel.setJustificationType (juce::Justification::centred);
    bypassStatusLabel.setColour (juce::Label::textColourId, PairColours::statusRed);
    bypassStatusLabel.setInterceptsMouseClicks (false, false);

    gainCaptionLabel.setText (PairTexts::text (PairText::gainCaption, false), juce::dontSendNotification);
    compensationCaptionLabel.setText (PairTexts::text (PairText::compensationCaption, false), juce::dontSendNotification);
    for (auto* caption : { &gainCaptionLabel, &compensationCaptionLabel })
    {
        caption->setFont (KitFonts::font (11.0f, juce::Font::bold));
        caption->setColour (juce::Label::textColourId, PairColours::captionText);
        caption->setMinimumHorizontalScale (1.0f);
    }

    for (auto* value : { &gainValueLabel, &compensationValueLabel })
    {
        value->setText (dbValueToText (0.0f, 0), juce::dontSendNotification);
        value->setFont (KitFonts::font (16.0f, juce::Font::bold));
        value->setJustificationType (juce::Justification::centredRight);
    }
    gainValueLabel.setColour (juce::Label::textColourId, PairColours::gold);
    compensationValueLabel.setColour (juce::Label::textColourId, PairColours::violet);

    meter.setScalePosition (plugin == PairPlugin::lumora ? 0 : 1);

    // Nothing here is meant for the keyboard: a control with the focus would take the keys the
    // user meant for the host, and Return would click it (the UI-scale zone, outside the editor,
    // came first). Text entry opened by a control takes the focus itself.
    for (auto* control : std::initializer_list<juce::Component*> { &linkIdBox, &bypassButton, &helpButton, &logoZone,
                                                                   &titleZone, &linkZone, &scaleZone })
    {
        control->setWantsKeyboardFocus (false);
        control->setMouseClickGrabsKeyboardFocus (false);
    }

    // Each control is known by its member's name.
    for (auto [control, id] : { std::pair<juce::Component*, const char*> { &linkIdLabel, "linkIdLabel" },
                                { &gainCaptionLabel, "gainCaptionLabel" }, { &gainValueLabel, "gainValueLabel" },
                                { &compensationCaptionLabel, "compensationCaptionLabel" },
                                { &compensationValueLabel, "compensationValueLabel" },
                                { &bypassStatusLabel, "bypassStatusLabel" }, { &linkIdBox, "linkIdBox" },
                                { &bypassButton, "bypassButton" }, { &meter, "meter" }, { &helpButton, "helpButton" },
                                { &logoZone, "logoZone" }, { &titleZone, "titleZone" }, { &linkZone, "linkZone" } })
        control->setComponentID (id);
}

PairEditorFrame::~PairEditorFrame()
{
    stopTimer();

    if (helpWindow != nullptr)
    {
        helpWindow->setVisible (false);
        helpWindow.reset();
    }

    if (tooltipWindow != nullptr)
    {
        tooltipWindow->setLookAndFeel (nullptr);
        tooltipWindow.reset();
    }

    meter.onSettingsChanged = nullptr;
    meter.onHoldChanged = nullptr;
    helpPanel.onTooltipsChanged = nullptr;
    helpPanel.onLanguageChanged = nullptr;

    // The header look dies with the editor and the combo look may outlive it: no control keeps
    // either once the editor goes.
    for (auto* control : std::initializer_list<juce::Component*> { &linkIdBox, &logoZone, &titleZone, &linkZone,
                                                                   &scaleZone, &helpButton })
        control->setLookAndFeel (nullptr);
}

//==============================================================================
void PairEditorFrame::setKnobs (KestrovanKnob& main, KestrovanKnob& adjustable)
{
    mainKnob = &main;
    adjustableKnob = &adjustable;
}

void PairEditorFrame::addLinkIdControls()
{
    addAndMakeVisible (linkIdLabel);
    addAndMakeVisible (linkIdBox);

    if (auto* linkId = parameters.getParameter ("linkID"))
        linkIdAttachment = std::make_unique<juce::ComboBoxParameterAttachment> (*linkId, linkIdBox);
}

void PairEditorFrame::addBypassButton()
{
    addAndMakeVisible (bypassButton);

    if (auto* bypass = parameters.getParameter ("bypass"))
        bypassAttachment = std::make_unique<juce::ButtonParameterAttachment> (*bypass, bypassButton);
}

void PairEditorFrame::addStatusLabel()
{
    addAndMakeVisible (bypassStatusLabel);
}

void PairEditorFrame::addReadOuts()
{
    for (auto* label : { &gainCaptionLabel, &gainValueLabel, &compensationCaptionLabel, &compensationValueLabel })
        addAndMakeVisible (label);
}

void PairEditorFrame::addMeter()
{
    meter.onSettingsChanged = [this] (float attackMs, float releaseMs, float rmsWindowMs, float brightness)
    {
        applyMeterSettings (attackMs, releaseMs, rmsWindowMs, brightness);
    };
    addAndMakeVisible (meter);
    meter.setHoldMode (settings.meterHold.load());
    meter.onHoldChanged = [this] (bool on) { settings.meterHold.exchange (on); };
}

void PairEditorFrame::applyMeterSettings (float attackMs, float releaseMs, float rmsWindowMs, float brightness)
{
    // applySettings fires no callback, so this cannot call itself again; the callback stays set.
    meter.applySettings (attackMs, releaseMs, rmsWindowMs, brightness);
    meter.repaint();
}

void PairEditorFrame::addHelpAndLanguage()
{
    helpButton.setLookAndFeel (&headerLAF);
    styleHeaderButton();
    helpButton.onClick = [this] { showHelp(); };
    addAndMakeVisible (helpButton);

    for (auto* zone : { &logoZone, &titleZone, &linkZone, &scaleZone })
        setUpHeaderZone (*zone);
    logoZone.onClick = [this] { openWebPage(); };
    scaleZone.onClick = [this] { showUiScaleMenu(); };

    helpPanel.onTooltipsChanged = [this] (bool on) { setTooltipsEnabled (on); };
    helpPanel.onLanguageChanged = [this] (bool spanish) { setLanguage (spanish); };

    setTooltipsEnabled (settings.tooltipsOn.load());
    setLanguage (settings.isSpanish.load());
}

void PairEditorFrame::styleHeaderButton()
{
    helpButton.setColour (juce::TextButton::buttonColourId, HeaderButtonColours::button);
    helpButton.setColour (juce::TextButton::textColourOffId, HeaderButtonColours::text);
    helpButton.setColour (juce::TextButton::textColourOnId, HeaderButtonColours::activeText);
    helpButton.setColour (juce::TextButton::buttonOnColourId, HeaderButtonColours::active);
}

void PairEditorFrame::setUpHeaderZone (juce::TextButton& zone)
{
    // Textless and see-through: the zones lie over the painted logo, the title and "Link ID" to
    // carry their tooltips and clicks.
    zone.setLookAndFeel (&headerLAF);
    zone.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    zone.setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (zone);
}

void PairEditorFrame::finishConstruction (double outFlowStartDb, double inFlowStartDb)
{
    constructionDone = true;
    outFlowLast = flowValueToTenth (outFlowStartDb);
    inFlowLast = (float) flowValueToTenth (inFlowStartDb);

    // This pass lays out the editor's own parts too and stores the limited width, also when the
    // size does not change.
    const int side = PairLayout::limitedSide (settings.editorWidth.load());
    if (getWidth() == side && getHeight() == side)
        resized();
    else
        setSize (side, side);

    pace.onScreenChanged = [this] (bool onScreen) { showTooltipWindow (tooltipsEnabled && onScreen); };
    pace.start();
}

void PairEditorFrame::languageChanged (bool) {}

void PairEditorFrame::beginTick()
{
    tickSteps = pace.tick();
    followLoadedState();
}

void PairEditorFrame::followLoadedState()
{
    // A state the host loaded while the editor is open: show its settings. What is stored below
    // is the loaded value itself; the editor's older ones are dropped, not written back.
    const auto generation = settings.getLoadGeneration();
    if (generation == followedLoadGeneration)
        return;

    followedLoadGeneration = generation;

    if (const bool hold = settings.meterHold.load(); meter.isHoldMode() != hold)
        meter.setHoldMode (hold);   // the same mode again would drop the held peak

    const bool tooltips = settings.tooltipsOn.load();
    helpPanel.setTooltipsState (tooltips);
    setTooltipsEnabled (tooltips);
    setLanguage (settings.isSpanish.load());

    const int side = PairLayout::limitedSide (settings.editorWidth.load());
    if (side != PairLayout::limitedSide (frameLayout.square.getWidth()))
        setSize (side, side);
}

//==============================================================================
// UI scale. The host may scale the editor for its display; the frame's transform is the
// product of that factor and the UI scale, set through the editor's own scale factor so that
// the framework keeps treating it as the host's.

float PairEditorFrame::currentUiScale() const noexcept
{
    // A state load already keeps the setting within its range; held here again because a
    // factor of 0 or below has no inverse.
    return PairSettings::uiScale.clamp (settings.uiScale.load());
}

void PairEditorFrame::applyScale (float uiScale)
{
    juce::AudioProcessorEditor::setScaleFactor (hostScale * uiScale);
}

void PairEditorFrame::setScaleFactor (float newHostScale)
{
    hostScale = newHostScale;
    applyScale (currentUiScale());
}

void PairEditorFrame::setUiScale (float scale)
{
    settings.uiScale.exchange (PairSettings::uiScale.clamp (scale));
    applyScale (currentUiScale());
    setBounds (getX(), getY(), PairLayout::designSize, PairLayout::designSize);
}

void PairEditorFrame::applySavedUiScale()
{
    if (settings.uiScale.load() != 1.0f)
    {
        applyScale (currentUiScale());
        setBounds (getX(), getY(), PairLayout::designSize, PairLayout::designSize);
    }
}

void PairEditorFrame::checkUiScaleDrift()
{
    const auto transform = getTransform();
    const float current = transform.isIdentity() ? 1.0f : (std::abs (transform.mat00) + std::abs (transform.mat11)) / 2.0f;
    const float uiScale = currentUiScale();

    if (std::abs (hostScale * uiScale - current) > 0.01f)
    {
        // A state load changed the scale: the editor keeps the width that came with it.
        applyScale (uiScale);
        const int side = PairLayout::limitedSide (settings.editorWidth.load());
        setBounds (getX(), getY(), side, side);
    }
}

void PairEditorFrame::showUiScaleMenu()
{
    constexpr float steps[] = { 0.5f, 0.75f, 1.0f, 1.25f, 1.5f };
    const float current = settings.uiScale.load();

    juce::PopupMenu menu;
    for (int i = 0; i < (int) std::size (steps); ++i)
        menu.addItem (i + 1, juce::String (juce::roundToInt (steps[i] * 100.0f)) + "%", true,
                      std::abs (current - steps[i]) <= 0.01f);

    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&scaleZone),
                        [safe = juce::Component::SafePointer<PairEditorFrame> (this), steps] (int result)
                        {
                            if (safe != nullptr && result > 0)
                                safe->setUiScale (steps[result - 1]);
                        });
}

//==============================================================================
void PairEditorFrame::feedMeter (float peakDb, float rmsDb)
{
    meter.pushLevels (peakDb, rmsDb);
}

void PairEditorFrame::showReadOuts (float gainDb, float compensationDb)
{
    if (std::isfinite (gainDb))
        gainValueLabel.setText (dbValueToText (gainDb, 0), juce::dontSendNotification);
    if (std::isfinite (compensationDb))
        compensationValueLabel.setText (dbValueToText (compensationDb, 0), juce::dontSendNotification);
}

void PairEditorFrame::runOutFlow (double watchedDb)
{
    queueFlowDots (outFlow, outFlowLast, watchedDb);
    tickFlowDots (outFlow, FlowDots::outFlowStart, tickSteps);
}

void PairEditorFrame::runInFlow (double watchedDb)
{
    queueFlowDots (inFlow, inFlowLast, watchedDb);
    tickFlowDots (inFlow, FlowDots::inFlowStart, tickSteps);
}

void PairEditorFrame::dropInFlow()
{
    inFlow.clear();
    inFlowLast = -999.0f;
}

void PairEditorFrame::repaintChanges()
{
    const auto ledColour = bypassLedColour();
    const auto outArea = flowArea (outFlow, false), inArea = flowArea (inFlow, true);

    // Dots that show move on every tick; dots that arrived or went leave their old place.
    const bool ledChanged = ledColour != askedLedColour;
    const bool outChanged = ! outArea.isEmpty() || outArea != askedOutFlowArea;
    const bool inChanged = ! inArea.isEmpty() || inArea != askedInFlowArea;

    if (! (ledChanged || outChanged || inChanged))
        return;

    if (! onScreenForChanges (*this, askedOnScreen))
        return;

    if (ledChanged)
    {
        repaint (ledArea());
        askedLedColour = ledColour;
    }

    if (outChanged)
        repaintMoved (*this, askedOutFlowArea, outArea);
    if (inChanged)
        repaintMoved (*this, askedInFlowArea, inArea);
}

float PairEditorFrame::rawParameter (const juce::String& id) const noexcept
{
    auto* value = parameters.getRawParameterValue (id);
    return value != nullptr ? value->load() : 0.0f;
}

bool PairEditorFrame::isBypassOn() const noexcept
{
    return bypassValue != nullptr && bypassValue->load() > 0.5f;
}
