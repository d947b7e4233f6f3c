#include "glimmora/editor/SelfChecks.h"

namespace oska::glimmora::checks
{
SelfChecks::SelfChecks (const CheckOptions& options, std::function<bool()> quit)
    : runEnd (std::make_shared<RunEnd> (std::move (quit))),
      pageShot (options.pageShot),
      layoutCheck (options.layoutCheck),
      initPure (options.initPure),
      recCheck (options.recCheck),
      lockCheck (options.lockCheck),
      initCheck (options.initCheck),
      windowCheck (options.windowCheck)
{
}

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
    if (endedBy (recCheck.tick (site.door, runEnd)))
        return true;
    if (lockCheck.tick (site.door, *runEnd))
        return true;
    return endedBy (initCheck.tick (site.door, *runEnd));
}
}
