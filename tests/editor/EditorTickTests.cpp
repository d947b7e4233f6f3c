// The editor's tick driven by hand: a door with no sound behind it gives the readouts
// and the values as heard, the test gives the millisecond counter, and what the page
// repaints is recorded.

#include "glimmora/catalogue/EfxTips.h"
#include "glimmora/catalogue/ParamSpec.h"
#include "glimmora/catalogue/Rows.h"
#include "glimmora/editor/TickRules.h"
#include "glimmora/editor/OskaGlimmoraEditor.h"

#include "common/FakeDoor.h"
#include "common/MessagePump.h"

#include <gtest/gtest.h>

#include <set>

namespace rows = oska::glimmora::rows;

namespace
{
// Records what a component asks to repaint (in its own coordinates), with no window: the
// framework hands every repaint of it and of its children to its cached image first.
struct RepaintRecorder : juce::CachedComponentImage
{
    static RepaintRecorder& on (juce::Component& c)
    {
        auto* recorder = new RepaintRecorder();
        c.setCachedComponentImage (recorder);
        recorder->areas.clear();   // the framework repaints the whole component as it is set
        return *recorder;
    }
    std::vector<juce::Rectangle<int>> take() { return std::exchange (areas, {}); }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { areas.push_back ({ 0, 0, 1240, 900 }); return false; }
    bool invalidate (const juce::Rectangle<int>& area) override { areas.push_back (area); return false; }
    void releaseResources() override {}

    std::vector<juce::Rectangle<int>> areas;
};

struct TickRig
{
    TickRig()
    {
        editor = std::make_unique<OskaGlimmoraEditor> (door, oska::glimmora::LaunchOptions {});
        editor->stopTimer();
        door.heardSet = true;
        hearOwnValues();
    }
    ~TickRig()
    {
        editor = nullptr;
        oska::testing::pumpUntil ([] { return false; }, 30);
    }

    void hearOwnValues()
    {
        const auto own = door.knobs();
        std::copy (own.begin(), own.end(), door.heardValues.begin());
    }
    void setRow (int row, float value)
    {
        auto* p = door.getRowParameter (row);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }
    // A tick a counter's step later than the last one.
    void tick (juce::uint32 step = 33)
    {
        now += step;
        editor->tick (now);
    }
    template <typename Control>
    Control& controlOf (const std::vector<std::pair<Control*, int>>& list, int row)
    {
        for (auto& [c, r] : list)
            if (r == row)
                return *c;
        ADD_FAILURE() << "no control on row " << row;
        return *list.front().first;
    }

    FakeDoor door;
    std::unique_ptr<OskaGlimmoraEditor> editor;
    juce::uint32 now = 1000;
};

const juce::var* heardOf (const juce::Component& c)
{
    return c.getProperties().getVarPointer ("heard");
}

juce::String labelOf (juce::ComboBox& box)
{
    for (auto* child : box.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label->getText();
    return "<no label>";
}
}

// Heard marks come while the heard values are fresh and differ, move past 0.0015, and
// all go once the values are no longer fresh: every choice label shows its own choice.
TEST (EditorTick, HeardMarksComeAndGo)
{
    TickRig rig;
    auto& glow = rig.controlOf (rig.editor->getHeardSliders(), rows::glow);
    auto& beam = rig.controlOf (rig.editor->getHeardButtons(), rows::beam);
    auto& pattern = rig.controlOf (rig.editor->getHeardCombos(), rows::pattern);
    rig.setRow (rows::glow, 0.4f);
    rig.setRow (rows::pattern, 1.0f);
    rig.hearOwnValues();
    rig.door.out.heardFresh = true;
    rig.tick();
    EXPECT_EQ (heardOf (glow), nullptr) << "heard as it is";
    EXPECT_EQ (heardOf (beam), nullptr);
    const auto ownPattern = labelOf (pattern);

    rig.door.heardValues[rows::glow] = 0.7f;
    rig.door.heardValues[rows::beam] = rig.door.getRawValue (rows::beam) > 0.5f ? 0.0f : 1.0f;
    rig.door.heardValues[rows::pattern] = 2.0f;
    rig.tick();
    ASSERT_NE (heardOf (glow), nullptr);
    EXPECT_NEAR ((double) *heardOf (glow), 0.7, 1e-6);
    ASSERT_NE (heardOf (beam), nullptr);
    EXPECT_EQ ((bool) *heardOf (beam), rig.door.heardValues[rows::beam] > 0.5f);
    EXPECT_TRUE ((bool) *heardOf (pattern));
    EXPECT_EQ (labelOf (pattern), oska::glimmora::getParamSpec (rows::pattern).choices[2]);
    EXPECT_EQ (rig.door.getRawValue (rows::pattern), 1.0f) << "the box keeps its own choice";

    rig.door.heardValues[rows::glow] = 0.701f;
    rig.tick();
    EXPECT_NEAR ((double) *heardOf (glow), 0.7, 1e-6) << "a move of 0.001 is not shown";
    rig.door.heardValues[rows::glow] = 0.71f;
    rig.tick();
    EXPECT_NEAR ((double) *heardOf (glow), 0.71, 1e-6);

    rig.door.out.heardFresh = false;
    rig.tick();
    EXPECT_EQ (heardOf (glow), nullptr);
    EXPECT_EQ (heardOf (beam), nullptr);
    EXPECT_FALSE ((bool) *heardOf (pattern));
    EXPECT_EQ (labelOf (pattern), ownPattern);
}

// The status text stays while MIDI learn is armed and goes at the first tick after learn
// ends, once it is 5001 ms old.
TEST (EditorTick, StatusExpiresUnlessLearnHoldsIt)
{
    TickRig rig;
    rig.tick();   // the why hint says what it has to say first
    rig.editor->say ("MIDI LEARN  |  MOVE A CONTROL");
    const auto said = rig.editor->getSayTime();
    rig.door.out.learnTarget = rows::glow;
    rig.editor->tick (said + 5000);
    rig.editor->tick (said + 9000);
    EXPECT_EQ (rig.editor->getSayText(), "MIDI LEARN  |  MOVE A CONTROL");
    rig.door.out.learnTarget = -1;
    rig.editor->tick (said + 9033);
    EXPECT_EQ (rig.editor->getSayText(), "");

    rig.editor->say ("POOL  |  X");
    rig.editor->tick (rig.editor->getSayTime() + 5000);
    EXPECT_EQ (rig.editor->getSayText(), "POOL  |  X");
    rig.editor->tick (rig.editor->getSayTime() + 5001);
    EXPECT_EQ (rig.editor->getSayText(), "");
}

// Each EFX slot's type box carries the tip of its type, written when the type changes;
// the MIDI key lights while learn is armed, START while the transport runs, the source
// keys by SOURCE, the PRESETS key shows the held preset's name.
TEST (EditorTick, KeysAndTipsFollowTheProcessor)
{
    TickRig rig;
    auto& slot2 = rig.controlOf (rig.editor->getHeardCombos(), rows::fxType + 1);
    rig.setRow (rows::fxType + 1, 0.0f);
    rig.tick();
    EXPECT_EQ (slot2.getTooltip(), "EFX 2: OFF");
    rig.setRow (rows::fxType + 1, 7.0f);
    rig.tick();
    EXPECT_EQ (slot2.getTooltip(), "EFX 2: " + oska::glimmora::getEfxTip (7));

    rig.door.out.learnTarget = 5;
    rig.door.out.playing = true;
    rig.door.out.held.name = "Noche 3";
    rig.setRow (rows::genSource, 2.0f);
    rig.tick();
    EXPECT_TRUE (rig.editor->getMidiKey().getToggleState());
    EXPECT_EQ (rig.editor->getPresetsKey().getButtonText(), "Noche 3");
    rig.door.out.learnTarget = -1;
    rig.door.out.playing = false;
    rig.tick();
    EXPECT_FALSE (rig.editor->getMidiKey().getToggleState());
}

// A steady tick repaints only the regions that repaint every tick; a light that rises
// repaints its panel's edges, a new cut the CUT panel's, a film the REC strip.
TEST (EditorTick, RepaintsOnlyTheNamedRegions)
{
    TickRig rig;
    auto& editor = *rig.editor;
    editor.setSize (1240, 900);
    editor.showPage (OskaGlimmoraEditor::look, false);
    auto& content = editor.getContent();
    for (int i = 0; i < 30; ++i)
        rig.tick();

    auto& recorder = RepaintRecorder::on (content);
    rig.tick();
    const auto clip = [&] (juce::Rectangle<int> r) { return r.getIntersection (content.getLocalBounds()); };
    const auto meter = editor.getMeterArea();
    const std::set<std::tuple<int, int, int, int>> everyTick = [&]
    {
        std::set<std::tuple<int, int, int, int>> areas;
        for (auto r : { editor.getEarsArea().withHeight (52), editor.getColorArea(),
                        juce::Rectangle<int> (meter.getX() - 2, meter.getY() - 14, meter.getWidth() + 4, meter.getHeight() + 28),
                        editor.getWaveArea().expanded (4) })
            areas.insert ({ clip (r).getX(), clip (r).getY(), clip (r).getWidth(), clip (r).getHeight() });
        return areas;
    }();
    const auto asSet = [] (const std::vector<juce::Rectangle<int>>& list)
    {
        std::set<std::tuple<int, int, int, int>> areas;
        for (auto r : list)
            areas.insert ({ r.getX(), r.getY(), r.getWidth(), r.getHeight() });
        return areas;
    };
    EXPECT_EQ (asSet (recorder.take()), everyTick);

    // A new cut lights CUT: its four bands join in, and stop once its light settles.
    rig.door.out.frame.cuts += 1;
    rig.tick();
    auto areas = asSet (recorder.take());
    for (auto band : oska::glimmora::lightBands (editor.getCutArea()))
        EXPECT_EQ (areas.count ({ clip (band).getX(), clip (band).getY(), clip (band).getWidth(), clip (band).getHeight() }), 1u);
    for (int i = 0; i < 40; ++i)
        rig.tick();
    (void) recorder.take();
    rig.tick();
    EXPECT_EQ (asSet (recorder.take()), everyTick);

    // The step grid repaints when the playing step moves, and on every tick while a lock
    // edit is open, with the edited step's page in sight.
    const auto grid = editor.getStepGrid().getBounds();
    const std::tuple<int, int, int, int> gridArea { grid.getX(), grid.getY(), grid.getWidth(), grid.getHeight() };
    rig.door.out.frame.step += 1;
    rig.tick();
    EXPECT_EQ (asSet (recorder.take()).count (gridArea), 1u);
    rig.tick();
    EXPECT_EQ (asSet (recorder.take()), everyTick);
    rig.door.out.lockEditStep = 20;
    for (int i = 0; i < 3; ++i)
    {
        rig.tick();
        EXPECT_EQ (asSet (recorder.take()).count (gridArea), 1u);
    }
    EXPECT_EQ (editor.getStepGrid().getPage(), 1);
    rig.door.out.lockEditStep = -1;
    rig.tick();
    (void) recorder.take();
    rig.tick();
    EXPECT_EQ (asSet (recorder.take()), everyTick);

    // While a film runs, and once after it stops, the REC strip repaints too.
    rig.door.out.recording = true;
    rig.tick();
    const auto rec = editor.getRecKey().getBounds();
    const juce::Rectangle<int> strip (rec.getRight(), 14, 70, 30);
    EXPECT_EQ (asSet (recorder.take()).count ({ strip.getX(), strip.getY(), strip.getWidth(), strip.getHeight() }), 1u);
    rig.door.out.recording = false;
    rig.tick();
    EXPECT_EQ (asSet (recorder.take()).count ({ strip.getX(), strip.getY(), strip.getWidth(), strip.getHeight() }), 1u);
    rig.tick();
    EXPECT_EQ (asSet (recorder.take()), everyTick);
}

// Frames with levels that are no numbers or far too large, steps and clips out of range:
// every light and the meter stay finite and in range.
TEST (EditorTick, BadFramesStayInRange)
{
    TickRig rig;
    auto& f = rig.door.out.frame;
    for (const float bad : { std::numeric_limits<float>::quiet_NaN(), 1.0e30f })
    {
        f.flash = f.bloom = f.strobe = bad;
        for (int e = 0; e < 8; ++e)
        {
            f.earHitLevel[e] = bad;
            f.earListening[e] = true;
        }
        f.step = 99;
        f.clip = 200;
        f.bar = -7;
        rig.tick();
        f.step = -1;
        rig.tick();
        const auto chrome = rig.editor->chrome();
        EXPECT_TRUE (std::isfinite (*chrome.meterLevel) && *chrome.meterLevel <= 2.0f);
        EXPECT_TRUE (std::isfinite (*chrome.meterPeak) && *chrome.meterPeak <= 2.0f);
        for (float light : *chrome.moduleLights)
            EXPECT_TRUE (std::isfinite (light) && light >= 0.0f && light <= 1.0f);
    }
}

// MIDI's RANDOM opens a closed dock and rolls once; with the dock open it only rolls.
// A display that comes or goes while the projector is open closes it, and says so; with
// no projector the count is not asked for.
TEST (EditorTick, MidiRandomAndTheDisplayCount)
{
    TickRig rig;
    auto& editor = *rig.editor;
    const auto rolls = [&]
    {
        int n = 0;
        for (const auto& a : rig.door.asked)
            n += a.startsWith ("roll ") ? 1 : 0;
        return n;
    };

    ASSERT_EQ (editor.getRandomDock(), nullptr);
    rig.door.out.rollRequested = true;
    rig.tick();
    ASSERT_NE (editor.getRandomDock(), nullptr);
    EXPECT_EQ (rolls(), 1);
    rig.tick();
    EXPECT_EQ (rolls(), 1) << "one request, one roll";
    rig.door.out.rollRequested = true;
    rig.tick();
    EXPECT_NE (editor.getRandomDock(), nullptr);
    EXPECT_EQ (rolls(), 2);

    int displays = juce::Desktop::getInstance().getDisplays().displays.size();
    int asked = 0;
    editor.displayCount = [&] { ++asked; return displays; };
    rig.tick();
    EXPECT_EQ (asked, 0);
    if (displays == 0)
        GTEST_SKIP() << "no display to project on";

    editor.toggleProjector();
    ASSERT_NE (editor.getProjector(), nullptr);
    rig.tick();
    EXPECT_NE (editor.getProjector(), nullptr) << "the same displays";
    displays += 1;
    rig.tick();
    EXPECT_EQ (editor.getProjector(), nullptr);
    EXPECT_EQ (editor.getSayText(), "PROJECT  |  A SCREEN CAME OR WENT  |  PRESS PROJECT AGAIN");
}
