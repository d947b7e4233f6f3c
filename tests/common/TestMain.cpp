#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <unistd.h>

// Every test run gets a home folder of its own, so that nothing a test writes
// (maps, descriptions, films) touches the user's files.
int main (int argc, char** argv)
{
    std::string home = "/tmp/oska-test-home-XXXXXX";
    if (mkdtemp (home.data()) != nullptr)
        setenv ("HOME", home.c_str(), 1);

    // Letter case follows Unicode, as in the application (Ñ, Á and Ø upper-case too).
    std::setlocale (LC_CTYPE, "C.UTF-8");

    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    const int result = RUN_ALL_TESTS();
    juce::File (home).deleteRecursively();
    return result;
}
