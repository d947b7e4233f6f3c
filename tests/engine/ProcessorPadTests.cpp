/*
 * Applies the factory pad templates one after another to a standalone processor's pad and reads
 * back the tree each leaves: the mode flag, the template name and, per slot, a target id, a corner
 * id and a down flag. The expected ids are looked up from catalogue rows, so the table speaks in
 * row numbers while the pad speaks in parameter ids. Before each template the pad is put in the
 * opposite mode, so a value the template fails to overwrite or clear stays visible.
 */
#include "ProcessorRig.h"

#include "glimmora/catalogue/ParamSpec.h"

#include <gtest/gtest.h>

// The fourteen factory pad templates by catalogue row, as the pad's menu lists them;
// a negative row pulls its corner down.
TEST (ProcessorPad, EachFactoryTemplateSetsTheTwelveSlotsOfThePad)
{
    // The sign carries the down flag: -57 means row 57 with d3 true. Row 0 could not be marked
    // this way, since it has no negative.
    struct Row { const char* name; bool corners; std::array<int, 4> rows; };
    const Row table[] = {
        { "THE FLESH",        false, { 42, 44, 45, 43 } },
        { "THE BEAM",         false, { 48, 47, 49, 50 } },
        { "NOCHE TO COLOR",   false, { 59, 62, 52, 48 } },
        { "THE AFTERGLOW",    false, { 52, 53, 54, 123 } },
        { "THE PAPER",        false, { 57, 58, 59, 62 } },
        { "THE CUT",          false, { 3, 6, 42, 52 } },
        { "THE TUBE",         false, { 47, 124, 123, 125 } },
        { "RUBBER AND LIGHT", false, { 42, 54, 52, 44 } },
        { "ONLY THE BEAM",    true,  { 48, 47, 49, 52 } },
        { "MELTDOWN",         true,  { 44, 43, 53, 52 } },
        { "THE STADIUM",      true,  { 59, 62, 54, -57 } },
        { "CLEAN PICTURE",    true,  { -42, -45, -47, -124 } },
        { "THE EFX",          false, { 161, 162, 163, 164 } },
        { "THE GENERATOR",    false, { 153, 154, 155, 165 } },
    };

    auto processor = makeProcessor (true);
    auto& pad = *processor->getPadEngine();
    const auto& factory = pad.getSetup().factory;
    // Stops the test here on a mismatch, because the loop runs to factory.size() and would index
    // past the end of a shorter table.
    ASSERT_EQ (factory.size(), std::size (table));

    for (size_t i = 0; i < factory.size(); ++i)
    {
        const auto& want = table[i];
        SCOPED_TRACE (want.name);
        EXPECT_EQ (factory[i].name, want.name);

        // Start from the other mode with every slot filled, so each write shows.
        pad.applyTemplate (oska::pad::cornersTemplate ("X", { "glow", "glow", "glow", "glow" }, { true, true, true, true }), false);
        // Set by hand after the corners template, which is not the mode that uses the t slots.
        pad.set ("t0", "glow");
        pad.set ("corners", ! want.corners);
        pad.applyTemplate (factory[i], true);

        const auto tree = pad.padTree();
        EXPECT_EQ ((bool) tree["corners"], want.corners);
        EXPECT_EQ (tree["template"].toString(), want.name);

        for (int slot = 0; slot < 4; ++slot)
        {
            const int row = std::abs (want.rows[(size_t) slot]);
            const auto id = oska::glimmora::getParamSpec (row).id;
            const auto s = juce::String (slot);
            // The mode decides which of t and c holds the id; the other must read as an empty
            // string.
            EXPECT_EQ (tree["t" + s].toString(), want.corners ? juce::String() : id) << slot;
            EXPECT_EQ (tree["c" + s].toString(), want.corners ? id : juce::String()) << slot;
            EXPECT_EQ ((bool) tree["d" + s], want.rows[(size_t) slot] < 0) << slot;
            EXPECT_GE (pad.target (slot), 0) << "every factory target is one the pad may move: " << id;
        }
    }
}
