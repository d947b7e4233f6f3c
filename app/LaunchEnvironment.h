#pragma once

#include "glimmora/door/LaunchOptions.h"

// The launch options the application's environment gives: GLIMMORA_FEED,
// GLIMMORA_SNAPSHOTS, GLIMMORA_SNAP_MS and GLIMMORA_CROSS. Read once, at the start.
const oska::glimmora::LaunchOptions& launchOptions();
