#include "oska/pad/TemplateFile.h"

#include "oska/folders/FileReplacer.h"
#include "oska/folders/GuardedRead.h"
#include "oska/xml/SafeXml.h"
#include "oska/xml/WritableXml.h"

#include <algorithm>

namespace oska::pad
{
namespace
{
Template templateOf (const juce::XmlElement& e)
{
    Template t;
    t.name = e.getStringAttribute ("name");
    t.corners = e.getBoolAttribute ("corners");

    for (int i = 0; i < 4; ++i)
    {
        const juce::String n (i);
        t.axisIds[(size_t) i] = e.getStringAttribute ("t" + n);
        t.cornerIds[(size_t) i] = e.getStringAttribute ("c" + n);
        t.pullDown[(size_t) i] = e.getBoolAttribute ("d" + n);
    }
    return t;
}
}

std::unique_ptr<juce::XmlElement> parseTemplateXml (const juce::String& text)
{
    juce::String why;
    return oska::xml::parse (text, why);
}

bool readTemplateFile (const juce::File& file, std::vector<Template>& templates, juce::String& whyNot)
{
    templates.clear();
    whyNot = {};

    if (! file.existsAsFile())
        return true;

    // Only a regular file of a sane size is read, so that nothing placed where the
    // templates belong can block or swamp the instrument.
    juce::MemoryBlock data;
    juce::String why;
    if (! oska::folders::readGuarded (file, oska::xml::Limits().maxBytes, data, why))
    {
        whyNot = why == "TOO LARGE" ? file.getFileName().toUpperCase() + " IS TOO LARGE"
                                    : "CAN'T READ " + file.getFileName().toUpperCase();
        return false;
    }

    // Looked at as bytes: text that is not valid UTF-8 must never be read as a string.
    const auto* bytes = static_cast<const unsigned char*> (data.getData());
    if (std::all_of (bytes, bytes + data.getSize(), [] (unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }))
        return true;

    const auto root = oska::xml::parse (data, why);
    if (root == nullptr)
    {
        whyNot = file.getFileName().toUpperCase() + " IS NOT READABLE XML";
        return false;
    }

    for (const auto* child : root->getChildIterator())
        templates.push_back (templateOf (*child));

    return true;
}

std::unique_ptr<juce::XmlElement> templateDocument (const std::vector<Template>& templates)
{
    auto root = std::make_unique<juce::XmlElement> ("PADTEMPLATES");

    // Built from the back: appending walks the whole list each time, which a file of
    // thousands of templates would feel.
    for (auto it = templates.rbegin(); it != templates.rend(); ++it)
    {
        const auto& t = *it;
        auto* e = new juce::XmlElement ("TEMPLATE");
        root->prependChildElement (e);
        e->setAttribute ("name", t.name);
        e->setAttribute ("corners", t.corners ? 1 : 0);

        for (int i = 0; i < 4; ++i)
        {
            const juce::String n (i);
            e->setAttribute ("t" + n, t.axisIds[(size_t) i]);
            e->setAttribute ("c" + n, t.cornerIds[(size_t) i]);
            e->setAttribute ("d" + n, t.pullDown[(size_t) i] ? 1 : 0);
        }
    }
    return root;
}

bool writeTemplateFile (const juce::File& file, const std::vector<Template>& templates, juce::String& whyNot)
{
    whyNot = {};
    juce::String why;
    if (! oska::folders::replaceFile (file, oska::xml::writableText (*templateDocument (templates)), why))
    {
        whyNot = oska::folders::notWrittenText (file, why);
        return false;
    }
    return true;
}
}
