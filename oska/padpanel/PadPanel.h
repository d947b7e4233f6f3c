#pragma once

#include "oska/pad/PadEngine.h"
#include "oska/padpanel/PadStyle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

namespace oska::pad
{
// The pad engine's docked editor: a surface on which the hand moves the dot (X and Y,
// Z and W with a modifier or the wheel), with a fading trail, the rings of Z and W,
// the targets' names and values, the DRIVE path and the corner lines, beside the keys
// that set the pad up. It only shows and edits the engine: the engine, its timer and
// MIDI keep moving the targets while the panel is closed. The product reaches it only
// through the Style and three callbacks.
//
// Every key writes the engine's settings and then refreshes the keys from them; the
// panel's 33 ms timer refreshes them too whenever the engine's change count moved, so
// changes made elsewhere (MIDI, templates, undo, a preset) show at once. Message
// thread only.
class Panel : public juce::Component,
              private juce::Timer
{
public:
    // Opens MIDI learn for pad axes (0 X, 1 Y, 2 Z, 3 W) under a title, anchored at
    // the component.
    using MidiLearn = std::function<void (std::vector<int> axes, const juce::String& title, juce::Component* anchor)>;
    using Say = std::function<void (const juce::String&)>;

    static constexpr int kTickMs = 33;
    static constexpr int kTrailPoints = 32;

    // Asked to close the panel (CLOSE, Escape); the owner closes it later, never from
    // inside the panel's own handlers. May be empty.
    std::function<void()> onClose;

    Panel (Engine& engine, Style style, MidiLearn onMidiLearn, Say say);
    // A drag still holding the dot ends here: its axis gestures and the touch end and
    // the engine is told the hand has gone, so DRIVE and the idle end go on.
    ~Panel() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    // The 33 ms tick: records the dot into the trail, ages the trail, and refreshes the
    // keys when the engine changed (else repaints only the pad).
    void timerCallback() override;

    // Rewrites every key's text and state from the engine (a text only where it
    // differs), lays the keys out again on a mode change and repaints.
    void refresh();

    //==============================================================================
    // The keys' actions, each followed by a refresh.
    void toggleOn();
    void toggleMode();
    void toggleHold();
    void togglePull (int slot);
    void toggleDrive();
    void resetDot();
    // Four new targets for the current mode from the parameters of more than 16 steps.
    void randomTargets();
    void pickShape (int shape);
    void pickRate (int rate);
    // The size slider moved.
    void sizeChanged();

    //==============================================================================
    // Menus: each built by a function (tests read it) and answered by one (tests call
    // it); shown asynchronously under the key that opened it.

    // A titled list of count choices, the current one ticked; ids are choice + 1.
    static juce::PopupMenu choiceMenu (const juce::String& title, int current, int count,
                                       const std::function<juce::String (int)>& name);
    // Shows choiceMenu under the anchor; pick gets the chosen index, then a refresh.
    void showChoice (juce::Button& anchor, const juce::String& title, int current, int count,
                     std::function<juce::String (int)> name, std::function<void (int)> pick);

    juce::PopupMenu targetMenu (int slot) const;
    void chooseTarget (int slot, int result);
    void showTargetMenu (int slot);

    // The templates menu over the user's templates as read when it opens.
    juce::PopupMenu templatesMenu (const std::vector<Template>& user) const;
    void chooseTemplate (int result, const std::vector<Template>& user);
    void showTemplates();

    // The save dialog, and what its answer does with the typed name.
    void askTemplateName();
    void saveTemplateAs (int result, const juce::String& typed);

    // Wraps a menu or dialog answer so that it runs only while the panel still exists.
    std::function<void (int)> whileOpen (std::function<void (int)> answer);

    //==============================================================================
    // For the owner and the tests.
    juce::Rectangle<int> getPadArea() const noexcept { return padArea; }
    int getDragAxis() const noexcept { return dragAxis; }
    const Style& getStyle() const noexcept { return style; }
    void setRandomSeed (juce::int64 seed) noexcept { rng.setSeed (seed); }

    // The hint over the pad, and how each slot's menu names its gesture.
    static juce::String hintText();
    static juce::String gestureOf (int slot);

    struct TrailPoint
    {
        float x = 0.0f, y = 0.0f, age = 1.0f;
    };
    const std::array<TrailPoint, kTrailPoints>& getTrail() const noexcept { return trail; }

private:
    Engine& engine;
    Style style;
    MidiLearn onMidiLearn;
    Say say;

public:
    // The children, laid out by resized (public so the owner's tests can press and read them).
    std::array<juce::TextButton, 4> targetKeys;
    std::array<juce::TextButton, 4> pullKeys;
    juce::TextButton onKey, modeKey, holdKey, resetKey, templatesKey, randomKey, closeKey, driveKey, shapeKey, rateKey;
    juce::Slider sizeSlider;

private:
    juce::Rectangle<int> padArea;
    juce::Random rng;
    int dragAxis = -1;        // -1 X and Y; 2 or 3: Z or W, vertically
    int dragStartY = 0;
    int seenCounter = -1;
    float dragStartValue = 0.0f;
    bool laidOutCorners = false;
    bool axisGesturesOpen = false;   // this panel began the gestures of the pad's axes
    std::array<TrailPoint, kTrailPoints> trail {};
    int trailHead = 0;
    float lastX = -1.0f, lastY = -1.0f;

    void buildKeys();
    void tellSay (const juce::String& text) const;
    void moveDotTo (juce::Point<float> position);
    void beginAxisGestures();
    void endAxisGestures();
    void setAxisValue (int axis, float value);
    juce::String slotLetter (int slot) const;
    juce::String slotKey (int slot) const;
    juce::Rectangle<float> inner() const;
    juce::Point<float> toPad (float x, float y) const;
    void paintPad (juce::Graphics& g);
    void paintCorners (juce::Graphics& g, juce::Point<float> dot);
    void paintAxes (juce::Graphics& g, juce::Point<float> dot);
    void paintRing (juce::Graphics& g, juce::Point<float> dot, int axis);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Panel)
};
}
