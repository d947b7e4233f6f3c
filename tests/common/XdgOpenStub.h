#pragma once

#include "common/EnvScope.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

// A stand-in for the desktop's file manager: no session bus, and an xdg-open first on
// PATH that writes each argument it was given, in brackets, one a line, into `record`.
// Everything lives in a folder of its own, removed at the end.
struct XdgOpenStub
{
    XdgOpenStub()
    {
        const auto bin = root.getChildFile ("bin");
        EXPECT_TRUE (bin.createDirectory());
        const auto stub = bin.getChildFile ("xdg-open");
        EXPECT_TRUE (stub.replaceWithText ("#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \""
                                           + record.getFullPathName() + ".part\"\nmv \"" + record.getFullPathName()
                                           + ".part\" \"" + record.getFullPathName() + "\"\n",
                                           false, false, "\n"));
        EXPECT_TRUE (stub.setExecutePermission (true));

        const auto* path = std::getenv ("PATH");
        const auto searched = bin.getFullPathName() + ":" + juce::String (path != nullptr ? path : "/usr/bin:/bin");
        stubFirst = std::make_unique<EnvScope> ("PATH", searched.toRawUTF8());
    }

    ~XdgOpenStub()
    {
        stubFirst.reset();
        root.deleteRecursively();
    }

    // Waits, pumping nothing, until the stub has written what it was given or a minute
    // has passed; the arguments, or nothing.
    juce::String waitForArguments() const
    {
        for (int i = 0; i < 6000; ++i)
        {
            if (record.getSize() > 0)
                return record.loadFileAsString();
            juce::Thread::sleep (10);
        }
        return {};
    }

    const juce::File root = juce::File::createTempFile ("").getParentDirectory().getChildFile (
        "oska-fm-" + juce::String (juce::Random::getSystemRandom().nextInt64()));
    const juce::File record = root.getChildFile ("args");

private:
    EnvScope noBus { "DBUS_SESSION_BUS_ADDRESS", nullptr };
    std::unique_ptr<EnvScope> stubFirst;
};
