#pragma once

#include <functional>

namespace oska::testing
{
// The limit of a wait for a condition: long enough that only a hung test reaches it, never
// a slow one on a loaded machine (ctest ends a test after ten minutes).
constexpr int kPatienceMs = 120000;

// Runs the message loop of this (the message) thread until done() or the time is up;
// returns done(). Tests that wait for the message thread's work (pool reads, films
// finishing, views drawing) share this one loop.
bool pumpUntil (const std::function<bool()>& done, int milliseconds);
}
