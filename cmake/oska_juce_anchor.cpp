// The JUCE modules are compiled into this library through their module
// targets; this file only gives the library a source of its own.
namespace oska { int jucePresent() { return 1; } }
