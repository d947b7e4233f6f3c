#pragma once

#include "glimmora/generators/Geometry.h"
#include "glimmora/generators/Jump.h"
#include "glimmora/generators/Machine.h"
#include "glimmora/generators/Roots.h"
#include "glimmora/generators/Spindle.h"
#include "glimmora/generators/Universe.h"
#include "glimmora/screen/ScreenView.h"

namespace oska::glimmora
{
// Every grow model of one slot side by side: switching the slot to another grow
// generator resets only the one drawn, the others keep their state until they are drawn.
struct ScreenView::Live::Grown
{
    grow::Universe universe;
    grow::Machine machine;
    grow::Geometry geometry;
    grow::Roots roots;
    grow::Spindle spindle;
    grow::Jump jump;
    grow::SeedKeys keys;
};
}
