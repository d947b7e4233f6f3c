#pragma once

namespace oska::testing
{
// Makes every assertion the framework logs (builds with JUCE_LOG_ASSERTIONS) a failure
// of the test that runs, on whichever thread it is met, with the call stack that met it.
// Other log lines are written to the standard error as before.
void failOnAssertions();

// From here on an assertion fails the whole run rather than a test.
void testsAreOver();

// While one lives, the framework's assertions in one of its files (e.g.
// "juce_NormalisableRange.h") are counted rather than failed: for a test that plays a host
// handing the framework what it asserts on by design, to show what our code makes of it.
// Every other assertion still fails the test.
class AssertionsExpectedIn
{
public:
    explicit AssertionsExpectedIn (const char* fileName);
    ~AssertionsExpectedIn();

    int count() const;

    AssertionsExpectedIn (const AssertionsExpectedIn&) = delete;
    AssertionsExpectedIn& operator= (const AssertionsExpectedIn&) = delete;
};

// The run's exit status, for main to return: the tests' own, or 1 when an assertion was
// met after them. From here on an assertion (the framework's leak detectors report while
// the static objects go, after main) ends the process with status 1.
int exitStatus (int testsResult);
}
