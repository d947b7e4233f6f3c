/*
 * Reads the launch arguments into a plan and then carries the plan out on the editor's door.
 * Reading changes nothing in the door: it collects row and preset steps, pool paths, generator
 * clips, a page and the arguments it could not use. Applying runs the steps in order, then widens
 * the paths into a file list cut to the pool's size, and swaps the pool only if that list differs
 * from the present one. What was ignored or left out comes back as one status line.
 */
#include "glimmora/editor/CommandLine.h"
#include "glimmora/catalogue/NameLists.h"
#include "glimmora/door/EditorDoor.h"
#include "glimmora/catalogue/ParamSpec.h"
#include "glimmora/catalogue/Rows.h"
#include "glimmora/media/Media.h"
#include "glimmora/media/Pool.h"
#include "glimmora/state/FactoryPresets.h"
#include "oska/xml/Decimal.h"

#include <sys/stat.h>

#include <cmath>
#include <limits>

namespace oska::glimmora
{
namespace
{
// Page numbers are held to 0..6.
constexpr int kLastPage = 6;
constexpr int kLongestName = 64;      // longer than any generator's or preset's name
constexpr int kShownIgnored = 4;
constexpr int kShownLength = 40;

// A letter as a name compares: in capitals, a Latin letter's accent left out (É as E, Í as I).
juce::juce_wchar plainCapital (juce::juce_wchar c)
{
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 'A';
    // Capitals, digits and whatever lies outside the accented Latin-1 block compare as they are.
    if (c < 0xC0 || c > 0xFF)
        return c;
    // The division sign sits among the small letters; taking 0x20 off would turn it into the
    // multiplication sign.
    if (c == 0xF7)
        return c;
    // The capital of this letter lies outside the block, and 0xFF less 0x20 would give 0xDF, the
    // sharp s.
    if (c == 0xFF)
        return 'Y';
    // Small letters lie 0x20 above their capitals: é is 0xE9, becomes 0xC9, and entry 9 of the
    // table gives E.
    if (c >= 0xE0)
        c -= 0x20;
    // One entry for each code from 0xC0 to 0xDF, so the index below stays within 0..31. Characters
    // without a plain letter stand for themselves.
    static constexpr juce::juce_wchar kPlain[] = { 'A', 'A', 'A', 'A', 'A', 'A', 0xC6, 'C', 'E', 'E', 'E',
                                                   'E', 'I', 'I', 'I', 'I', 0xD0, 'N', 'O', 'O', 'O', 'O',
                                                   'O', 0xD7, 0xD8, 'U', 'U', 'U', 'U', 'Y', 0xDE, 0xDF };
    return kPlain[c - 0xC0];
}

juce::String plainName (const juce::String& name)
{
    juce::String plain;
    for (auto p = name.getCharPointer(); ! p.isEmpty();)
        plain += juce::String::charToString (plainCapital (p.getAndAdvance()));
    return plain;
}

// The indexes of the names that the argument names.
std::vector<int> namedBy (const juce::String& argument, const juce::StringArray& plainNames)
{
    // A list, since two names may become equal once case and accents are gone; the callers then
    // use every match.
    std::vector<int> found;
    if (argument.length() > kLongestName)
        return found;
    const auto plain = plainName (argument);
    for (int i = 0; i < plainNames.size(); ++i)
        if (plainNames[i] == plain)
            found.push_back (i);
    return found;
}

// Keeps the order, so an index found here also fits the original list.
juce::StringArray plainNamesOf (const juce::StringArray& names)
{
    juce::StringArray plain;
    for (const auto& name : names)
        plain.add (plainName (name));
    return plain;
}

// What a path argument names: the file, or none where it names nothing the pool could take.
bool poolPathOf (const juce::String& argument, const juce::File& home, juce::File& file)
{
    // Extra slashes after "~/" are trimmed because getChildFile takes a path with a leading slash
    // as absolute: "~//a.png" would otherwise leave the home folder.
    if (argument == "~")
        file = home;
    else if (argument.startsWith ("~/"))
        file = home.getChildFile (argument.substring (2).trimCharactersAtStart ("/"));
    else if (argument.startsWith ("/"))
        file = juce::File (argument);
    else
        return false;   // "~name": another user's home is no path of ours

    struct stat info {};
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return false;
    // A folder passes without a look inside; a file must be a regular one of picture or video
    // type, which keeps out pipes and devices. stat follows links, so a link counts as what it
    // points to.
    return S_ISDIR (info.st_mode) || (S_ISREG (info.st_mode) && media::isPictureOrVideo (file));
}

// Makes an argument fit for the status line: control characters become "?", and 41 characters or
// more are cut to 40 followed by "...".
juce::String shown (const juce::String& argument)
{
    if (argument.isEmpty())
        return "\"\"";
    juce::String text;
    int count = 0;
    for (auto p = argument.getCharPointer(); ! p.isEmpty() && count < kShownLength; ++count)
    {
        const auto c = p.getAndAdvance();
        text += (c < 0x20 || c == 0x7F) ? juce::String ("?") : juce::String::charToString (c);
    }
    return argument.length() > kShownLength ? text + "..." : text;
}
}

CommandLinePlan readCommandLine (const juce::StringArray& arguments, const juce::File& home)
{
    CommandLinePlan plan;
    const auto generatorNames = getGeneratorNames();
    const auto plainGenerators = plainNamesOf (generatorNames);
    juce::StringArray presetNames;
    for (const auto& preset : getFactoryPresets())
        presetNames.add (preset.name);
    const auto plainPresets = plainNamesOf (presetNames);

    const int count = arguments.size();
    // An option and its values go in as one entry, so "--grow x" counts as one ignored item.
    const auto ignore = [&plan, &arguments] (int first, int n)
    {
        juce::StringArray words;
        for (int k = first; k < first + n; ++k)
            words.add (arguments[k]);
        plan.ignored.add (words.joinIntoString (" "));
    };
    // Values are held to the row's own range here, so a plan holds no row value outside it.
    const auto setRow = [&plan] (int row, double value)
    {
        const auto& spec = getParamSpec (row);
        plan.steps.push_back ({ CommandLineStep::Kind::setRow, row, juce::jlimit ((double) spec.min, (double) spec.max, value), -1 });
    };

    for (int i = 0; i < count;)
    {
        const auto& argument = arguments[i];
        // An option without enough arguments after it matches no branch below and is ignored on
        // its own; what follows it is then read as an argument in its own right.
        const bool oneFollows = i + 1 < count;
        double number = 0.0;

        if (argument == "--gen" && oneFollows)
        {
            const auto found = namedBy (arguments[i + 1], plainGenerators);
            for (const int index : found)
            {
                // Clips are numbered from 1 in the order given. Each --gen adds a clip and also
                // sets the generator row, so with several the last one decides the row.
                plan.generatorClips.add (media::generatorFile (generatorNames[index], plan.generatorClips.size() + 1));
                setRow (rows::generator, index);
            }
            if (found.empty())
                ignore (i, 2);
            // The value is stepped over even when it named nothing, so it is not read again as a
            // path or an option.
            i += 2;
        }
        else if ((argument == "--grow" || argument == "--page") && oneFollows)
        {
            // Grow is rounded and then held to its range by setRow. The page is limited before
            // rounding, which keeps lround within int: 2.5 gives 3 and 99 gives 6. A later --page
            // replaces an earlier one.
            if (! oska::xml::readFiniteDecimal (arguments[i + 1], number))
                ignore (i, 2);
            else if (argument == "--grow")
                setRow (rows::genGrow, std::round (number));
            else
                plan.page = (int) std::lround (juce::jlimit (0.0, (double) kLastPage, number));
            i += 2;
        }
        else if (argument == "--set" && i + 2 < count)
        {
            // An unknown id gives a negative row, and then all three words are ignored together.
            const int row = rowOfCatalogueId (arguments[i + 1]);
            if (row >= 0 && oska::xml::readFiniteDecimal (arguments[i + 2], number))
                setRow (row, number);
            else
                ignore (i, 3);
            i += 3;
        }
        else if (argument == "--preset" && oneFollows)
        {
            const auto found = namedBy (arguments[i + 1], plainPresets);
            for (const int index : found)
                plan.steps.push_back ({ CommandLineStep::Kind::loadPreset, -1, 0.0, index });
            if (found.empty())
                ignore (i, 2);
            i += 2;
        }
        else if (argument.startsWith ("~") || argument.startsWith ("/"))
        {
            juce::File file;
            if (poolPathOf (argument, home, file))
                plan.paths.add (file.getFullPathName());
            else
                ignore (i, 1);
            i += 1;
        }
        else
        {
            ignore (i, 1);
            i += 1;
        }
    }
    return plan;
}

PoolOpening poolOpeningOf (const CommandLinePlan& plan)
{
    // Every file the walks find is counted, so that the text can say how many did not fit.
    auto all = Pool::expand (plan.paths, std::numeric_limits<int>::max(), { Pool::walkEntries, Pool::walkDepth });
    // Generator clips come after the files from paths, so they are the first to be left out when
    // the pool overflows.
    all.addArray (plan.generatorClips);

    PoolOpening opening;
    opening.files.addArray (all, 0, juce::jmin (all.size(), Pool::maxSlots));
    opening.leftOut = all.size() - opening.files.size();
    return opening;
}

// Order counts: the same files in another sequence make a new pool. An empty list means the launch
// named nothing usable, and the present pool stays.
bool opensNewPool (const juce::Array<juce::File>& files, const juce::Array<juce::File>& pool)
{
    if (files.isEmpty())
        return false;
    if (files.size() != pool.size())
        return true;
    for (int i = 0; i < files.size(); ++i)
        if (files[i].getFullPathName() != pool[i].getFullPathName())
            return true;
    return false;
}

juce::String poolOpenedLabel (int files)
{
    return "POOL  OPENED " + juce::String (files) + " FILES";
}

juce::String commandLineReport (const CommandLinePlan& plan, const PoolOpening& opening)
{
    juce::StringArray fields;
    if (! plan.ignored.isEmpty())
    {
        juce::StringArray first;
        // With six ignored arguments the text shows four and "AND 2 MORE".
        for (int i = 0; i < juce::jmin (kShownIgnored, plan.ignored.size()); ++i)
            first.add (shown (plan.ignored[i]));
        auto text = "IGNORED: " + first.joinIntoString (", ");
        if (plan.ignored.size() > kShownIgnored)
            text << " AND " << (plan.ignored.size() - kShownIgnored) << " MORE";
        fields.add (text);
    }
    if (opening.leftOut > 0)
        fields.add ("THE POOL HOLDS " + juce::String (Pool::maxSlots) + ": " + juce::String (opening.leftOut) + " LEFT OUT");

    // An empty text means there is nothing to report.
    if (fields.isEmpty())
        return {};
    return "COMMAND LINE  |  " + fields.joinIntoString ("  |  ");
}

juce::String applyCommandLine (EditorDoor& door, const CommandLinePlan& plan)
{
    // Steps run in the order they were given, so a row set after a preset changes the preset's
    // value, while a preset loaded later may replace the row's.
    for (const auto& step : plan.steps)
    {
        if (step.kind == CommandLineStep::Kind::loadPreset)
        {
            // A preset step has row -1, so it must not reach the row code below.
            door.loadFactoryPreset (step.preset);
            continue;
        }
        auto* parameter = door.getRowParameter (step.row);
        // A row already at its value is skipped, so the host gets no gesture for a change that is
        // none.
        if (parameter == nullptr || std::abs (door.getRawValue (step.row) - step.value) <= 1e-6)
            continue;
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) step.value));
        parameter->endChangeGesture();
    }

    const auto opening = poolOpeningOf (plan);
    // Naming the files that are already in the pool opens no step and leaves the pool alone. The
    // plan's page is not used here; it is left to the caller.
    if (opensNewPool (opening.files, door.getPoolFiles()))
    {
        door.beginStep (poolOpenedLabel (opening.files.size()));
        door.swapPool (opening.files);
    }
    return commandLineReport (plan, opening);
}
}
