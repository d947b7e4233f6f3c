// Controller maps: JSON files ("*.oskamap") under the shared Controllers folder that tie
// the controls of one MIDI controller to the jobs and parameters of the family's products.

#include "oska/midimap/MidiMap.h"

#include "oska/folders/GuardedRead.h"
#include "oska/xml/Decimal.h"
#include "oska/xml/JsonLimits.h"
#include "oska/xml/SafeXml.h"
#include "oska/xml/WritableXml.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <utility>

namespace oska
{
namespace
{
// A number of the file, or nothing when the value is none: a JSON number, or a text
// that holds one and nothing else. A word, a bool or an object where a number belongs
// counts as missing, so "cc": "loud" can never quietly become CC 0.
std::optional<double> numberIn (const juce::var& value)
{
    if (value.isInt() || value.isInt64() || value.isDouble())
    {
        const double v = value;
        return std::isfinite (v) ? std::optional<double> (v) : std::nullopt;
    }

    if (value.isString())
    {
        const auto text = value.toString().trim().toStdString();
        char* end = nullptr;
        const double v = std::strtod (text.c_str(), &end);
        if (! text.empty() && end == text.c_str() + text.size() && std::isfinite (v))
            return v;
    }

    return std::nullopt;
}

// A whole number limited to lo..hi, the fallback when the value is missing or no number.
int limitedInt (const juce::var& value, int fallback, int lo, int hi)
{
    const auto v = numberIn (value);
    return v ? (int) std::clamp (std::trunc (*v), (double) lo, (double) hi) : std::clamp (fallback, lo, hi);
}

double limitedUnit (const juce::var& value, double fallback)
{
    const auto v = numberIn (value);
    return std::clamp (v ? *v : fallback, 0.0, 1.0);
}

// A name of the file: texts, and numbers written as names.
juce::String textIn (const juce::var& value)
{
    if (value.isString() || value.isInt() || value.isInt64())
        return value.toString();
    return {};
}

// The map's name goes into "MIDI Map.xml", menus and the status line: one line of text,
// so line ends and tabs are left out with the characters XML can't hold.
juce::String nameIn (const juce::var& value)
{
    const auto text = textIn (value);
    juce::String name;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (c >= 0x20 && oska::xml::canHold (c))
            name += juce::String::charToString (c);
    }
    return name;
}

bool has (const juce::var& object, const char* key)
{
    const auto* o = object.getDynamicObject();
    return o != nullptr && o->hasProperty (key);
}

// A template's "product"; missing (or null) means every product.
juce::var productOf (const juce::var& templ)
{
    const auto& p = templ["product"];
    return p.isVoid() ? juce::var ("*") : p;
}

// One control of "controller"; nothing when it has no number in its kind's range.
std::optional<MidiMap::Control> readControl (const juce::var& control, int defaultChannel)
{
    MidiMap::Control c;
    c.channel = limitedInt (control["channel"], defaultChannel, 1, MidiMap::kChannels);
    c.mode = MidiMap::parseMode (control["mode"].isVoid() ? juce::String ("absolute") : control["mode"].toString());

    // The first key present decides the kind, even when it holds null.
    const char* key = "cc";
    int highest = 127;
    c.kind = MidiMap::CC;
    if (has (control, "note"))
        key = "note", c.kind = MidiMap::NOTE;
    else if (has (control, "nrpn"))
        key = "nrpn", c.kind = MidiMap::NRPN, highest = 16383;

    const auto number = has (control, key) ? numberIn (control[key]) : std::optional<double> (-1.0);
    if (! number || std::trunc (*number) < 0.0 || std::trunc (*number) > (double) highest)
        return std::nullopt;

    c.number = (int) std::trunc (*number);
    return c;
}

bool isMapFileName (const juce::File& file)
{
    return file.getFileName().endsWithIgnoreCase (".oskamap");
}

// Walks a folder and its subfolders (hidden ones too) for map files, within bounds: a
// folder reached twice (through a symbolic link, or a loop of them) is walked once, and
// the walk ends after maxEntries entries or when found says stop.
void walkForMaps (const juce::File& top, int maxEntries, int maxDepth,
                  const std::function<bool (const juce::File&, std::int64_t)>& found)
{
    std::set<std::pair<dev_t, ino_t>> seen;
    std::vector<std::pair<juce::File, int>> pending { { top, 0 } };
    int entries = 0;

    while (! pending.empty())
    {
        const auto [folder, depth] = pending.back();
        pending.pop_back();

        struct stat info {};
        if (::stat (folder.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISDIR (info.st_mode)
            || ! seen.insert ({ info.st_dev, info.st_ino }).second)
            continue;

        std::vector<juce::File> subfolders;

        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        {
            if (++entries > maxEntries)
                return;

            const auto file = entry.getFile();
            if (entry.isDirectory())
            {
                if (depth < maxDepth)
                    subfolders.push_back (file);
            }
            else if (isMapFileName (file) && ! found (file, entry.getFileSize()))
            {
                return;
            }
        }

        // Walked in name order, so that the bounds cut the same files every time.
        std::sort (subfolders.begin(), subfolders.end(),
                   [] (const juce::File& a, const juce::File& b) { return a.getFileName() > b.getFileName(); });
        for (const auto& sub : subfolders)
            pending.emplace_back (sub, depth + 1);
    }
}
}

int MidiMap::matchesProduct (const juce::var& p) const
{
    if (const auto* list = p.getArray())
    {
        int best = 0;
        for (const auto& element : *list)
            best = std::max (best, matchesProduct (element));
        return best;
    }

    if (! p.isString())
        return 0;

    const auto text = p.toString().trim().toUpperCase();
    if (text.isEmpty() || text == "*" || text == "ALL" || text == "OSKA ALL")
        return 1;

    const auto full = product.trim().toUpperCase();
    const auto shortName = full.startsWith ("OSKA ") ? full.substring (5).trim() : full;

    if (text == full || text == shortName || text == "OSKA " + shortName)
        return 2;

    return 0;
}

bool MidiMap::fitsProduct (const juce::var& json) const
{
    if (! json.isObject() || limitedInt (json["oskamap"], 0, 0, 1 << 30) < 1)
        return false;

    const auto* templates = json["templates"].getArray();
    if (templates == nullptr)
        return false;

    for (const auto& templ : *templates)
        if (templ.isObject() && matchesProduct (productOf (templ)) > 0)
            return true;

    return false;
}

bool MidiMap::readControllerMap (const juce::File& file, juce::var& json, juce::String& whyNot)
{
    json = juce::var();
    whyNot = {};

    const oska::xml::JsonLimits limits;
    juce::MemoryBlock data;
    juce::String why;

    if (! oska::folders::readGuarded (file, limits.maxBytes, data, why))
    {
        whyNot = "NOT A OSKA MAP: " + why;
        return false;
    }

    auto* text = static_cast<const char*> (data.getData());
    auto size = data.getSize();
    if (size >= 3 && (unsigned char) text[0] == 0xef && (unsigned char) text[1] == 0xbb && (unsigned char) text[2] == 0xbf)
        text += 3, size -= 3;   // a byte-order mark, as some editors write

    juce::var parsed;
    if (! oska::xml::parseJson (text, size, parsed, why, limits))
    {
        whyNot = "NOT A OSKA MAP: " + why;
        return false;
    }

    json = parsed;
    return true;
}

std::vector<juce::File> MidiMap::findControllerMaps() const
{
    std::vector<juce::File> files;
    for (auto& found : findNamedControllerMaps())
        files.push_back (std::move (found.file));
    return files;
}

std::vector<MidiMap::FoundMap> MidiMap::findNamedControllerMaps() const
{
    std::vector<FoundMap> kept;
    int filesRead = 0;
    std::int64_t bytesRead = 0;

    walkForMaps (controllersFolder(), kMaxFolderEntries, kMaxFolderDepth, [&] (const juce::File& file, std::int64_t size)
    {
        // Files beyond the size limit are refused unread and cost nothing.
        if (size <= (std::int64_t) oska::xml::JsonLimits().maxBytes)
            bytesRead += std::max<std::int64_t> (size, 0);
        if (++filesRead > kMaxMapFiles || bytesRead > kMaxBytesRead)
            return false;

        juce::var json;
        juce::String why;
        if (readControllerMap (file, json, why) && fitsProduct (json))
            kept.push_back ({ file, controllerMapName (json, file.getFileNameWithoutExtension()) });
        return true;
    });

    std::sort (kept.begin(), kept.end(), [] (const FoundMap& a, const FoundMap& b)
    {
        const int order = a.file.getFileNameWithoutExtension().compareNatural (b.file.getFileNameWithoutExtension(), false);
        return order != 0 ? order < 0 : a.file.getFullPathName() < b.file.getFullPathName();
    });
    return kept;
}

int MidiMap::resolveTarget (const juce::var& assignment, const std::map<juce::String, int>& ids) const
{
    // The first key present names the target; a name that is no text names nothing.
    if (has (assignment, "param"))
    {
        const auto& id = assignment["param"];
        if (! id.isString())
            return -1;
        const auto found = ids.find (id.toString());
        return found != ids.end() ? found->second : -1;
    }

    for (const char* key : { "job", "action" })
        if (has (assignment, key))
            return assignment[key].isString() ? findJob (assignment[key].toString()) : -1;

    return -1;
}

juce::String MidiMap::controllerMapName (const juce::var& json, const juce::String& fallbackName)
{
    const auto name = json.isObject() ? nameIn (json["name"]) : juce::String();
    return name.trim().isNotEmpty() ? name : fallbackName;
}

MidiMap::LoadResult MidiMap::loadControllerMap (const juce::var& json, const juce::String& fallbackName)
{
    LoadResult result;
    const auto productUpper = product.toUpperCase();

    const double version = json.isObject() && numberIn (json["oskamap"]) ? std::trunc (*numberIn (json["oskamap"])) : 0.0;
    if (version < 1.0)
    {
        result.message = "NOT A OSKA MAP";
        return result;
    }
    if (version >= 2.0)
    {
        result.message = "MADE FOR A NEWER OSKA: UPDATE THIS PRODUCT";
        return result;
    }
    if (! fitsProduct (json))
    {
        result.message = "NOTHING IN THIS MAP FOR " + productUpper;
        return result;
    }

    // The physical controls by id; a later control with an id replaces an earlier one.
    std::map<juce::String, Control> controls;
    const auto& controller = json["controller"];
    const int defaultChannel = limitedInt (controller["channel"], 1, 1, kChannels);

    if (const auto* list = controller["controls"].getArray())
        for (const auto& control : *list)
        {
            const auto id = control.isObject() ? textIn (control["id"]) : juce::String();
            if (id.isEmpty())
                continue;
            if (const auto c = readControl (control, defaultChannel))
                controls[id] = *c;
        }

    std::map<juce::String, int> ids;
    for (size_t i = 0; i < params.size(); ++i)
        if (params[i] != nullptr)
            ids.emplace (params[i]->getParameterID(), (int) i);

    takeUndoSnapshot();
    mapLayer.clear();

    const auto* templates = json["templates"].getArray();

    // Generic templates first, then this product's: a later link on a control replaces
    // the earlier one, so the product's own assignments win.
    for (int pass = 1; pass <= 2 && templates != nullptr; ++pass)
        for (const auto& templ : *templates)
        {
            if (! templ.isObject() || matchesProduct (productOf (templ)) != pass)
                continue;

            const auto* assignments = templ["assign"].getArray();
            if (assignments == nullptr)
                continue;

            for (const auto& a : *assignments)
            {
                const auto found = a.isObject() ? controls.find (textIn (a["control"])) : controls.end();
                const int target = a.isObject() ? resolveTarget (a, ids) : -1;

                if (found == controls.end() || target < 0)
                {
                    ++result.skipped;
                    continue;
                }

                const auto& c = found->second;
                const int mode = has (a, "mode") ? parseMode (a["mode"].toString()) : c.mode;
                const auto word = packWord (mode, oska::xml::flagOf (a["invert"]), oska::xml::flagOf (a["pickup"]),
                                            limitedUnit (a["min"], 0.0), limitedUnit (a["max"], 1.0));
                writeLink (mapLayer, c.kind, c.channel, c.number, target, word);
            }
        }

    int loaded = mapLayer.countNrpn();
    for (int i = 0; i < kCells; ++i)
        loaded += (mapLayer.ccTarget[(size_t) i].load() > 0 ? 1 : 0) + (mapLayer.noteTarget[(size_t) i].load() > 0 ? 1 : 0);

    // The map is kept in files by its name, so a loaded map always has one.
    result.name = controllerMapName (json, fallbackName);
    if (result.name.trim().isEmpty())
        result.name = "CONTROLLER MAP";

    result.loaded = loaded;

    if (loaded == 0)
    {
        mapLayer.clear();
        mapName = {};
        result.message = "NOTHING IN THIS MAP FOR " + productUpper;
    }
    else
    {
        mapName = result.name;
        result.ok = true;
        result.message = result.name.toUpperCase() + "  |  " + juce::String (loaded) + " CONTROLS";
        if (result.skipped > 0)
            result.message << "  (" << result.skipped << " NOT IN " << productUpper << ")";
    }

    recountNrpn();
    generation.fetch_add (1);
    ++changes;
    if (! saveDefault() && saveProblem.isNotEmpty())
        result.message << "  |  " << saveProblem;
    return result;
}
}
