// The editor's construction and teardown, its header keys and tabs, the callbacks it
// hands out, the credits spot and the status line.

#include "glimmora/editor/OskaGlimmoraEditor.h"

#include "glimmora/catalogue/Rows.h"
#include "glimmora/editor/EditorText.h"
#include "glimmora/editor/ModuleTints.h"
#include "oska/padpanel/PadPanel.h"

using oska::glimmora::KeyStyle;
using oska::glimmora::editortext::utf8;
namespace text = oska::glimmora::editortext;

namespace
{
// The tabs in page order (REACT is page 6 but its tab stands third on the page).
const char* const kTabNames[OskaGlimmoraEditor::kPages] = {
    "LOOK", "EARS", "SHAPES", "VAIV\xc3\x89N", "LFO", "EFX", "REACT"
};
const char* const kTabTips[OskaGlimmoraEditor::kPages] = {
    "LOOK: DISTORT, BEAM, AFTERGLOW and PAPER, what the picture goes through",
    "EARS: the eight ears and LISTEN, what the picture hears",
    "SHAPES: the generator, the shapes that draw themselves (alone, or over your pictures with BOTH)",
    "VAIV\xc3\x89N: the shores and the tide between them",
    "LFO: three slow hands on the controls",
    "EFX: four effects on the picture, each following an ear",
    "REACT: what each ear's hit DOES: up to three things (A is the ear's ROLE), each with its AMOUNT and its CHANCE"
};

// The MIDI actions RANDOM, NEXT PRESET and PREVIOUS PRESET as MIDI targets.
constexpr int kMidiRandom = 100000;
constexpr int kMidiNextPreset = 100001;
constexpr int kMidiPreviousPreset = 100002;
}

int OskaGlimmoraEditor::moduleOf (int row)
{
    return oska::glimmora::moduleOf (row);
}

OskaGlimmoraEditor::OskaGlimmoraEditor (oska::glimmora::EditorDoor& door, const oska::glimmora::LaunchOptions& launch,
                                        const oska::glimmora::CheckOptions& checks)
    : AudioProcessorEditor (door.getAudioProcessor()),
      processor (door),
      midiKey (text::kMidiTip, IconKey::midi),
      midiLinks (door),
      randomKey (text::kRandomTip, IconKey::random),
      undoKey (text::kUndoTip, IconKey::undo),
      redoKey (text::kRedoTip, IconKey::redo),
      historyKey (text::kHistoryTip, IconKey::history),
      resetKey (text::kResetTip, IconKey::reset),
      padKey (text::kPadTip, IconKey::pad),
      helpKey (text::kHelpTip, IconKey::help),
      startKey (text::kStartTip, IconKey::play),
      recKey (text::recTip(), IconKey::rec),
      screenView (door.getPictureSource(), true, launch),
      selfChecks (checks, [standalone = door.isStandalone()] { return oska::glimmora::checks::quitApplication (standalone); })
{
    // Every component without a look of its own, menus and alerts among them, takes ours.
    setLookAndFeel (&lookAndFeel);
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);

    addAndMakeVisible (content);
    addAndMakeVisible (tooltipWindow);
    nameSpot.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    nameSpot.setTooltip ("THANK YOU: the people behind this");
    content.addAndMakeVisible (nameSpot);
    nameSpot.onClick = [this] { showCredits(); };

    buildHeader();
    readSettings();

    content.addAndMakeVisible (screenView);
    screenView.setTooltip ("PICTURE: the picture. Double-click (or PROJECT) to put it full screen on a display; "
                           "Esc brings you back");

    buildModules();

    // Only the application has a command line (a test process or a host has none of its own).
    if (processor.isStandalone() && juce::JUCEApplicationBase::getInstance() != nullptr)
        applyCommandLine (juce::JUCEApplicationBase::getCommandLineParameterArray());
    finishWindow();
    startTimer (33);
    applyTints();
    wireActions();

    // Brings the window back onto a display when the shell placed it off screen.
    juce::MessageManager::callAsync ([editor = juce::Component::SafePointer<OskaGlimmoraEditor> (this)]
    {
        if (editor != nullptr)
            editor->fitToScreen (false);
    });
}

OskaGlimmoraEditor::~OskaGlimmoraEditor()
{
    // The edits end as they would on ESC: what moved is kept and the knobs come back.
    if (processor.getLockEditStep() >= 0)
        processor.endLockEdit();
    if (processor.getShoreEditPlace() >= 1)
        processor.endShoreEdit();

    // A running film is finished on the recorder's own queue; nothing calls back here.
    processor.stopFilm ({});
    projector = nullptr;

    doorCalls.onPoolChanged = nullptr;
    doorCalls.onSay = nullptr;
    processor.removeListener (&doorCalls);

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

void OskaGlimmoraEditor::buildHeader()
{
    setStyle (prevPresetKey, KeyStyle::icon);
    setStyle (nextPresetKey, KeyStyle::icon);
    prevPresetKey.setTooltip ("The previous preset (one undo step)");
    nextPresetKey.setTooltip ("The next preset (one undo step)");
    content.addAndMakeVisible (prevPresetKey);
    content.addAndMakeVisible (nextPresetKey);

    for (int p = 0; p < kPages; ++p)
    {
        auto& tab = tabs[(size_t) p];
        tab.setButtonText (utf8 (kTabNames[p]));
        tab.setTooltip (utf8 (kTabTips[p]));
        setStyle (tab, KeyStyle::page);
        tab.onClick = [this, p] { showPage (p, true); };
        content.addAndMakeVisible (tab);
    }

    setStyle (presetsKey, KeyStyle::preset);
    presetsKey.setTooltip ("PRESETS: click for the list: CUT, NOCHE, DISTORT, COLOR, LISTEN, EFX. A preset is one undo "
                           "step (UNDO brings back what you had); it never touches THE POOL, the ears' wiring or QUIETO");
    saveKey.setTooltip ("SAVE these settings as one of MY PRESETS (Music / Ombrel Works / OSKA GLIMMORA / Presets)");
    content.addAndMakeVisible (presetsKey);
    content.addAndMakeVisible (saveKey);
    content.addAndMakeVisible (midiKey);
    midiKey.onClick = [this] { showMidiLinks(); };

    randomKey.getProperties().set ("midiTarget", kMidiRandom);
    nextPresetKey.getProperties().set ("midiTarget", kMidiNextPreset);
    prevPresetKey.getProperties().set ("midiTarget", kMidiPreviousPreset);

    doorCalls.onSay = [this] (const juce::String& said) { say (said); };
    processor.addListener (&doorCalls);

    for (auto* key : std::initializer_list<juce::Component*> { &randomKey, &undoKey, &redoKey, &historyKey, &resetKey,
                                                               &padKey })
        content.addAndMakeVisible (*key);
    padKey.onClick = [this] { toggleOskaPad(); };
    undoKey.onClick = [this] { undoStep(); };
    redoKey.onClick = [this] { redoStep(); };
    content.addAndMakeVisible (helpKey);
    helpKey.onClick = [this] { toggleHelp(); };
    content.addAndMakeVisible (startKey);
    content.addAndMakeVisible (recKey);
    if (! processor.isStandalone())
    {
        startKey.setAlpha (0.4f);
        startKey.setTooltip (text::kStartHostTip);
    }

    addChildComponent (helpPanel);
    helpPanel.onClose = [this]
    {
        if (helpOpen)
            toggleHelp();
    };

    skinKey.setTooltip (text::kSkinTip);
    content.addAndMakeVisible (skinKey);
}

void OskaGlimmoraEditor::repaintAfterStep()
{
    // The shores may have changed with the step.
    vaivenStrip.repaint();
}

void OskaGlimmoraEditor::showCredits()
{
    // The side panels close first, so the credits stand alone over the page.
    closeSidePanels();
    thanksPage.showOver (content);
}

void OskaGlimmoraEditor::say (const juce::String& said)
{
    sayText = said;
    sayTime = juce::Time::getMillisecondCounter();
    repaintContent (text::kStatusStrip);
}

oska::glimmora::ui::Say OskaGlimmoraEditor::sayFunction()
{
    return [editor = juce::Component::SafePointer<OskaGlimmoraEditor> (this)] (const juce::String& said)
    {
        if (editor != nullptr)
            editor->say (said);
    };
}

void OskaGlimmoraEditor::repaintContent (juce::Rectangle<int> area)
{
    const auto clipped = area.getIntersection (content.getLocalBounds());
    if (! clipped.isEmpty())
        content.repaint (clipped);
}
