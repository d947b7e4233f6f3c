#include "oska/xml/SafeXml.h"

#include "oska/xml/WritableXml.h"
#include "oska/folders/GuardedRead.h"

#include <expat.h>

#include <cstring>
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

namespace oska::xml
{
namespace
{
    // One open element while the document is read: its children are collected here and
    // handed to the element only when it closes, so that building a wide element costs
    // one pass (the framework's append walks the whole child list every time).
    struct OpenElement
    {
        std::unique_ptr<juce::XmlElement> element;
        std::vector<std::unique_ptr<juce::XmlElement>> children;
        std::string text;
    };

    class Builder
    {
    public:
        Builder (XML_Parser p, const Limits& l) : parser (p), limits (l) {}

        static void XMLCALL startElement (void* user, const XML_Char* name, const XML_Char** attributes)
        {
            static_cast<Builder*> (user)->start (name, attributes);
        }

        static void XMLCALL endElement (void* user, const XML_Char*)
        {
            static_cast<Builder*> (user)->end();
        }

        static void XMLCALL characters (void* user, const XML_Char* text, int length)
        {
            auto& self = *static_cast<Builder*> (user);
            if (! self.open.empty() && length > 0)
                self.open.back().text.append (text, (size_t) length);
        }

        // A DOCTYPE is where entities would be declared: none is ever read.
        static void XMLCALL doctype (void* user, const XML_Char*, const XML_Char*, const XML_Char*, int)
        {
            static_cast<Builder*> (user)->refuse ("HOLDS A DOCUMENT TYPE");
        }

        static void XMLCALL entity (void* user, const XML_Char*, int, const XML_Char*, int,
                                    const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
        {
            static_cast<Builder*> (user)->refuse ("HOLDS A DOCUMENT TYPE");
        }

        std::unique_ptr<juce::XmlElement> root;
        juce::String refusal;

    private:
        void refuse (const char* reason)
        {
            if (refusal.isEmpty())
                refusal = reason;
            XML_StopParser (parser, XML_FALSE);
        }

        bool countNode()
        {
            if (++nodes > limits.maxElements)
            {
                refuse ("TOO MANY ELEMENTS");
                return false;
            }
            return true;
        }

        // Names become pooled identifiers once read, and the pool only grows: a document
        // of endless distinct names is refused rather than filling it.
        bool countName (const XML_Char* name)
        {
            if (names.find (name) != names.end())
                return true;
            if (names.size() >= kMaxNames)
            {
                refuse ("TOO MANY NAMES");
                return false;
            }
            if (! readsAsUtf8Name (name))
            {
                refuse ("NOT READABLE XML");
                return false;
            }
            names.insert (name);
            return true;
        }

        // Expat takes more characters in names from a UTF-16 or Latin-1 document than
        // from UTF-8, and every file the instrument writes is UTF-8: a name that would
        // not read back from what is written is refused here, not after the next save.
        static bool readsAsUtf8Name (const XML_Char* name)
        {
            bool ascii = true;
            for (const auto* c = name; *c != 0; ++c)
                ascii = ascii && (unsigned char) *c < 0x80;
            if (ascii)
                return true;

            const std::string probe = std::string ("<") + name + "/>";
            const XML_Parser check = XML_ParserCreate ("UTF-8");
            if (check == nullptr)
                return false;
            const bool ok = XML_Parse (check, probe.data(), (int) probe.size(), XML_TRUE) == XML_STATUS_OK;
            XML_ParserFree (check);
            return ok;
        }

        void flushText (OpenElement& element)
        {
            if (element.text.empty())
                return;

            const bool onlyBlanks = element.text.find_first_not_of (" \t\r\n") == std::string::npos;
            if (! onlyBlanks && countNode())
                element.children.emplace_back (juce::XmlElement::createTextElement (
                    juce::String::fromUTF8 (element.text.data(), (int) element.text.size())));
            element.text.clear();
        }

        void start (const XML_Char* name, const XML_Char** attributes)
        {
            if (! refusal.isEmpty())
                return;
            if ((int) open.size() >= limits.maxDepth)
                return refuse ("TOO DEEP");
            if (! countNode() || ! countName (name))
                return;

            if (! open.empty())
                flushText (open.back());

            auto element = std::make_unique<juce::XmlElement> (juce::String::fromUTF8 (name));

            int count = 0;
            for (const XML_Char** a = attributes; a[0] != nullptr; a += 2)
            {
                if (++count > limits.maxAttributesPerElement || ++allAttributes > limits.maxAttributes)
                    return refuse ("TOO MANY ATTRIBUTES");
                if (! countName (a[0]))
                    return;
                if (std::strncmp (a[0], "base64:", 7) == 0 && ! isSoundBase64 (a[1]))
                    return refuse ("NOT READABLE XML");
                element->setAttribute (juce::Identifier (juce::String::fromUTF8 (a[0])), juce::String::fromUTF8 (a[1]));
            }

            open.push_back ({ std::move (element), {}, {} });
        }

        void end()
        {
            if (! refusal.isEmpty() || open.empty())
                return;

            auto& top = open.back();
            flushText (top);

            // Prepending in reverse keeps the document's order in one pass.
            for (auto child = top.children.rbegin(); child != top.children.rend(); ++child)
                top.element->prependChildElement (child->release());

            auto element = std::move (top.element);
            open.pop_back();

            if (open.empty())
                root = std::move (element);
            else
                open.back().children.push_back (std::move (element));
        }

        // The framework turns a "base64:" attribute into binary data of the size written
        // before its dot, and makes room for that size before it reads a byte: only a size
        // the data after the dot can fill is let through.
        static bool isSoundBase64 (const XML_Char* value)
        {
            const char* dot = std::strchr (value, '.');
            if (dot == nullptr || dot == value || dot - value > 10)
                return false;
            unsigned long long size = 0;
            for (const char* c = value; c < dot; ++c)
            {
                if (*c < '0' || *c > '9')
                    return false;
                size = size * 10 + (unsigned long long) (*c - '0');
            }
            const auto payload = (unsigned long long) std::strlen (dot + 1);
            return size <= (payload * 6 + 7) / 8 && size <= (unsigned long long) std::numeric_limits<int>::max();
        }

        static constexpr size_t kMaxNames = 4096;

        XML_Parser parser;
        const Limits& limits;
        std::vector<OpenElement> open;
        std::unordered_set<std::string> names;
        int nodes = 0;
        int allAttributes = 0;
    };

    const void* memmemOf (const void* data, size_t size, const char* what)
    {
        return ::memmem (data, size, what, std::strlen (what));
    }

    struct ParserHandle
    {
        explicit ParserHandle (XML_Parser p) : parser (p) {}
        ~ParserHandle() { if (parser != nullptr) XML_ParserFree (parser); }
        ParserHandle (const ParserHandle&) = delete;
        ParserHandle& operator= (const ParserHandle&) = delete;
        XML_Parser parser;
    };
}

std::unique_ptr<juce::XmlElement> parse (const void* data, size_t size, juce::String& why, const Limits& limits)
{
    why.clear();

    if (size > limits.maxBytes || size > (size_t) std::numeric_limits<int>::max())
    {
        why = "TOO LARGE";
        return {};
    }

    // Before the mend of its writers this program wrote characters XML can't hold as
    // character references, which no parser takes: they are dropped, so that what it
    // wrote then still reads. Only a document that holds a reference is copied.
    std::string dropped;
    if (size >= 2 && memmemOf (data, size, "&#") != nullptr)
    {
        dropped.assign (static_cast<const char*> (data), size);
        dropped.resize (dropUnholdableReferences (dropped.data(), dropped.size()));
        data = dropped.data();
        size = dropped.size();
    }

    ParserHandle handle (XML_ParserCreate (nullptr));
    if (handle.parser == nullptr)
    {
        why = "NOT READABLE XML";
        return {};
    }

    Builder builder (handle.parser, limits);
    XML_SetUserData (handle.parser, &builder);
    XML_SetElementHandler (handle.parser, Builder::startElement, Builder::endElement);
    XML_SetCharacterDataHandler (handle.parser, Builder::characters);
    XML_SetStartDoctypeDeclHandler (handle.parser, Builder::doctype);
    XML_SetEntityDeclHandler (handle.parser, Builder::entity);
    XML_SetParamEntityParsing (handle.parser, XML_PARAM_ENTITY_PARSING_NEVER);

    const auto status = XML_Parse (handle.parser, static_cast<const char*> (data), (int) size, XML_TRUE);

    if (builder.refusal.isNotEmpty())
    {
        why = builder.refusal;
        return {};
    }

    if (status != XML_STATUS_OK || builder.root == nullptr)
    {
        why = "NOT READABLE XML";
        return {};
    }

    return std::move (builder.root);
}

std::unique_ptr<juce::XmlElement> parse (const juce::MemoryBlock& block, juce::String& why, const Limits& limits)
{
    return parse (block.getData(), block.getSize(), why, limits);
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text, juce::String& why, const Limits& limits)
{
    const auto* utf8 = text.toRawUTF8();
    return parse (utf8, std::strlen (utf8), why, limits);
}

std::unique_ptr<juce::XmlElement> read (const juce::File& file, juce::String& why, const Limits& limits)
{
    juce::MemoryBlock data;
    if (! oska::folders::readGuarded (file, limits.maxBytes, data, why))
        return {};
    return parse (data, why, limits);
}

namespace
{
void leaveOutText (juce::XmlElement& element)
{
    element.deleteAllTextElements();
    for (auto* child : element.getChildIterator())
        leaveOutText (*child);
}
}

juce::ValueTree toValueTree (const juce::XmlElement& xml)
{
    if (xml.isTextElement())
        return {};
    juce::XmlElement copy (xml);
    leaveOutText (copy);
    return juce::ValueTree::fromXml (copy);
}
}
