#pragma once

#include "glimmora/door/EditorDoor.h"

#include <functional>

// Listens to a door while it lives: what it says, how often the pool changed and how
// often a restored state replaced everything.
struct DoorEar : oska::glimmora::DoorListener
{
    explicit DoorEar (oska::glimmora::EditorDoor& d) : door (d) { door.addListener (this); }
    ~DoorEar() override { door.removeListener (this); }

    void doorSays (const juce::String& text) override
    {
        said.add (text);
        if (onSay)
            onSay (text);
    }
    void poolChanged() override { ++poolChanges; }
    void stateReplaced() override { ++restores; }

    oska::glimmora::EditorDoor& door;
    juce::StringArray said;
    std::function<void (const juce::String&)> onSay;
    int poolChanges = 0;
    int restores = 0;

    DoorEar (const DoorEar&) = delete;
    DoorEar& operator= (const DoorEar&) = delete;
};
