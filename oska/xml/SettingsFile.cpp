#include "oska/xml/SettingsFile.h"
#include "oska/folders/FileReplacer.h"
#include "oska/folders/GuardedRead.h"
#include "oska/xml/SafeXml.h"
#include "oska/xml/WritableXml.h"

namespace oska::xml
{
namespace
{
void moveAside (const juce::File& file)
{
    file.moveFileTo (file.getSiblingFile (file.getFileName() + ".unreadable").getNonexistentSibling (false));
}
}

void makeSettingsSafeToRead (const juce::File& file, size_t maxBytes)
{
    if (! file.exists())
        return;

    Limits limits;
    limits.maxBytes = maxBytes;
    juce::MemoryBlock data;
    juce::String why;
    const auto xml = oska::folders::readGuarded (file, limits.maxBytes, data, why) ? parse (data, why, limits) : nullptr;
    if (xml == nullptr)
    {
        moveAside (file);
        return;
    }

    const auto normal = writableText (*xml);
    juce::String whyNot;
    if (juce::String::fromUTF8 (static_cast<const char*> (data.getData()), (int) data.getSize()) != normal
        && ! oska::folders::replaceFile (file, normal, whyNot))
    {
        // Not written again (a full disk): the framework must not parse it as it stands,
        // so it goes aside whole, which a rename does without room on the disk.
        moveAside (file);
    }
}

bool writeSettings (juce::PropertiesFile& settings, juce::String& why)
{
    juce::XmlElement document ("PROPERTIES");
    {
        const juce::ScopedLock hold (settings.getLock());
        const auto& properties = settings.getAllProperties();
        for (int i = 0; i < properties.size(); ++i)
        {
            auto* value = document.createNewChildElement ("VALUE");
            value->setAttribute ("name", properties.getAllKeys()[i]);

            // A value that is XML is kept as an element, as the framework keeps it.
            juce::String notXml;
            if (auto element = parse (properties.getAllValues()[i], notXml))
                value->addChildElement (element.release());
            else
                value->setAttribute ("val", properties.getAllValues()[i]);
        }
    }

    if (! oska::folders::replaceFile (settings.getFile(), writableText (document), why))
        return false;
    settings.setNeedsToBeSaved (false);
    return true;
}
}
