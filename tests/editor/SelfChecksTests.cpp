#include "glimmora/editor/SelfChecks.h"

#include "CheckRig.h"
#include "engine/ProcessorRig.h"

#include <gtest/gtest.h>

#include <map>

using namespace oska::glimmora;
using namespace oska::glimmora::checks;

namespace
{
struct CheckRun
{
    explicit CheckRun (const CheckOptions& options, bool standalone = true)
        : checks (options, [this, standalone] { ++quits; return standalone; })
    {
        content.setSize (1240, 900);
    }

    // Ticks until the rest of a tick is skipped or the count is reached; the tick it
    // ended at, 0 when none did. What the checks print is kept.
    int tickUntilSkipped (int most)
    {
        CapturedOutput output;
        int at = 0;
        for (int tick = 1; tick <= most && at == 0; ++tick)
            if (checks.tick (site))
                at = tick;
        printed = output.lines();
        return at;
    }

    std::unique_ptr<OskaGlimmoraProcessor> processor = makeProcessor (true);
    juce::Component content;
    juce::Array<int> shown;
    CheckSite site { *processor, content, nullptr, [this] (int p) { shown.add (p); }, {}, {} };
    int quits = 0;
    SelfChecks checks;
    juce::StringArray printed;
};
}

// With nothing set no check is on and a tick does nothing.
TEST (SelfChecks, NoneOnByDefault)
{
    CheckRun run ({});
    EXPECT_FALSE (run.checks.anyOn());
    EXPECT_EQ (run.tickUntilSkipped (300), 0);
    EXPECT_EQ (run.quits, 0);
    EXPECT_TRUE (run.shown.isEmpty());
    EXPECT_TRUE (run.printed.isEmpty());
}

// Several checks at once each count their own ticks; the first to end the run (here
// the layout check at tick 30) ends the tick and stops the others where they stand.
TEST (SelfChecks, TheFirstToEndTheRunStopsTheOthers)
{
    const auto folder = checkFolder ("selfchecks");
    CheckOptions options;
    options.layoutCheck = folder.getChildFile ("layout.txt").getFullPathName();
    options.initPure = folder.getChildFile ("pure.txt").getFullPathName();
    options.pageShot = folder.getChildFile ("shot.png").getFullPathName();
    CheckRun run (options);
    ASSERT_TRUE (run.checks.anyOn());

    EXPECT_EQ (run.tickUntilSkipped (300), 30);
    EXPECT_EQ (run.quits, 1);
    EXPECT_TRUE (run.checks.hasEnded());
    EXPECT_EQ (run.shown, juce::Array<int> ({ 0, 1, 2, 3, 4, 5, 6, 3 }));
    EXPECT_EQ (folder.getChildFile ("layout.txt").loadFileAsString(), "PASS  0 problems");

    EXPECT_EQ (run.tickUntilSkipped (300), 0);
    // PAGE SHOT runs before the layout check within a tick, INIT PURE after it.
    EXPECT_EQ (run.checks.getPageShot().ticks(), 30);
    EXPECT_EQ (run.checks.getInitPure().ticks(), 29);
    EXPECT_FALSE (folder.getChildFile ("pure.txt").exists());
    EXPECT_FALSE (folder.getChildFile ("shot.png").exists());
    EXPECT_EQ (run.quits, 1);
}

// Inside a host nothing ends the run: the LOCK check still skips the rest of its tick,
// and the others go on by their own counters to their ends.
TEST (SelfChecks, InAHostEveryCheckRunsItsCourse)
{
    const auto folder = checkFolder ("selfchecks");
    CheckOptions options;
    options.lockCheck = true;
    options.initPure = folder.getChildFile ("pure.txt").getFullPathName();
    CheckRun run (options, false);

    EXPECT_EQ (run.tickUntilSkipped (1), 1);
    EXPECT_EQ (run.printed, juce::StringArray ("OSKA LOCK CHECK  knob back yes  step holds it yes  saved yes  undo yes"));
    EXPECT_EQ (run.tickUntilSkipped (200), 0);
    EXPECT_EQ (run.checks.getInitPure().ticks(), 201);
    EXPECT_TRUE (folder.getChildFile ("pure.txt").loadFileAsString().startsWith ("PASS  "));
    EXPECT_EQ (run.quits, 2);
    EXPECT_FALSE (run.checks.hasEnded());
}

// Each variable lands where its check reads it and reads back as it was given; set but
// empty is off, and a switch reads back as "1" whatever turned it on.
TEST (SelfChecks, OptionsFromTheLaunchVariables)
{
    const std::map<juce::String, juce::String> set {
        { "GLIMMORA_PAGE_SHOT", "/a/shot.png" }, { "GLIMMORA_LAYOUT_CHECK", "layout.txt" },
        { "GLIMMORA_INIT_PURE", "" },            { "GLIMMORA_REC_CHECK", "~/film.mp4" },
        { "GLIMMORA_LOCK_CHECK", "yes" },        { "GLIMMORA_INIT_CHECK", "/p.png" },
        { "OSKA_WINDOW_CHECK", "" },             { "GLIMMORA_SNAPSHOTS", "/s" },
    };
    const auto options = CheckOptions::from ([&] (const juce::String& name)
    {
        const auto found = set.find (name);
        return found != set.end() ? found->second : juce::String();
    });
    EXPECT_EQ (options.pageShot, "/a/shot.png");
    EXPECT_EQ (options.layoutCheck, "layout.txt");
    EXPECT_TRUE (options.initPure.isEmpty());
    EXPECT_EQ (options.recCheck, "~/film.mp4");
    EXPECT_TRUE (options.lockCheck);
    EXPECT_EQ (options.initCheck, "/p.png");
    EXPECT_FALSE (options.windowCheck);

    for (const auto& [name, value] : set)
        EXPECT_EQ (options.valueOf (name), name == "GLIMMORA_LOCK_CHECK" ? "1" : name == "GLIMMORA_SNAPSHOTS" ? "" : value)
            << name;
}
