// The MIDI_MAP tree: "MIDI Map.xml", the MIDI_MAP child of a saved state and the
// one-level undo snapshot all share it.

#include "oska/midimap/MidiMap.h"

#include "oska/folders/FileReplacer.h"
#include "oska/folders/UserFolders.h"
#include "oska/xml/Decimal.h"
#include "oska/xml/SafeXml.h"
#include "oska/xml/WritableXml.h"

#include <algorithm>
#include <limits>
#include <cmath>

namespace oska
{
namespace
{
// Plain texts, so no object of this file needs building before main.
constexpr const char* kMidiMap = "MIDI_MAP";
constexpr const char* kLink = "LINK";
constexpr const char* kNotes = "NOTES";
constexpr const char* kNrpns = "NRPNS";
constexpr const char* kControllerMap = "CONTROLLER_MAP";

const char* modeText (int mode)
{
    switch (mode)
    {
        case 1: return "relative-twos";
        case 2: return "relative-offset";
        case 3: return "relative-signbit";
        case 4: return "14bit";
        default: return "absolute";
    }
}

// A number of the file as a double first: the file's texts may hold any number, and
// turning one beyond int's range straight into an int would wrap it into range.
double numberOf (const juce::var& value, double fallback)
{
    const double v = value.isString() ? oska::xml::decimalOf (value.toString()) : (double) value;
    return std::isfinite (v) ? v : fallback;
}

int limitedInt (const juce::var& value, int fallback, int lo, int hi)
{
    if (value.isVoid())
        return std::clamp (fallback, lo, hi);
    return (int) std::clamp (numberOf (value, (double) fallback), (double) lo, (double) hi);
}

// What the reader said, as the rest of a sentence that starts with "THE MAP FILE".
juce::String mapFileProblem (const juce::String& why)
{
    if (why.startsWith ("TOO MANY"))
        return "HOLDS " + why;
    if (why.startsWith ("HOLDS") || why.startsWith ("CAN'T"))
        return why;
    if (why == "TOO DEEP")
        return "IS NESTED TOO DEEP";
    return "IS " + why;
}
}

int MidiMap::parseMode (const juce::String& text)
{
    const auto t = text.trim().toLowerCase();

    if (t == "relative" || t == "relative-twos" || t == "twos")                 return 1;
    if (t == "relative-offset" || t == "offset" || t == "binoffset")            return 2;
    if (t == "relative-signbit" || t == "signbit" || t == "signed")             return 3;
    if (t == "14bit" || t == "14-bit" || t == "fine")                           return 4;
    return 0;
}

juce::ValueTree MidiMap::linkTree (const Link& link) const
{
    juce::ValueTree tree (kLink);
    tree.setProperty ("channel", link.channel, nullptr);
    tree.setProperty ("cc", link.number, nullptr);

    if (link.target >= kActionBase)
        tree.setProperty ("action", link.target - kActionBase, nullptr);
    else if (auto* p = parameterOf (link.target))
        tree.setProperty ("param", p->getParameterID(), nullptr);

    if (link.mode != 0)
        tree.setProperty ("mode", modeText (link.mode), nullptr);
    if (link.min > 0.0f)
        tree.setProperty ("min", (double) link.min, nullptr);
    if (link.max < 1.0f)
        tree.setProperty ("max", (double) link.max, nullptr);
    if (link.invert)
        tree.setProperty ("invert", true, nullptr);
    if (link.pickup)
        tree.setProperty ("pickup", true, nullptr);

    if (link.fromMap && link.source == NOTE)
        tree.setProperty ("source", "note", nullptr);
    else if (link.fromMap && link.source == NRPN)
        tree.setProperty ("source", "nrpn", nullptr);

    return tree;
}

juce::ValueTree MidiMap::toTree() const
{
    juce::ValueTree root (kMidiMap);
    root.setProperty ("version", 2, nullptr);

    const auto links = getLinks();
    juce::ValueTree notes (kNotes), nrpns (kNrpns), controllerMap (kControllerMap);

    for (const auto& link : links)
    {
        if (link.fromMap)
            controllerMap.appendChild (linkTree (link), nullptr);
        else if (link.source == CC)
            root.appendChild (linkTree (link), nullptr);
        else if (link.source == NOTE)
            notes.appendChild (linkTree (link), nullptr);
        else
            nrpns.appendChild (linkTree (link), nullptr);
    }

    if (notes.getNumChildren() > 0)
        root.appendChild (notes, nullptr);
    if (nrpns.getNumChildren() > 0)
        root.appendChild (nrpns, nullptr);

    if (mapName.isNotEmpty())
    {
        controllerMap.setProperty ("name", mapName, nullptr);
        root.appendChild (controllerMap, nullptr);
    }

    return root;
}

void MidiMap::readLink (const juce::ValueTree& tree, Side side, Source source)
{
    readLinkInto (tree, layerOf (side), source);
    recountNrpn();
}

void MidiMap::readLinkInto (const juce::ValueTree& tree, Layer& layer, Source source)
{
    if (! tree.hasType (kLink))
        return;

    if (tree.hasProperty ("source"))
    {
        const auto text = tree.getProperty ("source").toString();
        if (text == "note")
            source = NOTE;
        else if (text == "nrpn")
            source = NRPN;
    }

    const int channel = limitedInt (tree.getProperty ("channel"), 1, 1, kChannels);
    const int number = limitedInt (tree.getProperty ("cc"), 0, 0, source == NRPN ? 16383 : 127);

    int target = -1;

    if (tree.hasProperty ("action"))
    {
        // Any action number is kept, but one that would not make an action target (a
        // negative one would name a parameter, a huge one overflow) names nothing.
        const auto action = std::trunc (numberOf (tree.getProperty ("action"), -1.0));
        if (action < 0.0 || action > (double) (std::numeric_limits<int>::max() - kActionBase))
            return;
        target = (int) action + kActionBase;
    }
    else
    {
        const auto id = tree.getProperty ("param").toString();

        for (size_t i = 0; i < params.size() && id.isNotEmpty(); ++i)
            if (params[i] != nullptr && params[i]->getParameterID() == id)
            {
                target = (int) i;
                break;
            }

        if (target < 0)
            return;   // names no parameter of this product
    }

    const int mode = parseMode (tree.getProperty ("mode", "absolute").toString());
    const double min = std::clamp (tree.hasProperty ("min") ? numberOf (tree.getProperty ("min"), 0.0) : 0.0, 0.0, 1.0);
    const double max = std::clamp (tree.hasProperty ("max") ? numberOf (tree.getProperty ("max"), 1.0) : 1.0, 0.0, 1.0);
    const bool invert = oska::xml::flagOf (tree.getProperty ("invert", false));
    const bool pickup = oska::xml::flagOf (tree.getProperty ("pickup", false));

    writeLink (layer, source, channel, number, target, packWord (mode, invert, pickup, min, max));
}

void MidiMap::fromTree (const juce::ValueTree& tree, bool save)
{
    if (! tree.hasType (kMidiMap))
        return;

    // The map before a restore is no step back from the restored one.
    undoSnapshot = {};
    ++changes;
    userLayer.clear();
    mapLayer.clear();
    mapName = {};

    for (const auto& child : tree)
    {
        if (child.hasType (kLink))
        {
            readLinkInto (child, userLayer, CC);
        }
        else if (child.hasType (kNotes))
        {
            for (const auto& link : child)
                readLinkInto (link, userLayer, NOTE);
        }
        else if (child.hasType (kNrpns))
        {
            for (const auto& link : child)
                readLinkInto (link, userLayer, NRPN);
        }
        else if (child.hasType (kControllerMap))
        {
            mapName = child.getProperty ("name").toString();

            for (const auto& link : child)
                readLinkInto (link, mapLayer, CC);
        }
    }

    if (mapLayer.isEmpty())
        mapName = {};

    recountNrpn();
    generation.fetch_add (1);

    if (save)
        saveDefault();
}

juce::File MidiMap::defaultFile() const
{
    return oska::folders::music().getChildFile ("Ombrel Works").getChildFile (product)
                                 .getChildFile ("MIDI Map.xml");
}

bool MidiMap::saveDefault() const
{
    saveProblem = {};
    if (! persistent)
        return false;

    const auto file = defaultFile();
    juce::String why;

    // The user's unreadable map is kept, not replaced: a typo in a hand-edited file
    // must not cost every link in it.
    if (keepUnreadable && oska::folders::canReplace (file, why) && file.existsAsFile()
        && ! oska::folders::keepAside (file, why))
    {
        saveProblem = oska::folders::notWrittenText (file, why);
        return false;
    }

    const auto xml = toTree().createXml();
    if (xml == nullptr || ! oska::folders::replaceFile (file, oska::xml::writableText (*xml), why))
    {
        saveProblem = oska::folders::notWrittenText (file, why.isNotEmpty() ? why : juce::String ("THE WRITE FAILED"));
        return false;
    }

    keepUnreadable = false;
    return true;
}

bool MidiMap::loadDefault (juce::String& whyNot)
{
    whyNot = {};
    const auto file = defaultFile();

    // Nothing there is no map; anything else there (a folder too) is read or refused.
    if (! file.exists() && ! file.isSymbolicLink())
        return true;

    juce::String why;
    const auto xml = oska::xml::read (file, why);

    if (xml == nullptr)
    {
        whyNot = "MIDI MAP  |  THE MAP FILE " + mapFileProblem (why) + "  |  NO LINKS LOADED, THE FILE IS KEPT";
        keepUnreadable = true;
        return false;
    }

    // Compared as written: a "midi_map" root holds no map this product wrote, and reading
    // it as an empty one would let the next save replace it.
    if (xml->getTagName() != kMidiMap)
    {
        whyNot = "MIDI MAP  |  THE MAP FILE HOLDS NO MIDI MAP  |  NO LINKS LOADED, THE FILE IS KEPT";
        keepUnreadable = true;
        return false;
    }

    fromTree (oska::xml::toValueTree (*xml), false);
    return true;
}
}
