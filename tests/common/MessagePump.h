#pragma once

#include <functional>

namespace oska::testing
{
// Runs the message loop of this (the message) thread until done() or the time is up;
// returns done(). Tests that wait for the message thread's work (pool reads, films
// finishing, views drawing) share this one loop.
bool pumpUntil (const std::function<bool()>& done, int milliseconds);
}
