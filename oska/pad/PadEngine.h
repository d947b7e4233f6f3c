#pragma once

#include "oska/pad/Template.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace oska::pad
{
// The pad engine: four pad parameters (prefix + "X", "Y", "Z", "W") move chosen
// parameters of the product, one per axis (AXES) or blended towards four corners
// (CORNERS). Every pad setting lives as a property of the "PAD" child of the
// parameter state's tree, so it is saved, restored and undone with the parameters.
//
// A touch is the unit of change: from the first movement until the movement stops
// the targets' change gestures stay open, and the targets' values from before the
// touch are the base of the corner blend and of the panel's spring-back.
//
// Threads: the parameter listener only raises atomic flags, whatever thread sets a
// pad parameter; the tempo feed is written by the audio thread; everything else,
// the 16 ms timer included, runs on the message thread.
class Engine : public juce::Timer,
               public juce::AudioProcessorValueTreeState::Listener,
               public juce::ValueTree::Listener
{
public:
    // What the product hands the pad engine.
    struct Setup
    {
        std::vector<juce::AudioProcessorParameter*> params;   // what the pad may move, in menu order
        std::function<juce::String (int)> groupOf;             // target index -> section ("" none)
        std::vector<Template> factory;                         // the first is the starting setup
        juce::File userFile;                                   // the user template file
        bool allowRandom = false;
        juce::String prefix;                                   // ID prefix of the pad parameters
    };

    // A target's index into setup.params and its value from before the touch.
    using Touched = std::pair<int, float>;
    using Point = std::array<float, 2>;

    static constexpr int kTimerMs = 16;
    static constexpr int kIdleMs = 400;   // a touch without movement for longer ends

    // Looks up the four pad parameters and listens to them, applies the first factory
    // template when the pad has no targets yet, listens to the state's tree and starts
    // the 16 ms timer.
    Engine (juce::AudioProcessorValueTreeState& state, Setup setup);
    ~Engine() override;

    const Setup& getSetup() const noexcept { return setup; }

    // The pad parameter of axis 0..3 (X, Y, Z, W); null when missing or out of range.
    juce::AudioProcessorParameter* getAxis (int axis) const noexcept;
    // The current value of axis 0..3 within 0..1: 0 for a missing axis, the axis's
    // default for a value that is no number.
    float axisValue (int axis) const;

    //==============================================================================
    // The "PAD" settings (absent properties read as their defaults).
    bool isOn() const;
    bool isCorners() const;
    bool isHold() const;
    bool isDriveOn() const;
    int driveRate() const;
    int driveShape() const;
    float driveSize() const;
    juce::String templateName() const;

    // Target indexes into setup.params (-1 none) of slot i (0..3).
    int axisTarget (int slot) const;
    int cornerTarget (int slot) const;
    bool cornerDown (int slot) const;
    int target (int slot) const;               // corner target in CORNERS mode, else axis target

    // The position in setup.params of the first parameter with this ID; -1 for none.
    int targetIndexOf (const juce::String& id) const;

    // The parameter ID of target index i, and its name as the panel shows it (upper
    // case, at most 40 characters); empty and "-" outside setup.params.
    juce::String targetId (int index) const;
    juce::String targetName (int index) const;

    // The text of a normalised value of target index i (empty outside setup.params):
    // the parameter's own text with its unit, the unit left off where the text already
    // ends with it in any letter case.
    juce::String valueText (int index, float value) const;

    // Writes one "PAD" property through the undo manager and raises the change count.
    void set (const juce::String& property, const juce::var& value);
    void setDrive (bool on);
    void setHold (bool on);

    // The "PAD" child, created (without undo) when missing; invalid with no state tree.
    juce::ValueTree padTree() const;

    //==============================================================================
    // Templates.

    // Writes a template into the "PAD" child (all twelve slot properties and its
    // name); undoable joins the undo manager's current step.
    void applyTemplate (const Template& t, bool undoable);
    // Applies the first factory template when "PAD" holds neither "t0" nor "c0".
    void ensureSetup();

    // The user's templates, read afresh from setup.userFile; empty when the file is
    // missing, unreadable or not XML.
    std::vector<Template> userTemplates() const;
    // Writes the whole user file; false when it could not be written (the old file
    // then stays as it was).
    bool writeUserTemplates (const std::vector<Template>& templates) const;

    // Saves the pad's current setup as the user template `name` (trimmed, upper case),
    // replacing every one of that name and ending last, and names the pad after it.
    // A user file that can't be read is first kept aside beside itself, so saving
    // never costs the templates it may still hold. False with a status-line reason
    // when nothing could be written, false with no reason for a blank name (a dialog
    // left empty says nothing); "template" is then kept.
    bool saveUserTemplate (const juce::String& name, juce::String& whyNot);
    // Deletes every user template called `name`. False with a status-line reason when
    // the file can't be read or written; the file is then left as it was.
    bool deleteUserTemplate (const juce::String& name, juce::String& whyNot);

    //==============================================================================
    // Touches and axes.

    // Opens a touch on the current targets (their gestures begin); nothing when open.
    void beginTouch();
    // Ends an open touch: ends the gestures it began.
    void endTouch();
    // The panel's pointer lets go of the dot (it has ended its own axis gestures).
    // With DRIVE on the drive carries on from there and the targets keep their
    // values. Otherwise, with HOLD off, the targets spring back to their values from
    // before the touch and the dot returns to where the touch began; with HOLD on
    // everything stays where the hand left it.
    void releaseTouch();
    // Moves axis i (0..3) without moving the targets.
    void setAxis (int axis, float value);

    // Whether the engine moved this parameter (a target, or an axis DRIVE moves) since the
    // last ask, and forgets it: what the pad moved can so be told from the user's own
    // edits. Message thread.
    bool takeMoved (const juce::AudioProcessorParameter& p);

    bool isTouching() const noexcept { return touching; }
    const std::vector<Touched>& getTouched() const noexcept { return touched; }
    Point getTouchStart() const noexcept { return touchStart; }
    // The axis values as the engine last took them (0 for a missing axis).
    float getLast (int axis) const noexcept;
    // Raised by every change the panel should show.
    int getChangeCount() const noexcept { return changeCount; }

    // The panel's pointer is down on the pad: no idle end, no DRIVE step.
    void setDragging (bool isDown) noexcept { dragging = isDown; }
    bool isDragging() const noexcept { return dragging; }

    // A move of an axis waits for the next step; a replaced state tree asks for a resync.
    bool isMoveWaiting (int axis) const noexcept;
    bool isResyncWaiting() const noexcept { return resync.load(); }

    //==============================================================================
    // DRIVE.

    Point getDriveCentre() const noexcept { return driveCentre; }
    void setDriveCentre (float x, float y) noexcept;
    // DRIVE carries on from (x, y): the centre moves there and the turn starts over.
    void restartDriveAt (float x, float y) noexcept;
    // DRIFT leaves the glide it is in and starts a new one from the centre (a newly
    // picked shape starts fresh).
    void startNewDriftGlide() noexcept { driftQuarter = kNoQuarter; }
    // The free-running phase in turns.
    double getPhase() const noexcept { return phase; }

    // Audio thread, once per block: the tempo feed for DRIVE (no tempo: 120 BPM).
    void feedTempo (double newBpm, double newBeat, bool newHasPosition) noexcept
    {
        bpm.store (std::isfinite (newBpm) && newBpm > 1.0 ? newBpm : 120.0, std::memory_order_relaxed);
        beat.store (newBeat, std::memory_order_relaxed);
        hasPosition.store (newHasPosition, std::memory_order_relaxed);
    }

    double getTempo() const noexcept { return bpm.load (std::memory_order_relaxed); }
    double getBeat() const noexcept { return beat.load (std::memory_order_relaxed); }
    bool getHasPosition() const noexcept { return hasPosition.load (std::memory_order_relaxed); }

    //==============================================================================
    // What the motion reads of the world, replaceable so it can run without a clock
    // or chance: a millisecond counter that never goes back, and a seed for DRIFT.
    void setClock (std::function<double()> millisecondCounter);
    void setRandomSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

    // juce::Timer: the 16 ms step.
    void timerCallback() override;

    // juce::ValueTree::Listener
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void valueTreeRedirected (juce::ValueTree& tree) override;

    // juce::AudioProcessorValueTreeState::Listener: any thread; only raises flags.
    void parameterChanged (const juce::String& parameterID, float newValue) override;

private:
    juce::var property (const juce::Identifier& name, const juce::var& fallback) const;
    juce::AudioProcessorParameter* targetParameter (int index) const noexcept;
    void resynchronise();
    void moveTargets (const std::array<bool, 4>& movedAxes);
    void blendCorners();
    void driveStep (double dt);
    // Every parameter the engine moves by itself goes through here.
    void move (juce::AudioProcessorParameter& p, float value);
    Point driftPoint (double p, float size);

    juce::AudioProcessorValueTreeState& state;
    Setup setup;
    std::array<juce::AudioProcessorParameter*, 4> axes {};
    std::array<std::atomic<bool>, 4> moved;
    std::array<float, 4> last {};
    bool touching = false;
    bool dragging = false;
    // One flag per axis, so the engine writing one axis never hides a move of another.
    std::array<std::atomic<bool>, 4> internalSet;
    std::atomic<bool> resync { false };
    Point touchStart { 0.5f, 0.5f };
    std::vector<Touched> touched;
    std::vector<const juce::AudioProcessorParameter*> movedParams;
    double lastTouchMs = 0.0;
    int changeCount = 0;
    // The tempo feed: written by the audio thread, so it must never take a lock.
    static_assert (std::atomic<double>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);
    std::atomic<double> bpm { 120.0 };
    std::atomic<double> beat { 0.0 };
    std::atomic<bool> hasPosition { false };
    Point driveCentre { 0.5f, 0.5f };
    double phase = 0.0;
    double lastTickMs = 0.0;
    // The quarter turn DRIFT glides in; none before the first glide (also for a
    // song position before 0, whose quarters are negative).
    static constexpr juce::int64 kNoQuarter = std::numeric_limits<juce::int64>::min();
    juce::int64 driftQuarter = kNoQuarter;
    Point driftFrom {};
    Point driftTo {};
    juce::Random random;
    std::function<double()> clock;

    // The four pad parameter IDs, made once so the listener never builds a string.
    std::array<juce::String, 4> axisIds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Engine)
};
}
