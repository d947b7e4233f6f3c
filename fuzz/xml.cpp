// Any bytes through the safe XML reader; a document it accepts must come out of the
// framework's writer and back through the reader as the same tree.
#include "oska/xml/SafeXml.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::String why;
    const auto xml = oska::xml::parse (data, size, why);
    if (xml == nullptr)
    {
        if (why.isEmpty())
            std::abort();   // a refusal always says why
        return 0;
    }

    juce::XmlElement::TextFormat compact;
    compact.dtd = {};
    const auto text = xml->toString (compact.singleLine());
    const auto again = oska::xml::parse (text, why);
    if (again == nullptr || ! again->isEquivalentTo (xml.get(), false))
        std::abort();
    return 0;
}
