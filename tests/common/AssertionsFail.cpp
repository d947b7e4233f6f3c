/*
 * Puts one logger in place of the framework's own and sorts what reaches it. An assertion is first
 * held against the file name an expectation has set; otherwise it becomes a test failure with its
 * call stack, or, once the tests are over, a printed error that spoils the exit status. The phase
 * of the run and the counts are atomics, because assertions can come from different threads. The
 * order is failOnAssertions before the tests, testsAreOver after them, exitStatus last.
 */
#include "common/AssertionsFail.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdlib>
#include <cxxabi.h>
#include <execinfo.h>
#include <iostream>
#include <memory>
#include <unistd.h>
#include <vector>

namespace oska::testing
{
namespace
{
std::atomic<bool> over { false };
std::atomic<bool> mainReturned { false };
std::atomic<int> lateAssertions { 0 };
std::atomic<const char*> expectedIn { nullptr };
std::atomic<int> expectedCount { 0 };

// The calling thread's stack below the framework's assertion, one demangled function a
// line (the test executables export their symbols, so our own functions are named too).
std::string callStack()
{
    void* frames[64];
    const int depth = ::backtrace (frames, 64);
    // The strings sit in the same block as the pointer array, so freeing the array once frees them
    // all.
    std::unique_ptr<char*, decltype (&std::free)> symbols (::backtrace_symbols (frames, depth), &std::free);
    if (symbols == nullptr)
        return {};
    std::vector<std::string> lines;
    for (int i = 0; i < depth; ++i)
    {
        std::string line = symbols.get()[i];
        const auto open = line.find ('('), plus = line.find ('+', open);
        // In a symbol such as app(_Z3foov+0x1a) the text between bracket and plus, _Z3foov, is
        // demangled to foo(). A frame without a name, app(+0x1a), or one that won't demangle keeps
        // its raw line.
        if (open != std::string::npos && plus != std::string::npos && plus > open + 1)
        {
            int status = -1;
            const auto mangled = line.substr (open + 1, plus - open - 1);
            std::unique_ptr<char, decltype (&std::free)> name (abi::__cxa_demangle (mangled.c_str(), nullptr, nullptr, &status), &std::free);
            if (status == 0 && name != nullptr)
                line = name.get();
        }
        lines.push_back (line);
    }
    // Starts after the last frame that names logAssertion, which drops the logger's own frames; if
    // none does, the whole stack is kept.
    size_t first = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find ("logAssertion") != std::string::npos)
            first = i + 1;
    std::string text;
    for (size_t i = first; i < lines.size(); ++i)
        text += "    " + lines[i] + "\n";
    return text;
}

class AssertionLogger : public juce::Logger
{
    void logMessage (const juce::String& message) override
    {
        if (! message.startsWith ("JUCE Assertion failure"))
        {
            std::cerr << message << std::endl;
            return;
        }

        if (const char* file = expectedIn.load(); file != nullptr && message.contains (juce::String ("in ") + file + ":"))
        {
            ++expectedCount;
            return;
        }

        const auto text = message.toStdString() + "\n" + callStack();
        if (! over.load())
        {
            ADD_FAILURE() << text;
            return;
        }
        std::cerr << text << std::flush;
        // Counted before mainReturned is read, while exitStatus sets mainReturned before it reads
        // the count, so an assertion racing with it is noticed by at least one of them.
        ++lateAssertions;
        if (mainReturned.load())
            ::_exit (1);
    }
};
}

void failOnAssertions()
{
    // Never deleted: the leak detectors report while the static objects go, after main.
    static auto* logger = new AssertionLogger();
    juce::Logger::setCurrentLogger (logger);
}

AssertionsExpectedIn::AssertionsExpectedIn (const char* fileName)
{
    expectedCount = 0;
    // Only the pointer is kept, so the name must outlive this object; a second object alive at
    // once would replace it.
    expectedIn = fileName;
}

AssertionsExpectedIn::~AssertionsExpectedIn()
{
    expectedIn = nullptr;
}

int AssertionsExpectedIn::count() const
{
    return expectedCount.load();
}

void testsAreOver()
{
    over = true;
}

int exitStatus (int testsResult)
{
    mainReturned = true;
    return lateAssertions.load() > 0 ? 1 : testsResult;
}
}
