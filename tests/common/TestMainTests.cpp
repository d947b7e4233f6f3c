#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <thread>

// The shared test main turns an assertion of the framework into a failure of the test
// that met it, on the test's thread and on any other.
TEST (TestMain, AnAssertionOfTheFrameworkFailsTheTestThatMetIt)
{
#if ! JUCE_LOG_ASSERTIONS
    GTEST_SKIP() << "this build does not log the framework's assertions";
#else
    EXPECT_NONFATAL_FAILURE (jassertfalse, "JUCE Assertion failure in TestMainTests.cpp");
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS (std::thread ([] { jassertfalse; }).join(), "JUCE Assertion failure");
    // What names the test's own function on the call stack.
    EXPECT_NONFATAL_FAILURE (jassertfalse, "AnAssertionOfTheFrameworkFailsTheTestThatMetIt");
#endif
}
