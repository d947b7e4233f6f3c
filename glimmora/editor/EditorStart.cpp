// The editor's own settings at construction, the window's first size and state, and the
// tick's status line and why hint.

#include "glimmora/editor/OskaGlimmoraEditor.h"

#include "glimmora/catalogue/Rows.h"
#include "glimmora/editor/CommandLine.h"
#include "glimmora/editor/EditorText.h"
#include "glimmora/editor/HearAtStart.h"
#include "glimmora/editor/StatusLine.h"
#include "glimmora/editor/WindowSize.h"
#include "oska/lettering/DisplayFit.h"
#include "oska/midimap/MidiMap.h"

namespace window = oska::glimmora::window;
namespace rows = oska::glimmora::rows;

double OskaGlimmoraEditor::savedScale() const
{
    // Works before readSettings() has run, or without it: no settings then means the default
    // scale.
    return settings != nullptr ? settings->scale() : window::defaultScale;
}

void OskaGlimmoraEditor::readSettings()
{
    settings = std::make_unique<oska::glimmora::EditorSettings>();
    page = settings->page();
    // currentSkin() gives a reference, so this assignment changes the skin for its other readers
    // too. applyColours() takes no argument, so the skin has to be in place before it is called.
    oska::glimmora::currentSkin() = settings->skin();
    lookAndFeel.applyColours();

    // The snapshots name is looked up in the environment, and any other name in the self checks'
    // options.
    const bool diagnostic = oska::glimmora::isDiagnosticRun ([this] (const juce::String& name)
    {
        return name == "GLIMMORA_SNAPSHOTS" ? juce::SystemStats::getEnvironmentVariable (name, {})
                                            : selfChecks.getOptions().valueOf (name);
    });
    oska::glimmora::EditorReadout now;
    processor.readout (now);
    // One of two answers leads to action: showSaved only puts the saved name on the key, and
    // restore asks for the saved source to be taken up later. Any other answer leaves the key and
    // the name as they are.
    const auto atStart = oska::glimmora::hearAtStart (now.hearing, processor.isStandalone(), diagnostic, settings->hear());
    if (atStart == oska::glimmora::HearAtStart::showSaved)
    {
        // The editor was opened again while the system's sound plays: say what is heard.
        hearName = settings->hearName();
        const auto keyText = "HEAR: " + hearName;
        if (hearKey.getButtonText() != keyText)
            hearKey.setButtonText (keyText);
    }
    else if (atStart == oska::glimmora::HearAtStart::restore)
    {
        restoreHearLater();
    }
}

void OskaGlimmoraEditor::applyCommandLine (const juce::StringArray& arguments)
{
    // Everything lands on top of the state the shell restored, in the order written.
    const auto plan = oska::glimmora::readCommandLine (arguments,
                                                       juce::File::getSpecialLocation (juce::File::userHomeDirectory));
    for (const auto& step : plan.steps)
    {
        // The order counts: a row set after a preset keeps its value, while a preset loaded after
        // a row can overwrite it.
        if (step.kind == oska::glimmora::CommandLineStep::Kind::loadPreset)
        {
            processor.loadFactoryPreset (step.preset);
        }
        else if (auto* parameter = processor.getRowParameter (step.row))
        {
            // The value is in the parameter's own units and the host wants 0..1, so 5 on a linear
            // 0..10 row is sent as 0.5. The gesture around it lets a host take the change as one
            // complete touch. A row without a parameter is skipped.
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) step.value));
            parameter->endChangeGesture();
        }
    }
    // Shown by the first layout, never stored.
    if (plan.page >= 0)
        page = plan.page;

    const auto opening = oska::glimmora::poolOpeningOf (plan);
    if (oska::glimmora::opensNewPool (opening.files, processor.getPoolFiles()))
    {
        // The step begins before the swap, so that the change of pool falls inside it; no step
        // begins when the pool isn't to be replaced.
        processor.beginStep (oska::glimmora::poolOpenedLabel (opening.files.size()));
        processor.swapPool (opening.files);
    }

    const auto report = oska::glimmora::commandLineReport (plan, opening);
    if (report.isNotEmpty())
        say (report);
}

void OskaGlimmoraEditor::finishWindow()
{
    // One flag drives the panel, the key and the tooltips, which must agree. It is also needed by
    // the scale fitting below, so it has to be read first.
    helpOpen = settings == nullptr || settings->help();
    helpPanel.setVisible (helpOpen);
    helpKey.setToggleState (helpOpen, juce::dontSendNotification);
    tooltipWindow.setHeld (helpOpen);

    setResizable (true, true);
    setLimits();

    // The grammar of presses and releases hears every child.
    addMouseListener (this, true);
    // Closing a side panel calls grabKeyboardFocus() on the editor, which can only keep the focus
    // itself when it wants it.
    setWantsKeyboardFocus (true);

    // The saved scale may come from a larger display, so it is fitted to the free area of this
    // one, with the help column counted as it now stands.
    setScale (window::fitted (savedScale(), oska::fit::freeArea (this), helpOpen));
}

void OskaGlimmoraEditor::updateWhy()
{
    // Takes a readout of its own, so this doesn't depend on tick() having filled the shared one.
    oska::glimmora::EditorReadout now;
    processor.readout (now);

    oska::glimmora::WhyState state;
    state.poolSize = processor.poolSize();
    state.pictureSource = processor.getRawValue (rows::genSource);
    state.poolWhy = processor.getPictureSource().poolWhy();
    state.tapRunning = now.hearing;
    state.tapPeak = now.hearPeak;
    state.hearName = hearName;
    state.heardSomething = now.heardSomething;
    state.playing = now.frame.playing;
    state.quiet = now.frame.quiet;
    state.listen = processor.getRawValue (rows::listenOn);
    for (size_t e = 0; e < 8; ++e)
    {
        state.earListening[e] = now.frame.earListening[e];
        state.earSource[e] = processor.getRawValue (rows::earSource + (int) e);
    }
    state.vaiven = processor.getRawValue (rows::vaivenOn);
    const auto shores = processor.copyShores();
    // Starts at 1, so a shore stored only in place 0 doesn't count as stored.
    for (size_t place = 1; place < shores.size(); ++place)
        state.shoreStored = state.shoreStored || shores[place].has_value();
    state.bright = processor.getRawValue (rows::bright);
    auto& audio = processor.getAudioProcessor();
    // A bus that doesn't exist gives null and leaves its entry at the initial value; the index
    // stays the bus number.
    for (int bus = 0; bus < 8; ++bus)
        if (auto* input = audio.getBus (true, bus))
            state.inputChannels[(size_t) bus] = input->getNumberOfChannels();

    // The full name is needed, as the member function of the same name hides the free one. It
    // rewrites whyText in place and answers separately whether to say it and whether the strip at
    // the top of the picture must be redrawn.
    const auto change = oska::glimmora::updateWhy (whyText, state);
    if (change.say)
        say (whyText);
    if (change.changed)
        repaintContent (pictureArea.withHeight (30));
}
