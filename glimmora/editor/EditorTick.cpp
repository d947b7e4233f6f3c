// The editor's tick: every 33 ms it follows what the sound and the other threads did, and
// repaints only what changed.

#include "glimmora/editor/OskaGlimmoraEditor.h"

#include "glimmora/catalogue/ParamSpec.h"
#include "glimmora/catalogue/Rows.h"
#include "glimmora/editor/EditorText.h"
#include "glimmora/editor/StatusLine.h"
#include "glimmora/editor/TickRules.h"
#include "glimmora/editor/WindowStep.h"
#include "oska/lettering/DisplayFit.h"
#include "oska/midimap/MidiMap.h"
#include "oska/pad/PadEngine.h"

namespace rows = oska::glimmora::rows;

namespace
{
// DESCIFRE's MOOD that follows the sound.
constexpr int kFollowMood = 9;

bool above (float value) noexcept
{
    // Exactly 0.5 is off, and so is a value that is not a number, since the comparison is then
    // false.
    return value > 0.5f;
}

// A toggle state written only when it differs, so that a key repaints only then.
void light (juce::Button& key, bool on)
{
    // No notification is sent: the key shows a state here, and must not act as if it had been
    // pressed.
    if (key.getToggleState() != on)
        key.setToggleState (on, juce::dontSendNotification);
}

const juce::Identifier& heardId()
{
    static const juce::Identifier id ("heard");
    return id;
}

// The "heard" mark a control carries now; none while it carries none.
template <typename Mark>
std::optional<Mark> shownMark (const juce::Component& control)
{
    // A missing property and a stored false or 0 are different answers, which is why this returns
    // an optional.
    if (const auto* shown = control.getProperties().getVarPointer (heardId()))
        return (Mark) *shown;
    return std::nullopt;
}

// Writes a control's mark, or takes it away, as the tick decided; the control repaints.
template <typename Mark>
void writeMark (juce::Component& control, const oska::glimmora::MarkChange<Mark>& change)
{
    // There are three cases: no write leaves the control alone, a write with a mark stores it, and
    // a write without one removes the property.
    if (! change.write)
        return;
    if (change.mark.has_value())
        control.getProperties().set (heardId(), *change.mark);
    else
        control.getProperties().remove (heardId());
    control.repaint();
}
}

void OskaGlimmoraEditor::timerCallback()
{
    // The time goes in as an argument, so tick() can also be run with a time of the caller's
    // choosing.
    tick (juce::Time::getMillisecondCounter());
}

void OskaGlimmoraEditor::tick (juce::uint32 now)
{
    // Filled once, first of all: the steps below read the playing state, the frame and the learn
    // target from this one readout.
    processor.readout (reading);
    // A text said during this tick is stamped later than now: it can't expire in it.
    const auto saidBefore = sayTime;

    showHeardChoice (paletteBox, rows::colorPalette);
    showHeardChoice (colorMoodBox, rows::colorMood);

    if (processor.isStandalone())
        windowStep();
    // While the self checks answer true they own the tick, and nothing below runs.
    if (runSelfChecks())
        return;

    followKeys();
    if (helpOpen)
        helpPanel.show (oska::glimmora::helpTextUnder (juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse(),
                                                       *this, &helpPanel));
    followFrame (now);
    updateWhy();
    markHeard (reading.heardFresh);

    // Each tick adds one value per scope, so the tick's interval is the scope's time step.
    for (size_t k = 0; k < lfoScopes.size(); ++k)
        lfoScopes[k].push (reading.lfo[k]);

    // The three keys work as one choice: at most one is lit, and none for a value outside 0..2.
    const int source = (int) processor.getRawValue (rows::genSource);
    light (yoursKey, source == 0);
    light (generatorKey, source == 1);
    light (bothKey, source == 2);

    for (size_t k = 0; k < fxType.size(); ++k)
    {
        const float type = processor.getRawValue (rows::fxType + (int) k);
        // Converting a value that is not finite to int is undefined, so it counts as type 0. The
        // last type is remembered per slot, and the tooltip is built again only when that number
        // changes.
        const int t = std::isfinite (type) ? (int) type : 0;
        if (t != efxTipTypes[k])
        {
            efxTipTypes[k] = t;
            fxType[k].setTooltip (oska::glimmora::efxTypeTip ((int) k, type));
        }
    }

    followSwitches();

    // If sayTime moved during this tick, the new text is later than now, and an age taken as an
    // unsigned difference would wrap: 1000 minus 1003 gives 4294967293. The comparison skips the
    // expiry until the next tick.
    if (sayTime == saidBefore && oska::glimmora::statusExpires (sayText, sayTime, now, reading.learnTarget >= 0))
    {
        sayText = {};
        repaintContent (oska::glimmora::editortext::kStatusStrip);
    }
}

void OskaGlimmoraEditor::showHeardChoice (juce::ComboBox& box, int row)
{
    const int id = oska::glimmora::heardChoiceId (processor.heard (row));
    // No notification is sent, so following the sound isn't taken for the user's choice.
    if (box.getSelectedId() != id)
        box.setSelectedId (id, juce::dontSendNotification);
}

void OskaGlimmoraEditor::windowStep()
{
    oska::fit::freeShape (*this);

    // Once the window is on the desktop it takes the system's title bar, which draws and
    // places its own buttons, and stays inside the free part of its display.
    auto* window = dynamic_cast<juce::DocumentWindow*> (getTopLevelComponent());
    // The native title bar test makes the rest a one-time step, since it is switched on below.
    // Until the window is on the desktop, each tick tries again.
    if (window == nullptr || window == static_cast<juce::Component*> (this) || window->isUsingNativeTitleBar()
        || ! window->isOnDesktop())
        return;

    auto* inside = window->getContentComponent();
    // Measured before the title bar changes, because that switch rebuilds the window and can move
    // its content.
    const auto before = inside != nullptr ? inside->getScreenBounds() : window->getScreenBounds();
    // The buttons are set first, so that the window rebuilt for the system's title bar is created
    // with them.
    window->setTitleBarButtonsRequired (juce::DocumentWindow::allButtons, false);
    window->setUsingNativeTitleBar (true);
    window->setResizable (true, false);
    window->setBounds (oska::fit::onSystemTitleBar (before, oska::fit::freeArea (window)));
}

void OskaGlimmoraEditor::followKeys()
{
    auto* pad = processor.getPadEngine();
    // With its panel closed, the key stays lit only for a pad that is on and is also driving or
    // holding; being on alone isn't enough.
    light (padKey, padPanel != nullptr || (pad != nullptr && pad->isOn() && (pad->isDriveOn() || pad->isHold())));

    if (presetsKey.getButtonText() != reading.held.name)
        presetsKey.setButtonText (reading.held.name);

    followOriginal();

    // MIDI's RANDOM rolls the dock, opening it first when it is closed.
    if (processor.takeRollRequest())
    {
        // Opening the dock restores the choice it was closed with, so the roll uses that choice.
        // It also closes the other side panels.
        if (randomDock == nullptr)
            toggleRandomDock();
        if (randomDock != nullptr)
            randomDock->roll();
    }

    light (midiKey, reading.learnTarget >= 0);

    // The projector's display may be gone, or another may have come to take its place.
    if (projector != nullptr && displayCount() != projectorDisplayCount)
    {
        toggleProjector();
        // This can be said in the middle of a tick, which is the case tick() guards against before
        // it lets a text expire.
        say ("PROJECT  |  A SCREEN CAME OR WENT  |  PRESS PROJECT AGAIN");
    }
    light (projectKey, projector != nullptr);
    light (startKey, reading.playing);

    // The film's running time beside REC repaints while it runs, and once more after.
    if (reading.recording || recKey.getToggleState())
    {
        // The key's own state remembers the last tick. On the first tick after a film ends it is
        // still lit, so this block runs, puts it out and repaints the time; the next tick skips
        // it.
        light (recKey, reading.recording);
        repaintContent ({ recKey.getRight(), 14, 70, 30 });
    }
}

void OskaGlimmoraEditor::followFrame (juce::uint32 now)
{
    // Must be read before the frame is replaced, or the change of QUIETO below would never be
    // seen.
    const bool wasQuiet = frame.quiet;
    frame = reading.frame;

    stepGrid.showFrame (frame.step, frame.playing, reading.lockEditStep);
    listenGrid.setBar (frame.bar);
    poolStrip.setShown (frame.clip);

    vaivenStrip.repaint();
    if (padOn() != padLaidOut)
    {
        layoutContent();
        repaintContent (vaivenArea);
    }

    if (frame.quiet != wasQuiet)
    {
        repaintContent ({ 20, 10, 360, 36 });
        repaintContent (quietoKey.getBounds().expanded (6));
    }

    repaintContent (earsArea.withHeight (52));
    repaintContent (colorArea);

    const float react = processor.getRawValue (rows::react);
    // The meter steps before the lights because the level it leaves in meterLevel is one of their
    // inputs.
    oska::glimmora::stepMeter (oska::glimmora::meterInput (frame, react), now, meterLevel, meterPeak, meterPeakTime);
    // The margin is 2 units at each side and 14 above and below: a meter from y 100 with height 50
    // repaints 86 to 164.
    repaintContent ({ meterArea.getX() - 2, meterArea.getY() - 14, meterArea.getWidth() + 4, meterArea.getHeight() + 28 });

    oska::glimmora::LightRows lit;
    lit.react = react;
    lit.distort = processor.getRawValue (rows::distort);
    lit.beam = processor.getRawValue (rows::beam);
    lit.afterglow = processor.getRawValue (rows::afterglow);
    lit.paper = processor.getRawValue (rows::paperOn);
    lit.listen = processor.getRawValue (rows::listenOn);
    lit.source = processor.getRawValue (rows::genSource);
    lit.efx = processor.getRawValue (rows::efxOn);
    for (size_t k = 0; k < 4; ++k)
    {
        lit.efxType[k] = processor.getRawValue (rows::fxType + (int) k);
        lit.efxFollow[k] = processor.getRawValue (rows::fxFollow + (int) k);
    }
    // The previous cuts and bar go in before they are overwritten below. Stored first, they would
    // equal the frame's, and a new cut or bar could not be told from an old one.
    const auto inputs = oska::glimmora::lightInputs (frame, meterLevel, lit, lastCuts, lastBar, processor.poolSize());
    lastCuts = frame.cuts;
    lastBar = frame.bar;

    // The order must match moduleLights and inputs, since one index serves all three. A light
    // without an entry here would leave a null pointer for the loop below to follow.
    const juce::Rectangle<int>* panels[oska::glimmora::kLights] = {
        &pictureArea, &cutArea, &distortArea, &beamArea, &afterglowArea, &paperArea, &colorArea,
        &earsArea, &listenArea, &vaivenArea, &lfoArea, &generatorArea, &efxArea
    };
    // stepLight() runs for each light on each tick, but only one that reports a change has its
    // bands repainted.
    for (size_t i = 0; i < moduleLights.size(); ++i)
        if (oska::glimmora::stepLight (moduleLights[i], inputs[i]))
            for (const auto& band : oska::glimmora::lightBands (*panels[i]))
                repaintContent (band);

    repaintContent (waveArea.expanded (4));

    // Any other MOOD gives an empty text, so leaving the following one clears the name at the next
    // tick.
    const auto mood = (int) processor.getRawValue (rows::wordsMood) == kFollowMood ? screenView.getFollowedMood()
                                                                                  : juce::String();
    if (mood != heardMood)
    {
        heardMood = mood;
        repaintContent (generatorArea.withHeight (28));
    }

    const float age = screenView.getGrowAge();
    const auto life = (juce::int64) screenView.getGrowLife();
    // growProgress moves only when something is repainted, so slow growth adds up instead of being
    // lost: at 0.001 a tick, the fifth tick passes the threshold. The absolute difference also
    // catches an age that falls back.
    if (std::abs (age - growProgress) > 0.004f || life != growLife)
    {
        growProgress = age;
        growLife = life;
        const auto grow = growBox.getBounds();
        repaintContent ({ grow.getX() - 2, grow.getY() - 18, grow.getWidth() + 4, grow.getHeight() + 36 });
    }
}

void OskaGlimmoraEditor::markHeard (bool fresh)
{
    for (auto& [slider, row] : heardSliders)
    {
        auto* parameter = processor.getRowParameter (row);
        if (parameter == nullptr)
            continue;
        const float heard = processor.heard (row);
        // The mark is compared with getValue(), which is in 0..1, so the heard value is brought to
        // the same scale: 7.5 on a linear 0..10 row becomes 0.75. A value that isn't finite is
        // handed on unconverted for sliderMark() to judge.
        const double heardPlace = std::isfinite (heard) ? parameter->convertTo0to1 (heard) : heard;
        writeMark (*slider, oska::glimmora::sliderMark (shownMark<double> (*slider), fresh, heardPlace, parameter->getValue()));
    }

    for (auto& [key, row] : heardButtons)
        writeMark (*key, oska::glimmora::keyMark (shownMark<bool> (*key), fresh, processor.heard (row),
                                                  processor.getRawValue (row)));

    for (auto& [box, row] : heardCombos)
    {
        const auto shown = oska::glimmora::choiceShown (fresh, processor.heard (row), processor.getRawValue (row));
        juce::Label* label = nullptr;
        // A failed cast sets label back to null, so it ends null when the box has no label among
        // its children, and the box is skipped.
        for (auto* child : box->getChildren())
            if ((label = dynamic_cast<juce::Label*> (child)) != nullptr)
                break;
        if (label == nullptr)
            continue;

        const auto& choices = oska::glimmora::getParamSpec (row).choices;
        // A choice outside the list shows an empty text rather than reading past its end.
        const auto text = shown.choice >= 0 && shown.choice < choices.size() ? choices[shown.choice] : juce::String();
        const auto* markVar = box->getProperties().getVarPointer (heardId());
        const bool marked = markVar != nullptr && (bool) *markVar;
        // Both mark and text must match before the box is left alone: the heard choice can change
        // while the mark stays. Unlike writeMark(), this stores false instead of removing the
        // property, and a missing one reads as false.
        if (marked == shown.heard && label->getText() == text)
            continue;
        box->getProperties().set (heardId(), shown.heard);
        label->setText (text, juce::dontSendNotification);
        box->repaint();
    }
}

void OskaGlimmoraEditor::followSwitches()
{
    const auto on = [this] (int row) { return above (processor.getRawValue (row)); };
    // The last entry joins the three LFO switches, which lie lfoRows apart. Turning the second on
    // while the first is on therefore changes nothing here.
    const std::array<bool, 10> now {
        on (rows::efxOn), on (rows::cutOn), on (rows::distort), on (rows::beam), on (rows::afterglow),
        on (rows::paperOn), on (rows::listenOn), on (rows::vaivenOn), on (rows::quieto),
        on (rows::lfoOn) || on (rows::lfoOn + rows::lfoRows) || on (rows::lfoOn + 2 * rows::lfoRows)
    };
    if (now == switchState)
        return;
    // Stored before the repaints, so one change of a switch costs one full repaint of the page and
    // not one on each tick after it.
    switchState = now;
    content.repaint();
    stepGrid.repaint();
    listenGrid.repaint();
}
