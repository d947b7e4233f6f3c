#include <gtest/gtest.h>
#include "oska/folders/UserFolders.h"

// The tests run with HOME pointed at a folder of their own: every user folder lies under it.
TEST (UserFolders, AllLieUnderTheHomeFolder)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    for (const auto& folder : { oska::folders::music(), oska::folders::movies(), oska::folders::pictures(),
                                oska::folders::library(), oska::folders::applicationSupport() })
        EXPECT_TRUE (folder.isAChildOf (home)) << folder.getFullPathName();
    EXPECT_EQ (oska::folders::library(), home.getChildFile (".config"));
}
