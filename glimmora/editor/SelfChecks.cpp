/*
 * Maps launch variables to options and runs the checks built from them, one tick at a time. One
 * table serves both directions, reading the variables in and giving their values back. The checks
 * share a single RunEnd: as soon as it has ended, later ticks do nothing, and within a tick the
 * remaining checks are skipped.
 */
#include "glimmora/editor/SelfChecks.h"

namespace oska::glimmora
{
namespace
{
// The launch variables of the checks and where each is kept.
struct CheckVariable
{
    // An entry sets one of the two member pointers and leaves the other null; the code tests path
    // and otherwise follows on without a check.
    const char* name;
    juce::String CheckOptions::*path;
    bool CheckOptions::*on;
};
const CheckVariable kCheckVariables[] {
    { "GLIMMORA_PAGE_SHOT", &CheckOptions::pageShot, nullptr },
    { "GLIMMORA_LAYOUT_CHECK", &CheckOptions::layoutCheck, nullptr },
    { "GLIMMORA_INIT_PURE", &CheckOptions::initPure, nullptr },
    { "GLIMMORA_REC_CHECK", &CheckOptions::recCheck, nullptr },
    { "GLIMMORA_LOCK_CHECK", nullptr, &CheckOptions::lockCheck },
    { "GLIMMORA_INIT_CHECK", &CheckOptions::initCheck, nullptr },
    { "OSKA_WINDOW_CHECK", nullptr, &CheckOptions::windowCheck },
};
}

CheckOptions CheckOptions::from (const std::function<juce::String (const juce::String& name)>& valueOf)
{
    CheckOptions options;
    for (const auto& v : kCheckVariables)
    {
        const auto value = valueOf (v.name);
        if (v.path != nullptr)
            options.*v.path = value;
        else
            options.*v.on = value.isNotEmpty();
    }
    return options;
}

juce::String CheckOptions::valueOf (const juce::String& name) const
{
    for (const auto& v : kCheckVariables)
        if (name == v.name)
            return v.path != nullptr ? this->*v.path : juce::String (this->*v.on ? "1" : "");
    return {};
}
}

namespace oska::glimmora::checks
{
SelfChecks::SelfChecks() : SelfChecks ({}, {}) {}

// The run end is built before the checks and takes over quit.
SelfChecks::SelfChecks (const CheckOptions& o, std::function<bool()> quit)
    : options (o),
      runEnd (std::make_shared<RunEnd> (std::move (quit))),
      pageShot (o.pageShot),
      layoutCheck (o.layoutCheck),
      initPure (o.initPure),
      recCheck (o.recCheck),
      lockCheck (o.lockCheck),
      initCheck (o.initCheck),
      windowCheck (o.windowCheck)
{
}

// The window check is not counted here; it is ticked elsewhere, through getWindowCheck.
bool SelfChecks::anyOn() const noexcept
{
    return pageShot.isOn() || layoutCheck.isOn() || initPure.isOn() || recCheck.isOn() || lockCheck.isOn()
        || initCheck.isOn();
}

bool SelfChecks::tick (CheckSite& site)
{
    if (runEnd->hasEnded())
        return false;

    // A check that ended the run ends the tick too; in a host, where nothing ends the
    // run, the others go on.
    const auto endedBy = [this] (bool finished) { return finished && runEnd->hasEnded(); };

    pageShot.tick (site.content, site.openHelpPanel, site.stepGridHelp);
    if (endedBy (layoutCheck.tick (site.door, site.content, site.pictureView, site.showPage, *runEnd)))
        return true;
    if (endedBy (initPure.tick (site.door, *runEnd)))
        return true;
    // Gets the shared pointer itself where the others get a reference, because the film's callback
    // keeps it beyond this tick.
    if (endedBy (recCheck.tick (site.door, runEnd)))
        return true;
    // Not wrapped in endedBy: when this check reports true the tick stops even if the run goes on.
    if (lockCheck.tick (site.door, *runEnd))
        return true;
    return endedBy (initCheck.tick (site.door, *runEnd));
}
}
