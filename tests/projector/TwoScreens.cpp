// Before main and before the framework opens the display: the projector's tests run on
// the X server of two screens that the test command starts, when it names one.
#include <cstdlib>

namespace
{
const bool moved = []
{
    if (const char* twoScreens = std::getenv ("OSKA_TWO_SCREENS"); twoScreens != nullptr && *twoScreens != 0)
        setenv ("DISPLAY", twoScreens, 1);
    return true;
}();
}
