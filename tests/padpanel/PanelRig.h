#pragma once

#include "common/MouseRig.h"
#include "pad/PadFixture.h"

#include "oska/padpanel/PadPanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace padpaneltest
{
// Each parameter's gesture starts and ends as a host hears them, by parameter index,
// and every value that reached a parameter outside 0..1 or as no number.
struct GestureLog : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float v) override
    {
        if (! std::isfinite (v) || v < 0.0f || v > 1.0f)
            ++outOfRange;
    }
    void parameterGestureChanged (int index, bool starting) override
    {
        auto& c = counts[index];
        starting ? ++c.first : ++c.second;
    }

    int begun (int index) const { auto f = counts.find (index); return f == counts.end() ? 0 : f->second.first; }
    int ended (int index) const { auto f = counts.find (index); return f == counts.end() ? 0 : f->second.second; }

    // Every gesture that began has ended.
    ::testing::AssertionResult balanced() const
    {
        for (const auto& [index, c] : counts)
            if (c.first != c.second)
                return ::testing::AssertionFailure() << "parameter " << index << ": " << c.first << " begun, "
                                                     << c.second << " ended";
        return ::testing::AssertionSuccess();
    }

    std::map<int, std::pair<int, int>> counts;
    int outOfRange = 0;
};

inline oska::pad::Engine::Setup tweaked (padtest::PadProcessor& processor,
                                        const std::function<void (oska::pad::Engine::Setup&)>& tweak)
{
    auto setup = padtest::makeSetup (processor);
    if (tweak)
        tweak (setup);
    return setup;
}

// A panel over an engine that the test steps by hand (the engine of the pad tests:
// THE FLESH on four knobs, all at 0.2, unless the tweak changes its setup), laid out
// at the editor's 700 x 300, with its status texts and MIDI learn calls kept.
struct PanelRig
{
    explicit PanelRig (int width = 700, int height = 300,
                       const std::function<void (oska::pad::Engine::Setup&)>& tweak = {})
        : engine (processor.parameters, tweaked (processor, tweak))
    {
        engine.stopTimer();
        engine.setClock ([this] { return nowMs; });
        engine.setRandomSeed (7);
        if (! tweak)
            engine.getSetup().userFile.deleteFile();   // every test starts with no user file
        removesUserFile = ! tweak;

        for (auto* p : processor.getParameters())
            p->addListener (&log);

        panel = std::make_unique<oska::pad::Panel> (
            engine, oska::pad::Style(),
            [this] (std::vector<int> axes, const juce::String& title, juce::Component* anchor)
            {
                learned.push_back ({ std::move (axes), title, anchor });
            },
            [this] (const juce::String& text) { said.add (text); });
        panel->setSize (width, height);
        panel->setRandomSeed (11);
    }

    ~PanelRig()
    {
        panel = nullptr;
        for (auto* p : processor.getParameters())
            p->removeListener (&log);
        if (removesUserFile)
            engine.getSetup().userFile.deleteFile();
    }

    // The parameter index a host knows a parameter by.
    int indexOf (const juce::String& id) { return processor.param (id)->getParameterIndex(); }
    float value (const juce::String& id) { return processor.value (id); }

    // A synthesised pointer event on the panel at (x, y).
    juce::MouseEvent event (float x, float y, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        return mouserig::eventOn (*panel, { x, y }, mods);
    }

    void press (float x, float y, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        panel->mouseDown (event (x, y, mods));
    }
    void drag (float x, float y, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        panel->mouseDrag (event (x, y, mods));
    }
    void release (float x, float y) { panel->mouseUp (event (x, y, {})); }

    // The engine's 16 ms step, as its timer would run it.
    void step (int times = 1, double ms = 16.0)
    {
        for (int i = 0; i < times; ++i)
        {
            nowMs += ms;
            engine.timerCallback();
        }
    }

    struct Learn
    {
        std::vector<int> axes;
        juce::String title;
        juce::Component* anchor;
    };

    bool removesUserFile = true;
    double nowMs = 1000.0;
    padtest::PadProcessor processor;
    oska::pad::Engine engine;
    GestureLog log;
    std::unique_ptr<oska::pad::Panel> panel;
    juce::StringArray said;
    std::vector<Learn> learned;
};

// The items of a menu, each submenu's items after its own line, indented.
inline juce::StringArray menuLines (const juce::PopupMenu& menu, const juce::String& indent = {})
{
    juce::StringArray lines;
    for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
    {
        const auto& item = items.getItem();
        juce::String line = indent;
        if (item.isSectionHeader)
            line << "# " << item.text;
        else if (item.isSeparator)
            line << "---";
        else if (item.subMenu != nullptr)
            line << "> " << item.text;
        else
            line << item.itemID << " " << item.text << (item.isTicked ? " *" : "") << (item.isEnabled ? "" : " (off)");
        lines.add (line);
        if (item.subMenu != nullptr)
            lines.addArray (menuLines (*item.subMenu, indent + "  "));
    }
    return lines;
}
}
