#pragma once

#include "oska/pad/Template.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <utility>
#include <vector>

namespace oska::pad
{
// The pad engine: four pad parameters (prefix + "X", "Y", "Z", "W") move chosen
// parameters of the product, one per axis (AXES) or blended towards four corners
// (CORNERS). Every pad setting lives as a property of the "PAD" child of the
// parameter state's tree, so it is saved, restored and undone with the parameters.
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

    static constexpr int kTimerMs = 16;

    // Looks up the four pad parameters and listens to them, applies the first factory
    // template when the pad has no targets yet, listens to the state's tree and starts
    // the 16 ms timer.
    Engine (juce::AudioProcessorValueTreeState& state, Setup setup);
    ~Engine() override;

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

    // Writes one "PAD" property through the undo manager and raises the change count.
    void set (const juce::String& property, const juce::var& value);
    void setDrive (bool on);
    void setHold (bool on);

    // Writes a template into the "PAD" child (all twelve slot properties and its
    // name); undoable joins the undo manager's current step.
    void applyTemplate (const Template& t, bool undoable);
    // Applies the first factory template when "PAD" holds neither "t0" nor "c0".
    void ensureSetup();

    // Ends an open touch: ends the gestures it began.
    void endTouch();
    // Moves axis i (0..3) without moving the targets.
    void setAxis (int axis, float value);

    // The "PAD" child, created (without undo) when missing; invalid with no state tree.
    juce::ValueTree padTree() const;

    // Audio thread, once per block: the tempo feed for DRIVE.
    void feedTempo (double newBpm, double newBeat, bool newHasPosition) noexcept
    {
        bpm.store (newBpm > 1.0 ? newBpm : 120.0, std::memory_order_relaxed);
        beat.store (newBeat, std::memory_order_relaxed);
        hasPosition.store (newHasPosition, std::memory_order_relaxed);
    }

    // juce::Timer: the 16 ms step.
    void timerCallback() override;

    // juce::ValueTree::Listener
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void valueTreeRedirected (juce::ValueTree& tree) override;

    // juce::AudioProcessorValueTreeState::Listener: any thread; only raises flags.
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    juce::AudioProcessorValueTreeState& state;
    Setup setup;
    std::array<juce::AudioProcessorParameter*, 4> axes {};
    std::array<std::atomic<bool>, 4> moved;
    std::array<float, 4> last {};
    bool touching = false;
    bool dragging = false;
    std::atomic<bool> internalSet { false };
    std::atomic<bool> resync { false };
    std::array<float, 2> touchStart { 0.5f, 0.5f };
    std::vector<std::pair<int, float>> touched;
    int lastTouchMs = 0;
    int changeCount = 0;
    // The tempo feed: written by the audio thread, so it must never take a lock.
    static_assert (std::atomic<double>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);
    std::atomic<double> bpm { 120.0 };
    std::atomic<double> beat { 0.0 };
    std::atomic<bool> hasPosition { false };
    std::array<float, 2> driveCentre { 0.5f, 0.5f };
    double phase = 0.0;
    double lastTickMs = 0.0;
    int driftQuarter = -1;
    std::array<float, 2> driftFrom {};
    std::array<float, 2> driftTo {};
    juce::Random random;

private:
    juce::var property (const juce::Identifier& name, const juce::var& fallback) const;

    // The four pad parameter IDs, made once so the listener never builds a string.
    std::array<juce::String, 4> axisIds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Engine)
};
}
