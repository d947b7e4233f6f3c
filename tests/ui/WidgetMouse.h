#pragma once

// The widgets' tests make their mouse events with the tests' one mouse rig.
#include "common/MouseRig.h"
