#include "oska/folders/FileManager.h"

#include "common/XdgOpenStub.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace oska::folders;

// With no session bus the folder goes to xdg-open as one argument, straight from the
// program: a stub xdg-open first on PATH records what it was given, and a folder whose
// name would run commands in a shell runs none.
TEST (FileManager, WithoutABusXdgOpenGetsThePathAsOneArgument)
{
    XdgOpenStub xdgOpen;
    const auto& root = xdgOpen.root;
    const auto& record = xdgOpen.record;

    const auto pwned = root.getChildFile ("PWNED");
    const juce::String names[] = {
        "clips$(touch " + pwned.getFullPathName() + ")",
        "a`touch " + pwned.getFullPathName() + "`b",
        "it's \"quoted\"; touch " + pwned.getFullPathName(),
        "-rf",
    };

    for (const auto& name : names)
    {
        const auto folder = root.getChildFile (name);
        ASSERT_TRUE (folder.createDirectory()) << name;
        record.deleteFile();

        juce::String why;
        ASSERT_TRUE (openFolder (folder, why)) << why;
        EXPECT_EQ (xdgOpen.waitForArguments(), "[" + folder.getFullPathName() + "]\n") << name;

        // A file is shown by opening its folder.
        const auto file = folder.getChildFile ("clip $(x).mov");
        ASSERT_TRUE (file.create());
        record.deleteFile();
        ASSERT_TRUE (showInFileManager (file, why)) << why;
        EXPECT_EQ (xdgOpen.waitForArguments(), "[" + folder.getFullPathName() + "]\n") << name;
    }
    EXPECT_FALSE (pwned.exists());

    // Neither a bus nor xdg-open: a reason, at once.
    {
        EnvScope nothing ("PATH", root.getChildFile ("nowhere").getFullPathName().toRawUTF8());
        juce::String why;
        EXPECT_FALSE (openFolder (root, why));
        EXPECT_EQ (why, "NO FILE MANAGER ANSWERS");
    }
}

TEST (FileManager, AddressesEncodeEveryByteButThePlainOnes)
{
    EXPECT_EQ (fileUri (juce::File (juce::String::fromUTF8 ("/home/a b/Ça$(x)`'.mov"))), "file:///home/a%20b/%C3%87a%24%28x%29%60%27.mov");
    EXPECT_EQ (fileUri (juce::File ("/tmp/plain-name_1.~")), "file:///tmp/plain-name_1.~");
}
