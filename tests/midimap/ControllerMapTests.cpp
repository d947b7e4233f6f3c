/*
 * Exercises how a MidiMap takes in controller maps, JSON files that tie the controls of a MIDI
 * controller to one product's parameters and actions. Some tests hand parsed JSON straight to
 * loadControllerMap; others put files in the Controllers folder and go through readControllerMap
 * and findControllerMaps first. Results are judged by links, messages, undo state and the saved
 * map file. The Controllers folder and the default map file are real paths shared by every rig for
 * the product "OSKA TEST", so the rig empties them at both ends of its life, and tests using it
 * must not run at the same time.
 */
#include "MapRig.h"

#include "common/HostileFiles.h"
#include "oska/xml/JsonLimits.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

using oska::MidiMap;

namespace
{
// A map with this family's job names, and a Controllers folder of its own.
struct ControllerRig : MapRig
{
    // Clears up before use as well as after, because a run that was aborted never reaches the
    // destructor and its files would be found by the next test.
    ControllerRig()
    {
        folder.deleteRecursively();
        folder.createDirectory();
        map->defaultFile().deleteFile();
        // The first two names lead to parameters, the rest to actions counted from kActionBase.
        // HIELO, FREEZE and QUIETO share one action, so a map may use any of the three words for
        // it.
        map->setJobs ({ { "MAIN 1", kKnob }, { "SWITCH 1", kSwitch }, { "RANDOM", MidiMap::kActionBase },
                        { "NEXT PRESET", MidiMap::kActionBase + 1 }, { "HIELO", MidiMap::kActionBase + 3 },
                        { "FREEZE", MidiMap::kActionBase + 3 }, { "QUIETO", MidiMap::kActionBase + 3 } });
    }

    // The map belongs to the base struct and is destroyed after this body, so it can still be
    // asked for its file here.
    ~ControllerRig()
    {
        folder.deleteRecursively();
        map->defaultFile().deleteFile();
    }

    // The path may name subfolders, such as "deep/er/Alpha.oskamap"; they are created on the way.
    juce::File write (const juce::String& path, const juce::String& text) const
    {
        const auto file = folder.getChildFile (path);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
        return file;
    }

    // Text that doesn't parse fails the test but doesn't stop it: the caller carries on with a
    // void value.
    static juce::var parse (const juce::String& text)
    {
        juce::var json;
        EXPECT_TRUE (juce::JSON::parse (text, json).wasOk()) << text;
        return json;
    }

    // Goes round readControllerMap, so its limits on size, depth and kind of file play no part.
    // The fallback is the name taken when the map brings none.
    MidiMap::LoadResult load (const juce::String& text, const juce::String& fallback = "FALLBACK")
    {
        return map->loadControllerMap (parse (text), fallback);
    }

    // This must be the folder findControllerMaps walks; a temporary folder elsewhere would never
    // be searched.
    juce::File folder = MidiMap::controllersFolder();
};

// A map that fits any product, with one CC control on knob.
juce::String genericMap (const juce::String& name)
{
    // The name is pasted in unescaped, so it must not hold a quote or a backslash. No channel is
    // given, which puts the link on channel 1.
    return R"({"oskamap": 1, "name": ")" + name + R"(", "controller": {"controls": [{"id": "a", "cc": 1}]},
              "templates": [{"assign": [{"control": "a", "param": "knob"}]}]})";
}

// n must not be negative: the cast would turn it into a huge size for reserve.
std::string repeated (const std::string& s, int n)
{
    std::string out;
    out.reserve (s.size() * (size_t) n);
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}
}

// The result is a rank: 0 is no match, 1 a template for every product, 2 one that names this
// product. Loading relies on the difference, since templates of rank 2 win over those of rank 1.
TEST (ControllerMap, MatchesProductByName)
{
    ControllerRig rig;   // product "OSKA TEST"
    // Case and outer spaces don't count, but inner ones do: "OSKA  TEST" with two spaces gives 0.
    // The name also matches without its leading "OSKA", while "OSKA" alone doesn't. A list matches
    // through any one of its entries, and an empty list matches nothing, unlike a missing product.
    const std::pair<juce::var, int> cases[] = {
        { "*", 1 }, { "", 1 }, { "  all ", 1 }, { "oska all", 1 },
        { "OSKA TEST", 2 }, { "oska test ", 2 }, { "TEST", 2 }, { " Test", 2 },
        { "OSKA", 0 }, { "OSKA OTHER", 0 }, { "TESTS", 0 }, { "OSKA  TEST", 0 },
        { juce::Array<juce::var> { "OSKA OTHER", "test" }, 2 }, { juce::Array<juce::var> { "OTHER", "*" }, 1 },
        { juce::Array<juce::var> { "OTHER" }, 0 }, { juce::Array<juce::var>(), 0 },
        { 2, 0 }, { juce::var(), 0 },
    };

    for (const auto& [product, expected] : cases)
        EXPECT_EQ (rig.map->matchesProduct (product), expected) << juce::JSON::toString (product, true);

    // What makes a file a controller map for this product at all.
    const std::pair<const char*, bool> fits[] = {
        { R"({"oskamap": 1, "templates": [{}]})", true },                        // no product: every product
        { R"({"oskamap": 1, "templates": [{"product": null}]})", true },
        { R"({"oskamap": 7, "templates": [{"product": ["X", "oska test"]}]})", true },   // newer still fits
        { R"({"oskamap": 1, "templates": [{"product": "OSKA OTHER"}]})", false },
        { R"({"oskamap": 1, "templates": {"product": "*"}})", false },
        { R"({"oskamap": 0, "templates": [{}]})", false },
        { R"({"oskamap": "many", "templates": [{}]})", false },
        { R"({"templates": [{}]})", false },
        { R"([{"oskamap": 1, "templates": [{}]}])", false },
    };
    // All these texts are valid JSON, so only their shape is judged. Version 7 fits here although
    // loadControllerMap refuses it; that is how a newer map can be listed and still get its own
    // message.
    for (const auto& [text, expected] : fits)
        EXPECT_EQ (rig.map->fitsProduct (ControllerRig::parse (text)), expected) << text;
}

TEST (ControllerMap, GenericTemplatesFirstThenTheProductsOwn)
{
    ControllerRig rig;
    // User links live in a layer of their own, which loading a controller map doesn't touch.
    rig.map->linkUser (MidiMap::CC, 1, 100, MapRig::kKnob2);   // the user's own link stays
    // Read after the user link is made, so that a higher number later can only come from the load.
    const int generation = rig.map->getGeneration();

    // Channel 2 holds for each control without its own, so k2 alone is on channel 5. The product's
    // own template stands before the generic one in the text, yet must win k1: the rank decides,
    // not the order in the file.
    const auto result = rig.load (R"({
        "oskamap": 1, "name": "Pads 16",
        "controller": {"channel": 2, "controls": [
            {"id": "k1", "cc": 1},
            {"id": "k2", "cc": 2, "channel": 5},
            {"id": "pad", "note": 36, "cc": 9},
            {"id": "fine", "nrpn": 300, "mode": "14bit"},
            {"id": "enc", "cc": 10, "mode": "relative"},
            {"cc": 11},
            {"id": "nothing", "mode": "absolute"},
            {"id": "k1", "cc": 3}
        ]},
        "templates": [
            {"product": "OSKA OTHER", "assign": [{"control": "k2", "param": "sw"}]},
            {"product": ["OSKA OTHER", "test"], "assign": [
                {"control": "k1", "param": "sw"},
                {"control": "fine", "param": "choice"}
            ]},
            {"assign": [
                {"control": "k1", "param": "knob"},
                {"control": "k2", "job": " main 1 "},
                {"control": "pad", "action": "freeze"},
                {"control": "enc", "param": "knob2", "min": 0.25, "max": 0.75, "invert": true, "pickup": true},
                {"control": "nothing", "param": "knob"},
                {"control": "ghost", "param": "knob"},
                {"control": "k2", "action": 3},
                {"control": "k2", "param": "knob9"},
                {"control": "k2"}
            ]}
        ]})");

    EXPECT_TRUE (result.ok);
    // The five are k1, k2, pad, fine and enc. k1 is assigned by two templates but ends as one
    // link, so it counts once.
    EXPECT_EQ (result.loaded, 5);
    // Skipped are "nothing" (no number), "ghost" (no such control), and three k2 lines: an action
    // that isn't a word, an unknown parameter, and no target at all. The template for OSKA OTHER
    // adds nothing to this count.
    EXPECT_EQ (result.skipped, 5);
    EXPECT_EQ (result.name, "Pads 16");
    EXPECT_EQ (result.message, "PADS 16  |  5 CONTROLS  (5 NOT IN OSKA TEST)");
    EXPECT_EQ (rig.map->getMapName(), "Pads 16");

    // k1 was replaced by its later entry (CC 3), and this product's template won it.
    EXPECT_EQ (rig.map->getTarget (MidiMap::MAP, MidiMap::CC, 2, 1), -1);
    EXPECT_EQ (rig.map->getTarget (MidiMap::MAP, MidiMap::CC, 2, 3), MapRig::kSwitch);
    EXPECT_EQ (rig.map->getTarget (MidiMap::MAP, MidiMap::CC, 5, 2), MapRig::kKnob);
    EXPECT_EQ (rig.map->getTarget (MidiMap::MAP, MidiMap::NOTE, 2, 36), MidiMap::kActionBase + 3);
    EXPECT_EQ (rig.map->getTarget (MidiMap::MAP, MidiMap::CC, 2, 9), -1) << "note comes before cc";
    EXPECT_EQ (rig.map->getTarget (MidiMap::MAP, MidiMap::NRPN, 2, 300), MapRig::kChoice);
    // The leading 1 stands for the relative mode; a control without a mode gets 0 there.
    EXPECT_EQ (rig.map->getWord (MidiMap::MAP, MidiMap::CC, 2, 10), MidiMap::packWord (1, true, true, 0.25, 0.75));
    EXPECT_EQ (rig.map->getNrpnLinks(), 1);
    EXPECT_EQ (rig.map->getTarget (MidiMap::USER, MidiMap::CC, 1, 100), MapRig::kKnob2);
    EXPECT_GT (rig.map->getGeneration(), generation);

    // Saved: the file holds the controller map under its name.
    const auto saved = juce::parseXML (rig.map->defaultFile());
    ASSERT_NE (saved, nullptr);
    const auto* controllerMap = saved->getChildByName ("CONTROLLER_MAP");
    ASSERT_NE (controllerMap, nullptr);
    EXPECT_EQ (controllerMap->getStringAttribute ("name"), "Pads 16");
    // One element for each link of the controller map. The user's link on CC 100 is not among
    // them.
    EXPECT_EQ (controllerMap->getNumChildElements(), 5);

    // A second map replaces the first entirely; a map without a name takes the fallback.
    const auto generic = rig.load (R"({"oskamap": 1, "controller": {"controls": [{"id": "a", "cc": 7}]},
                                       "templates": [{"product": "*", "assign": [{"control": "a", "param": "knob"}]}]})",
                                   "My Pads");
    EXPECT_TRUE (generic.ok);
    EXPECT_EQ (generic.message, "MY PADS  |  1 CONTROLS");
    EXPECT_EQ (rig.map->getMapName(), "My Pads");
    EXPECT_EQ (rig.map->getTarget (MidiMap::MAP, MidiMap::CC, 2, 3), -1);
    // The count must fall again with the map that brought the NRPN link.
    EXPECT_EQ (rig.map->getNrpnLinks(), 0);

    // A map only for this product.
    const auto own = rig.load (R"({"oskamap": 1, "name": "", "controller": {"controls": [{"id": "a", "cc": 8}]},
                                   "templates": [{"product": "oska test", "assign": [{"control": "a", "job": "random"}]}]})",
                               "Own");
    EXPECT_TRUE (own.ok);
    EXPECT_EQ (own.message, "OWN  |  1 CONTROLS");
    // A job name may lead to an action as well as to a parameter, and its case doesn't matter.
    EXPECT_EQ (rig.map->getTarget (MidiMap::MAP, MidiMap::CC, 1, 8), MidiMap::kActionBase);
}

// Controls out of range are ignored (their assignments are skipped) or limited, as the
// format says; numbers written as words never become a control 0.
TEST (ControllerMap, ControlNumbersAreCheckedOneByOne)
{
    // Channel and number are what the loader should arrive at, not what the text says.
    struct Case { const char* control; MidiMap::Source kind; int channel; int number; };   // number -1: skipped
    // The controller's channel is 4, so a channel that is missing or a word gives 4, while one out
    // of range is limited: 0 and -3 become 1, 17 becomes 16. Numbers are never limited, as 128
    // turned into 127 would take over another control. Numeric text is read and fractions are cut,
    // so 17.9 gives 17. A note key that holds null still decides the kind, and the cc beside it is
    // not used.
    const Case cases[] = {
        { R"("cc": 12)", MidiMap::CC, 4, 12 },
        { R"("cc": 12, "channel": 0)", MidiMap::CC, 1, 12 },
        { R"("cc": 13, "channel": 17)", MidiMap::CC, 16, 13 },
        { R"("cc": 14, "channel": -3)", MidiMap::CC, 1, 14 },
        { R"("cc": 15, "channel": "two")", MidiMap::CC, 4, 15 },
        { R"("cc": "16")", MidiMap::CC, 4, 16 },
        { R"("cc": 17.9)", MidiMap::CC, 4, 17 },
        { R"("cc": 127)", MidiMap::CC, 4, 127 },
        { R"("cc": 128)", MidiMap::CC, 4, -1 },
        { R"("cc": -1)", MidiMap::CC, 4, -1 },
        { R"("cc": "loud")", MidiMap::CC, 4, -1 },
        { R"("cc": true)", MidiMap::CC, 4, -1 },
        { R"("cc": [5])", MidiMap::CC, 4, -1 },
        { R"("cc": 1e300)", MidiMap::CC, 4, -1 },
        { R"("cc": 99999999999)", MidiMap::CC, 4, -1 },
        { R"("note": 0)", MidiMap::NOTE, 4, 0 },
        { R"("note": 128)", MidiMap::NOTE, 4, -1 },
        { R"("note": null, "cc": 20)", MidiMap::NOTE, 4, -1 },
        { R"("nrpn": 16383)", MidiMap::NRPN, 4, 16383 },
        { R"("nrpn": 20000)", MidiMap::NRPN, 4, -1 },
        { R"("nrpn": -5)", MidiMap::NRPN, 4, -1 },
        { R"("mode": "14bit")", MidiMap::CC, 4, -1 },
    };

    juce::String controls, assign;
    // All cases go into one map with the ids c0, c1 and so on, so a bad control also has to leave
    // its neighbours alone.
    for (size_t i = 0; i < std::size (cases); ++i)
    {
        controls << (i > 0 ? "," : "") << R"({"id": "c)" << (int) i << "\", " << cases[i].control << "}";
        assign << (i > 0 ? "," : "") << R"({"control": "c)" << (int) i << R"(", "param": "knob"})";
    }

    ControllerRig rig;
    const auto result = rig.load (R"({"oskamap": 1, "controller": {"channel": 4, "controls": [)" + controls
                                  + R"(]}, "templates": [{"assign": [)" + assign + "]}]}");

    // Counted from the table, so a new row needs no number changed below. With these 22 rows it
    // comes to 12 skipped and 10 loaded.
    int skipped = 0;
    for (const auto& c : cases)
        if (c.number < 0)
            ++skipped;
        else
            EXPECT_EQ (rig.map->getTarget (MidiMap::MAP, c.kind, c.channel, c.number), MapRig::kKnob) << c.control;

    EXPECT_EQ (result.skipped, skipped);
    EXPECT_EQ (result.loaded, (int) std::size (cases) - skipped);
    // Holds only while the rows that load have different cells. It would also show a stray link
    // made by a control that counts as skipped.
    EXPECT_EQ ((int) rig.map->getLinks().size(), result.loaded);

    // Ranges are limited to 0..1; a word where a number belongs keeps the default.
    rig.load (R"({"oskamap": 1, "controller": {"controls": [{"id": "a", "cc": 1}, {"id": "b", "cc": 2}]},
                  "templates": [{"assign": [{"control": "a", "param": "knob", "min": -3, "max": 7},
                                            {"control": "b", "param": "knob", "min": "half", "max": "0.5"}]}]})");
    EXPECT_EQ (rig.map->getWord (MidiMap::MAP, MidiMap::CC, 1, 1), MidiMap::packWord (0, false, false, 0.0, 1.0));
    // "half" keeps the default minimum of 0, while "0.5" is read as a number.
    EXPECT_EQ (rig.map->getWord (MidiMap::MAP, MidiMap::CC, 1, 2), MidiMap::packWord (0, false, false, 0.0, 0.5));
}

// Every broken or foreign file gets its reason and leaves the loaded map, its name, the
// undo snapshot and the map file as they were.
TEST (ControllerMap, RefusedFilesChangeNothing)
{
    ControllerRig rig;
    // Something has to be loaded first, or a refusal would have nothing to spoil.
    ASSERT_TRUE (rig.load (genericMap ("Kept")).ok);
    rig.map->linkUser (MidiMap::NOTE, 3, 40, MapRig::kSwitch);
    rig.map->forget (MapRig::kChoice);   // a snapshot to keep, and a fresh file
    // Everything to compare with is taken after the last wanted change; taken earlier, it would
    // differ for reasons of the setup's own.
    const auto before = rig.map->toTree();
    const auto snapshot = rig.map->getUndoSnapshot();
    const auto fileText = rig.map->defaultFile().loadFileAsString();
    const int generation = rig.map->getGeneration();

    const std::string controls = R"("controller": {"controls": [{"id": "a", "cc": 1}]})";
    const std::string assign = R"("assign": [{"control": "a", "param": "knob"}])";
    // The flag says whether findControllerMaps still offers the file. It is true for the newer
    // versions only, which fit the product but can't be loaded.
    struct Case { const char* what; std::string text; juce::String message; bool listed; };
    // Messages with a reason after the colon come from reading, the others from loading. The
    // position is the parser's line and column: the text cut short has 29 characters, so its end
    // is at 1:30.
    const std::vector<Case> cases {
        { "not JSON", "oskamap: 1, this is not JSON", "NOT A OSKA MAP: 1:1: ERROR: EXPECTED '{' OR '['", false },
        { "cut short", R"({"oskamap": 1, "templates": [)", "NOT A OSKA MAP: 1:30: ERROR: UNEXPECTED EOF IN ARRAY DECLARATION", false },
        { "empty", "", "NOT A OSKA MAP", false },
        { "version 0", R"({"oskamap": 0, "templates": [{}]})", "NOT A OSKA MAP", false },
        { "no version", R"({"templates": [{)" + assign + "}]}", "NOT A OSKA MAP", false },
        { "version as a word", R"({"oskamap": "one", "templates": [{}]})", "NOT A OSKA MAP", false },
        { "an array", R"([{"oskamap": 1}])", "NOT A OSKA MAP", false },
        { "version 2", R"({"oskamap": 2, )" + controls + R"(, "templates": [{)" + assign + "}]}",
          "MADE FOR A NEWER OSKA: UPDATE THIS PRODUCT", true },
        { "version 99", R"({"oskamap": 99, "templates": [{}]})", "MADE FOR A NEWER OSKA: UPDATE THIS PRODUCT", true },
        { "another product's", R"({"oskamap": 1, )" + controls + R"(, "templates": [{"product": "OSKA OTHER", )" + assign + "}]}",
          "NOTHING IN THIS MAP FOR OSKA TEST", false },
        { "no templates", R"({"oskamap": 1, )" + controls + "}", "NOTHING IN THIS MAP FOR OSKA TEST", false },
        { "deep nesting", R"({"oskamap": 1, "templates": [{"x": )" + repeated ("[", 100000) + repeated ("]", 100000) + "}]}",
          "NOT A OSKA MAP: TOO DEEP", false },
        { "20 MB", R"({"oskamap": 1, "name": ")" + std::string (20 << 20, 'x') + R"(", "templates": [{}]})",
          "NOT A OSKA MAP: TOO LARGE", false },
    };

    for (const auto& c : cases)
    {
        // The same name each round keeps one file at most in the folder, which makes the listed
        // count 1 or 0.
        const auto file = rig.folder.getChildFile ("case.oskamap");
        file.deleteFile();
        // Writing zero bytes with replaceWithData deletes the file instead of leaving an empty
        // one, so the empty case uses create.
        ASSERT_TRUE (c.text.empty() ? file.create().wasOk() : file.replaceWithData (c.text.data(), c.text.size())) << c.what;

        juce::var json;
        juce::String why;
        // A file can be refused at two points. If reading fails, why already holds the reason; if
        // it succeeds, loading must refuse and its message takes that place.
        if (MidiMap::readControllerMap (file, json, why))
        {
            const auto result = rig.map->loadControllerMap (json, "case");
            EXPECT_FALSE (result.ok) << c.what;
            EXPECT_EQ (result.loaded, 0) << c.what;
            why = result.message;
        }
        EXPECT_EQ (why, c.message) << c.what;
        EXPECT_EQ (rig.map->findControllerMaps().size(), c.listed ? 1u : 0u) << c.what;

        // Compared after the search as well as the load, so looking for maps must not change
        // anything either.
        EXPECT_TRUE (rig.map->toTree().isEquivalentTo (before)) << c.what;
        EXPECT_EQ (rig.map->getMapName(), "Kept") << c.what;
        EXPECT_TRUE (rig.map->getUndoSnapshot().isEquivalentTo (snapshot)) << c.what;
        EXPECT_EQ (rig.map->defaultFile().loadFileAsString(), fileText) << c.what;
        EXPECT_EQ (rig.map->getGeneration(), generation) << c.what;
        file.deleteFile();
    }

    // Not a file at all: a folder, a FIFO (reading it would wait for ever), nothing.
    const auto fifo = rig.folder.getChildFile ("fifo.oskamap");
    // Opening a FIFO to read blocks until someone opens it to write, so the kind of file has to be
    // checked before it is opened.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    rig.folder.getChildFile ("folder.oskamap").createDirectory();
    juce::var json;
    juce::String why;
    EXPECT_FALSE (MidiMap::readControllerMap (fifo, json, why));
    EXPECT_EQ (why, "NOT A OSKA MAP: NOT A FILE");
    EXPECT_FALSE (MidiMap::readControllerMap (rig.folder.getChildFile ("folder.oskamap"), json, why));
    EXPECT_FALSE (MidiMap::readControllerMap (rig.folder.getChildFile ("gone.oskamap"), json, why));
    // One value went through all three refusals and must still be untouched.
    EXPECT_TRUE (json.isVoid());
    EXPECT_TRUE (rig.map->findControllerMaps().empty());
}

// A map that hid 90,000 levels from the depth check in a single-quoted string ended
// every start that looked for maps with a stack overflow in the framework's parser.
TEST (ControllerMap, TheMapThatHidItsDepthInSingleQuotesIsRefused)
{
    ControllerRig rig;
    const juce::File fixture (OSKA_MIDIMAP_FIXTURES "/quote-hides-depth.oskamap");
    // A fixture that is empty or cut short would not reach the depth this test is about.
    ASSERT_GT (fixture.getSize(), 90000);
    const auto file = rig.folder.getChildFile ("deep.oskamap");
    ASSERT_TRUE (fixture.copyFileTo (file));

    juce::var json;
    juce::String why;
    EXPECT_FALSE (MidiMap::readControllerMap (file, json, why));
    EXPECT_EQ (why, "NOT A OSKA MAP: TOO DEEP");
    EXPECT_TRUE (json.isVoid());

    // A sound map beside the deep one shows that a refused file doesn't end the search for the
    // rest.
    rig.write ("fits.oskamap", genericMap ("Fits"));
    const auto found = rig.map->findControllerMaps();
    ASSERT_EQ (found.size(), 1u);
    EXPECT_EQ (found[0].getFileName(), "fits.oskamap");
}

// Whatever stands where a map is looked for, it is read at once or refused with its reason,
// and left as it is; an empty file is no map.
TEST (ControllerMap, WhatIsNoFileOfAMapIsRefusedAtOnce)
{
    using namespace oska::test;
    ControllerRig rig;
    for (const auto kind : kHostileKinds)
    {
        const auto file = rig.folder.getChildFile ("hostile.oskamap");
        ASSERT_TRUE (putHostile (file, kind, oska::xml::JsonLimits().maxBytes)) << nameOf (kind);
        // Taken before anything reads the file, to show later that reading and searching left it
        // alone.
        const auto before = whatIsAt (file);

        juce::var json;
        juce::String why;
        const bool read = MidiMap::readControllerMap (file, json, why);
        // The empty file alone gets through reading, with no reason given; it is loading that
        // turns it down.
        EXPECT_EQ (read, kind == Hostile::empty) << nameOf (kind);
        EXPECT_EQ (why, kind == Hostile::empty ? juce::String()
                        : "NOT A OSKA MAP: " + juce::String (isRegular (kind) ? "TOO LARGE" : "NOT A FILE")) << nameOf (kind);
        // After a refused read json is still void, so every kind ends in the same plain message
        // here.
        EXPECT_EQ (rig.map->loadControllerMap (json, "hostile").message, "NOT A OSKA MAP") << nameOf (kind);
        EXPECT_TRUE (rig.map->findControllerMaps().empty()) << nameOf (kind);
        EXPECT_EQ (whatIsAt (file), before) << nameOf (kind);
        // What stands here need not be a regular file, and the next kind needs the same path free.
        file.deleteRecursively();
    }
}

TEST (ControllerMap, AMapWhereNothingFitsUnloadsTheOldOneUndoably)
{
    // Unlike a refused file, this one has a template for the product, so it is acted on. Neither
    // assignment finds both its ends: "gone" is no parameter, and control "b" is not declared,
    // though RANDOM is a known job. The old map is therefore unloaded, although the result is not
    // ok.
    ControllerRig rig;
    ASSERT_TRUE (rig.load (genericMap ("Old")).ok);

    const auto result = rig.load (R"({"oskamap": 1, "controller": {"controls": [{"id": "a", "cc": 1}]},
                                      "templates": [{"assign": [{"control": "a", "param": "gone"}, {"control": "b", "job": "RANDOM"}]}]})");
    EXPECT_FALSE (result.ok);
    EXPECT_EQ (result.skipped, 2);
    EXPECT_EQ (result.message, "NOTHING IN THIS MAP FOR OSKA TEST");
    EXPECT_TRUE (rig.map->getMapName().isEmpty());
    EXPECT_TRUE (rig.map->getLinks().empty());
    EXPECT_EQ (juce::parseXML (rig.map->defaultFile())->getChildByName ("CONTROLLER_MAP"), nullptr);

    ASSERT_TRUE (rig.map->canUndo());
    EXPECT_TRUE (rig.map->undoLastChange());
    EXPECT_EQ (rig.map->getMapName(), "Old");
    // Undo has to bring back the links along with the name.
    EXPECT_EQ (rig.map->getTarget (MidiMap::MAP, MidiMap::CC, 1, 1), MapRig::kKnob);
    EXPECT_FALSE (rig.map->canUndo()) << "one level only";
    EXPECT_FALSE (rig.map->undoLastChange());
}

TEST (ControllerMap, TenThousandControlsLoad)
{
    juce::String controls, assign;
    for (int i = 0; i < 10000; ++i)
    {
        // The controls fill 128 numbers on 16 channels, 2048 cells in all. Control 2047 is CC 127
        // on channel 16, and 2048 starts again at CC 0 on channel 1.
        controls << (i > 0 ? "," : "") << R"({"id": "c)" << i << R"(", "cc": )" << (i % 128)
                 << R"(, "channel": )" << (i / 128 % 16 + 1) << "}";
        assign << (i > 0 ? "," : "") << R"({"control": "c)" << i << R"(", "param": "knob"})";
    }

    ControllerRig rig;
    // Goes through a real file so that the limits of readControllerMap apply to a map of this size
    // too.
    const auto file = rig.write ("big.oskamap", R"({"oskamap": 1, "name": "Big", "controller": {"controls": [)"
                                                + controls + R"(]}, "templates": [{"assign": [)" + assign + "]}]}");
    juce::var json;
    juce::String why;
    ASSERT_TRUE (MidiMap::readControllerMap (file, json, why)) << why;
    const auto result = rig.map->loadControllerMap (json, "big");
    // Loaded counts the cells filled, not the assignments read. The later controls land on cells
    // already taken and are not counted as skipped.
    EXPECT_EQ (result.loaded, MidiMap::kCells);
    EXPECT_EQ (result.skipped, 0);
    EXPECT_EQ (result.message, "BIG  |  2048 CONTROLS");
}

TEST (ControllerMap, FoundFilesInNaturalOrder)
{
    ControllerRig rig;
    for (const char* path : { "Pads 10.oskamap", "pads 2.oskamap", "deep/er/Alpha.oskamap", ".hidden/Zed.oskamap",
                              ".secret.oskamap", "Beta.OSKAMAP" })
        rig.write (path, genericMap ("x"));
    // Of the next four files only "newer" may be listed: the others have the wrong ending, another
    // product, or text that doesn't parse.
    rig.write ("notes.txt", genericMap ("x"));
    rig.write ("other.oskamap", R"({"oskamap": 1, "templates": [{"product": "OSKA OTHER"}]})");
    rig.write ("broken.oskamap", "{");
    rig.write ("newer.oskamap", R"({"oskamap": 3, "templates": [{}]})");

    // A loop of links, a link to itself and a dangling one: each walked once or not at all.
    const auto deep = rig.folder.getChildFile ("deep");
    // The target is relative to the link's own folder, so "up" leads back to "deep". The folder
    // "deep/er" exists by now because write created it for Alpha.
    ASSERT_EQ (::symlink ("..", deep.getChildFile ("er/up").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink (rig.folder.getFullPathName().toRawUTF8(), deep.getChildFile ("home").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink ("self.oskamap", rig.folder.getChildFile ("self.oskamap").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink ("nowhere", rig.folder.getChildFile ("dangling.oskamap").getFullPathName().toRawUTF8()), 0);

    juce::StringArray names;
    for (const auto& file : rig.map->findControllerMaps())
        names.add (file.getFileNameWithoutExtension());

    // Ordered by file name, not by path, so Zed comes last although its folder starts with a dot.
    // Case is ignored and digits compare as numbers, which puts 2 before 10. Alpha can be reached
    // through both folder links, yet appears once.
    EXPECT_EQ (names.joinIntoString ("/"), ".secret/Alpha/Beta/newer/pads 2/Pads 10/Zed");
}

TEST (ControllerMap, AFolderOfTenThousandFilesIsWalkedWithinBounds)
{
    ControllerRig rig;
    const auto many = rig.folder.getChildFile ("many");
    ASSERT_TRUE (many.createDirectory());
    const auto text = genericMap ("m");
    for (int i = 0; i < 10000; ++i)
        ASSERT_TRUE (many.getChildFile ("map " + juce::String (i) + ".oskamap").replaceWithText (text));

    const auto found = rig.map->findControllerMaps();
    // All 10,000 files would fit the product, so only the limit can hold the number down.
    EXPECT_EQ ((int) found.size(), MidiMap::kMaxMapFiles);
    // Strictly less, as the names all differ: two equal neighbours would mean one file listed
    // twice.
    for (size_t i = 1; i < found.size(); ++i)
        ASSERT_LT (found[i - 1].getFileNameWithoutExtension().compareNatural (found[i].getFileNameWithoutExtension()), 0);
}

// The map's name is kept in "MIDI Map.xml": a character XML can't hold would make the
// whole file unreadable at the next start and cost every link in it.
TEST (ControllerMap, ANameTheMapFileCanHold)
{
    ControllerRig rig;
    // This link has nothing to do with the controller map, but shares its file and would be lost
    // with it.
    rig.map->linkUser (MidiMap::CC, 1, 50, MapRig::kKnob2);
    // The raw string passes the escapes on to the JSON parser, which makes the characters. XML 1.0
    // allows neither U+0001 nor U+FFFF, and a lone surrogate is no character at all.
    const auto result = rig.load (R"({"oskamap": 1, "name": "Pads\u0001 16\uffff\ud800",
                                      "controller": {"controls": [{"id": "a", "cc": 1}]},
                                      "templates": [{"assign": [{"control": "a", "param": "knob"}]}]})");
    ASSERT_TRUE (result.ok);
    EXPECT_EQ (result.name, "Pads 16");

    // A plain MapRig on purpose: the constructor of ControllerRig would delete the file that is
    // about to be read.
    MapRig next;
    juce::String why;
    EXPECT_TRUE (next.map->loadDefault (why)) << why;
    EXPECT_EQ (next.map->getMapName(), "Pads 16");
    // The user's CC 50 and the map's CC 1.
    EXPECT_EQ (next.map->getLinks().size(), 2u);

    // A map file that can't be written is told after what loaded; the map loads all the same.
    rig.map->defaultFile().deleteFile();
    // A folder in the file's place makes the write fail without relying on permissions.
    ASSERT_TRUE (rig.map->defaultFile().createDirectory());
    const auto unsaved = rig.load (genericMap ("KEYS"));
    EXPECT_TRUE (unsaved.ok);
    EXPECT_EQ (unsaved.message, "KEYS  |  1 CONTROLS  |  CAN'T WRITE MIDI MAP.XML: IT IS A FOLDER");
    // Frees the path again, so the next load can save as usual.
    rig.map->defaultFile().deleteRecursively();

    // Nothing left of the name: the file's name stands in.
    EXPECT_EQ (rig.load (R"({"oskamap": 1, "name": "\u0002", "controller": {"controls": [{"id": "a", "cc": 1}]},
                             "templates": [{"assign": [{"control": "a", "param": "knob"}]}]})", "pads").name, "pads");
}
