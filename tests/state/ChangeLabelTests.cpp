#include "glimmora/state/ChangeLabel.h"

#include <gtest/gtest.h>

using namespace oska::glimmora;

namespace
{
// A row's text as a parameter would give it: the value with one decimal, or the long,
// padded text some rows have.
juce::String textOf (int row, float value)
{
    if (row == 61)
        return "   " + juce::String::repeatedString ("LONG", 10) + "   ";
    return juce::String (value, 1);
}

ValueSet with (std::initializer_list<std::pair<int, float>> moved)
{
    ValueSet values {};
    for (auto [row, value] : moved)
        values[(size_t) row] = value;
    return values;
}
}

// The label names the lowest row that moved, with its texts when it is the only one;
// a difference of 1e-6 or less is no move.
TEST (ChangeLabel, NamesWhatMoved)
{
    const struct
    {
        ValueSet after;
        juce::String label;
    } cases[] = {
        { with ({}), "CHANGE" },
        { with ({ { 52, 0.6f } }), "GLOW  0.0 > 0.6" },
        { with ({ { 150, 1.0f }, { 52, 0.6f }, { 41, 1.0f } }), "DISTORT + 2 MORE" },
        { with ({ { 52, 1.0e-6f } }), "CHANGE" },
        { with ({ { 52, 2.0e-6f } }), "GLOW  0.0 > 0.0" },
        // A text longer than 24 characters is cut there, then trimmed.
        { with ({ { 61, 3.0f } }), "PALETTE  " + juce::String::repeatedString ("LONG", 6).substring (0, 21) + " > "
                                       + juce::String::repeatedString ("LONG", 6).substring (0, 21) },
    };
    for (const auto& c : cases)
        EXPECT_EQ (state::changeLabel (with ({}), c.after, textOf), c.label);

    EXPECT_EQ (state::changedRows (with ({}), with ({ { 316, -1.0f }, { 0, 1.0f } })), juce::Array<int> ({ 0, 316 }));
}

TEST (ChangeLabel, TextsAreAtMost24CharactersTrimmed)
{
    EXPECT_EQ (state::labelText ("  0.40  "), "0.40");
    EXPECT_EQ (state::labelText (juce::String::repeatedString ("X", 30)), juce::String::repeatedString ("X", 24));
    EXPECT_EQ (state::labelText (juce::String::repeatedString ("X", 23) + "  Y"), juce::String::repeatedString ("X", 23));
}
