#include "oska/folders/FileManager.h"

#include "common/EnvScope.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace oska::folders;

namespace
{
// Waits, pumping nothing, until the file has content or a minute has passed.
bool waitForContent (const juce::File& file)
{
    for (int i = 0; i < 6000; ++i)
    {
        if (file.getSize() > 0)
            return true;
        juce::Thread::sleep (10);
    }
    return false;
}
}

// With no session bus the folder goes to xdg-open as one argument, straight from the
// program: a stub xdg-open first on PATH records what it was given, and a folder whose
// name would run commands in a shell runs none.
TEST (FileManager, WithoutABusXdgOpenGetsThePathAsOneArgument)
{
    const auto root = juce::File::createTempFile ("").getParentDirectory().getChildFile ("oska-fm-" + juce::String (juce::Random::getSystemRandom().nextInt64()));
    const auto bin = root.getChildFile ("bin");
    ASSERT_TRUE (bin.createDirectory());
    const auto record = root.getChildFile ("args");
    const auto stub = bin.getChildFile ("xdg-open");
    ASSERT_TRUE (stub.replaceWithText ("#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \""
                                       + record.getFullPathName() + ".part\"\nmv \"" + record.getFullPathName()
                                       + ".part\" \"" + record.getFullPathName() + "\"\n",
                                       false, false, "\n"));
    ASSERT_TRUE (stub.setExecutePermission (true));

    const auto pwned = root.getChildFile ("PWNED");
    const juce::String names[] = {
        "clips$(touch " + pwned.getFullPathName() + ")",
        "a`touch " + pwned.getFullPathName() + "`b",
        "it's \"quoted\"; touch " + pwned.getFullPathName(),
        "-rf",
    };

    const auto path = bin.getFullPathName() + ":" + juce::String (std::getenv ("PATH") != nullptr ? std::getenv ("PATH") : "/usr/bin:/bin");
    EnvScope noBus ("DBUS_SESSION_BUS_ADDRESS", nullptr);
    EnvScope stubFirst ("PATH", path.toRawUTF8());

    for (const auto& name : names)
    {
        const auto folder = root.getChildFile (name);
        ASSERT_TRUE (folder.createDirectory()) << name;
        record.deleteFile();

        juce::String why;
        ASSERT_TRUE (openFolder (folder, why)) << why;
        ASSERT_TRUE (waitForContent (record)) << name;
        EXPECT_EQ (record.loadFileAsString(), "[" + folder.getFullPathName() + "]\n") << name;

        // A file is shown by opening its folder.
        const auto file = folder.getChildFile ("clip $(x).mov");
        ASSERT_TRUE (file.create());
        record.deleteFile();
        ASSERT_TRUE (showInFileManager (file, why)) << why;
        ASSERT_TRUE (waitForContent (record)) << name;
        EXPECT_EQ (record.loadFileAsString(), "[" + folder.getFullPathName() + "]\n") << name;
    }
    EXPECT_FALSE (pwned.exists());

    // Neither a bus nor xdg-open: a reason, at once.
    {
        EnvScope nothing ("PATH", root.getChildFile ("nowhere").getFullPathName().toRawUTF8());
        juce::String why;
        EXPECT_FALSE (openFolder (root, why));
        EXPECT_EQ (why, "NO FILE MANAGER ANSWERS");
    }
    root.deleteRecursively();
}

TEST (FileManager, AddressesEncodeEveryByteButThePlainOnes)
{
    EXPECT_EQ (fileUri (juce::File (juce::String::fromUTF8 ("/home/a b/Ça$(x)`'.mov"))), "file:///home/a%20b/%C3%87a%24%28x%29%60%27.mov");
    EXPECT_EQ (fileUri (juce::File ("/tmp/plain-name_1.~")), "file:///tmp/plain-name_1.~");
}
