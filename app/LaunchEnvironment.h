#pragma once

#include "glimmora/door/LaunchOptions.h"
#include "glimmora/editor/SelfChecks.h"

// The launch options the application's environment gives: GLIMMORA_FEED,
// GLIMMORA_SNAPSHOTS, GLIMMORA_SNAP_MS and GLIMMORA_CROSS. Read once, at the start.
const oska::glimmora::LaunchOptions& launchOptions();

// The built-in self-checks the environment switches on (GLIMMORA_PAGE_SHOT and the
// others), read once, at the start.
const oska::glimmora::CheckOptions& checkOptions();
