#pragma once

#include "glimmora/editor/OskaGlimmoraEditor.h"

#include "common/MessagePump.h"
#include "engine/ProcessorRig.h"
#include "oska/folders/UserFolders.h"

#include <gtest/gtest.h>

#include <memory>

// An editor over a real processor, made as the application or a host makes it, with
// its own settings file fresh unless the test wrote one first.
struct EditorRig
{
    explicit EditorRig (bool standalone = true, bool freshSettings = true)
    {
        if (freshSettings)
            settingsFile().deleteFile();
        processor = makeProcessor (standalone);
        editor = std::make_unique<OskaGlimmoraEditor> (*processor, oska::glimmora::LaunchOptions {});
    }
    ~EditorRig()
    {
        if (editor != nullptr && editor->isOnDesktop())
            editor->removeFromDesktop();
        editor = nullptr;
        settle();
    }

    // Puts the editor in a window of its own on the screen, as the application shows it.
    void show()
    {
        editor->addToDesktop (0);
        editor->setVisible (true);
    }

    static juce::File settingsFile()
    {
        return oska::folders::applicationSupport().getChildFile ("Ombrel Works").getChildFile ("OSKA GLIMMORA.settings");
    }

    // Lets the message thread run what the editor posted.
    static void settle (int ms = 50) { oska::testing::pumpUntil ([] { return false; }, ms); }

    static bool hasDisplay() { return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty(); }

    std::unique_ptr<OskaGlimmoraProcessor> processor;
    std::unique_ptr<OskaGlimmoraEditor> editor;
};

#define SKIP_WITHOUT_DISPLAY() \
    if (! EditorRig::hasDisplay()) \
        GTEST_SKIP() << "no display"
