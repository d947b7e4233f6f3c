#include "common/AssertionsFail.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <unistd.h>

// Every test run gets a home folder of its own, so that nothing a test writes
// (maps, descriptions, films) touches the user's files. An assertion of the framework
// fails the test that meets it, and one met after the tests (a leak the framework's
// detectors find at the exit) fails the run.
int main (int argc, char** argv)
{
    std::string home = "/tmp/oska-test-home-XXXXXX";
    if (mkdtemp (home.data()) != nullptr)
        setenv ("HOME", home.c_str(), 1);

    // Letter case follows Unicode, as in the application (Ñ, Á and Ø upper-case too).
    std::setlocale (LC_CTYPE, "C.UTF-8");

    ::testing::InitGoogleTest (&argc, argv);
    oska::testing::failOnAssertions();
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
        oska::testing::testsAreOver();
    }
    juce::File (home).deleteRecursively();
    return oska::testing::exitStatus (result);
}
