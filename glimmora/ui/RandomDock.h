#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace oska::glimmora::ui
{
// The RANDOM dock and the RESET dock: tick the parts of the instrument that may change
// (or go back to their start), choose how much, then ROLL (or RESET). The dock only
// collects the choice; what a roll or a reset does is its owner's callback. It keeps
// its choice between openings as a short state text: the amount, "|", the ticked ids
// in chip order separated by single spaces ("60|CUT STEPS").
class RandomDock : public juce::Component
{
public:
    // One tickable part: its id (also the chip's text) and its tooltip.
    struct Chip
    {
        juce::String id;
        juce::String tip;
    };

    // A key that ticks exactly these ids.
    struct Quick
    {
        juce::String label;
        juce::StringArray ids;
    };

    // The texts of one dock; the defaults are the RANDOM dock's.
    struct Words
    {
        juce::String title { "RANDOM" };
        juce::String action { "ROLL" };
        juce::String close { "CLOSE" };
        juce::String actionTip { "ROLL (RETURN): roll again. Every roll is one undo step" };
        juce::String closeTip { "Close RANDOM (ESC; the RANDOM key opens it again)" };
        juce::String hint { "TICK WHAT CHANGES, THEN ROLL" };
        bool showAmount = true;
    };

    class ChipButton : public juce::TextButton
    {
    public:
        explicit ChipButton (const juce::String& chipId) : juce::TextButton (chipId), id (chipId) {}
        juce::String id;
    };

    RandomDock (std::vector<Chip> chips, std::vector<Quick> quicks, const juce::StringArray& ticked, Words words);
    ~RandomDock() override;

    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    // The ticked ids in chip order and the amount / 100; set by the owner.
    std::function<void (const juce::StringArray&, float)> onRoll;
    std::function<void()> onClose;
    std::function<void()> onOriginal;

    // Calls onRoll with what is ticked; nothing when nothing is.
    void roll();
    // Ticks exactly the chips whose ids are among these (case counts).
    void pick (const juce::StringArray& ids);
    // visible: there is an ORIGINAL to go back to; back: the ORIGINAL plays now.
    void setOriginal (bool visible, bool back);

    juce::String getState() const;
    // Restores amount and ticks; a text without "|" changes nothing.
    void setState (const juce::String& text);

    // What the amount reads: "SUBTLE" below 25, "MILD" below 50, "BOLD" below 80, else
    // "WILD", two spaces, the amount and "%".
    static juce::String amountText (int amount);
    // Where the hint or status line is drawn.
    juce::Rectangle<int> lineArea() const;

    std::vector<std::unique_ptr<ChipButton>> chips;
    std::vector<std::pair<std::unique_ptr<juce::TextButton>, juce::StringArray>> quicks;
    juce::TextButton rollKey { "ROLL" }, closeKey { "CLOSE" }, originalKey { "ORIGINAL" };
    juce::Slider amount;
    // What the owner writes after an action; shown instead of the hint while not empty.
    juce::String status;
    Words words;
    bool wide = true;
    int originalState = -1;

private:
    juce::StringArray ticked() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RandomDock)
};
}
