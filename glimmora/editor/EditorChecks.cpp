// Step 3 of the tick: the built-in self-checks.

#include "glimmora/editor/OskaGlimmoraEditor.h"

bool OskaGlimmoraEditor::runSelfChecks()
{
    // The window lines first, as the window step before this one left the window.
    if (processor.isStandalone())
        selfChecks.getWindowCheck().watch (*this);
    return selfChecks.anyOn() && selfChecks.tick (checkSite);
}
