/*
 * Turns the parts of a saved state into ValueTree elements and reads them back. The checking sits
 * in the readers: whole numbers pass through readWhole, which builds on readNumber, and shore
 * values are parsed and clamped token by token. A shore travels as text in which a row without a
 * value has no token, and the rides number tells readShores what such a gap means.
 * updateOldEarBands works on the tree it is given; planRestore calls it only after versionBefore
 * has found the state old enough.
 */
#include "glimmora/state/StateElements.h"

#include "glimmora/catalogue/Rows.h"
#include "oska/xml/Decimal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <limits>

namespace oska::glimmora::state
{
namespace
{
// Marks a row for which a shore holds no value. NaN is unequal even to itself, so test for it with
// std::isnan, not with ==.
constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
}

double readNumber (const juce::var& value, double def)
{
    if (value.isVoid() || value.isUndefined())
        return def;

    double number = def;
    if (value.isString())
    {
        const auto text = value.toString().trim();
        if (text.isEmpty())
            return def;
        number = oska::xml::decimalOf (text);
    }
    else if (value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
    {
        // A bool counts as a number here: true reads as 1, false as 0.
        number = (double) value;
    }
    else
    {
        return def;
    }

    // One check covers both branches, so an infinite or NaN result falls back to def whichever
    // type it came from.
    return std::isfinite (number) ? number : def;
}

int readWhole (const juce::var& value, int def, int lo, int hi)
{
    // NaN as the fallback keeps "nothing usable" apart from every real number, including one that
    // equals def.
    const double number = readNumber (value, std::numeric_limits<double>::quiet_NaN());
    if (std::isnan (number))
        return juce::jlimit (lo, hi, def);
    // The limits are compared as doubles before the cast, because converting a double outside
    // int's range is undefined. With limits 0..16, "1e308" gives 16, "-0.9" gives 0 and "3.7"
    // gives 3.
    const double whole = std::trunc (number);
    if (whole <= (double) lo)
        return lo;
    if (whole >= (double) hi)
        return hi;
    return (int) whole;
}

juce::ValueTree writeMidiSettings (const MidiSettings& settings)
{
    juce::ValueTree element ("MIDI_SETTINGS");
    element.setProperty ("channel", settings.channel, nullptr);
    element.setProperty ("programChange", settings.programChange, nullptr);
    element.setProperty ("thru", settings.thru, nullptr);
    element.setProperty ("outChannel", settings.outChannel, nullptr);
    return element;
}

MidiSettings readMidiSettings (const juce::ValueTree& element)
{
    MidiSettings settings;
    if (! element.isValid())
        return settings;

    settings.channel = readWhole (element.getProperty ("channel"), 0, 0, 16);
    // A missing property would convert to false, so the default of true has to be chosen by hand.
    settings.programChange = element.hasProperty ("programChange") ? (bool) element.getProperty ("programChange") : true;
    settings.thru = element.hasProperty ("thru") ? (bool) element.getProperty ("thru") : false;
    settings.outChannel = readWhole (element.getProperty ("outChannel"), 1, 1, 16);
    return settings;
}

juce::ValueTree writeSync (const SyncSettings& sync)
{
    juce::ValueTree element ("SYNC");
    element.setProperty ("mode", sync.mode, nullptr);
    element.setProperty ("nudge", sync.nudge, nullptr);
    element.setProperty ("start", sync.start, nullptr);
    return element;
}

SyncSettings readSync (const juce::ValueTree& element)
{
    SyncSettings sync;
    if (! element.isValid())
        return sync;

    // Everything above zero after truncation is mode 1 and the rest is mode 0: "7" clamps to 1 and
    // gives 1, "-3" clamps to -1 and gives 0, "0.5" truncates to 0. A missing mode gives 1.
    sync.mode = readWhole (element.getProperty ("mode"), 1, -1, 1) > 0 ? 1 : 0;
    sync.nudge = readWhole (element.getProperty ("nudge"), 0, -80, 80);
    sync.start = readWhole (element.getProperty ("start"), 0, 0, 2);
    return sync;
}

juce::ValueTree writePool (const juce::StringArray& paths)
{
    juce::ValueTree element ("POOL");
    for (const auto& path : paths)
    {
        juce::ValueTree item ("ITEM");
        item.setProperty ("path", path, nullptr);
        element.appendChild (item, nullptr);
    }
    return element;
}

juce::StringArray readPool (const juce::ValueTree& element)
{
    juce::StringArray paths;
    for (const auto& child : element)
    {
        if (! child.hasType ("ITEM"))
            continue;
        const auto path = child.getProperty ("path").toString();
        if (path.isNotEmpty())
            paths.add (path);
    }
    return paths;
}

juce::ValueTree writeWords (const juce::String& text)
{
    juce::ValueTree element ("WORDS");
    element.setProperty ("text", text, nullptr);
    return element;
}

juce::String readWords (const juce::ValueTree& element)
{
    return element.getProperty ("text").toString();
}

juce::String shoreValueText (float value)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%g", (double) value);
    return text;
}

juce::String shoreValuesText (const ValueSet& values)
{
    juce::StringArray tokens;
    for (int row = 0; row < kParamCount; ++row)
    {
        const float value = values[(size_t) row];
        // Left-out rows come back as NaN in readShores, because writeShores marks the element with
        // rides 3.
        if (std::isnan (value) || vaivenNeverMoves (row))
            continue;
        tokens.add (getParamSpec (row).id + "=" + shoreValueText (value));
    }
    return tokens.joinIntoString (" ");
}

juce::ValueTree writeShores (const StoredShores& shores)
{
    juce::ValueTree element ("VAIVEN");
    for (int index = 1; index < (int) shores.size(); ++index)
    {
        const auto& shore = shores[(size_t) index];
        if (! shore.has_value())
            continue;

        juce::ValueTree child ("SHORE");
        child.setProperty ("index", index, nullptr);
        // Readers take rides of 3 or more to mean that a row without a token is empty. A lower
        // number would fill the gaps with the rows' defaults.
        child.setProperty ("rides", 3, nullptr);
        child.setProperty ("name", shore->name, nullptr);
        child.setProperty ("values", shoreValuesText (shore->values), nullptr);
        element.appendChild (child, nullptr);
    }
    return element;
}

StoredShores readShores (const juce::ValueTree& element)
{
    StoredShores shores;

    for (const auto& child : element)
    {
        if (! child.hasType ("SHORE"))
            continue;

        // The limits reach one past 1..7 on both sides, so a bad index clamps to a value the next
        // test rejects. "12" becomes 8 and is skipped; limits of 1..7 would have turned it into
        // shore 7.
        const int index = readWhole (child.getProperty ("index"), 0, -1, 8);
        if (index < 1 || index > 7)
            continue;

        // A missing rides reads as 0, so such a shore is treated like those of fewer than three
        // rides.
        const int rides = readWhole (child.getProperty ("rides"), 0, 0, 1 << 20);

        StoredShore shore;
        shore.name = child.getProperty ("name").toString();
        // The starting value of each row, kept where no usable token follows: empty from three
        // rides on, the row's default before that.
        for (int row = 0; row < kParamCount; ++row)
            shore.values[(size_t) row] = rides >= 3 ? kNone : getParamSpec (row).def;

        const auto tokens = juce::StringArray::fromTokens (child.getProperty ("values").toString(), " ", "");
        for (const auto& token : tokens)
        {
            const int equals = token.indexOfChar ('=');
            // Also passes over the empty tokens that doubled spaces leave behind. When an id
            // appears twice, the later usable token wins.
            if (equals < 0)
                continue;
            const int row = rowOfCatalogueId (token.substring (0, equals));
            if (row < 0)
                continue;
            const double value = oska::xml::decimalOf (token.substring (equals + 1));
            if (! std::isfinite (value))
                continue;
            const auto& spec = getParamSpec (row);
            // Clamped as a double before narrowing, since a finite double such as 1e308 does not
            // fit a float.
            shore.values[(size_t) row] = (float) juce::jlimit ((double) spec.min, (double) spec.max, value);
        }

        // Shores of fewer rides were taken as shores are now, so they never held these rows.
        if (rides < 3)
            for (int row = 0; row < kParamCount; ++row)
                if (takenShoreLeavesEmpty (row))
                    shore.values[(size_t) row] = kNone;

        shores[(size_t) index] = std::move (shore);
    }

    return shores;
}

bool versionBefore (const juce::String& version, const juce::String& other)
{
    return version.compareNatural (other) < 0;
}

bool updateOldEarBands (juce::ValueTree& root)
{
    const int oldBands[4] = { 1, 2, 3, 1 };

    juce::ValueTree sources[4], bands[4];
    for (int ear = 0; ear < 4; ++ear)
    {
        // Relies on the source rows of the four ears being consecutive, and the band rows
        // likewise.
        sources[ear] = root.getChildWithProperty ("id", getParamSpec (rows::earSource + ear).id);
        bands[ear] = root.getChildWithProperty ("id", getParamSpec (rows::earBand + ear).id);
        if (! sources[ear].isValid() || ! bands[ear].isValid())
            return false;
    }

    const auto wholeOf = [] (const juce::ValueTree& child)
    {
        // A missing or unreadable value gives NaN, which differs from every number, so the
        // comparison below fails and nothing is changed.
        return std::trunc (readNumber (child.getProperty ("value"), std::numeric_limits<double>::quiet_NaN()));
    };

    // All eight values are checked before the first write, so the tree is either fully updated or
    // left untouched.
    for (int ear = 0; ear < 4; ++ear)
        if (wholeOf (sources[ear]) != 0.0 || wholeOf (bands[ear]) != (double) oldBands[ear])
            return false;

    // ValueTree objects are handles to shared nodes, so this changes root itself. The four ears
    // get bands 4, 5, 6 and 7.
    for (int ear = 0; ear < 4; ++ear)
        bands[ear].setProperty ("value", 4 + ear, nullptr);
    return true;
}
}
