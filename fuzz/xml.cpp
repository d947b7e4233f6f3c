// Any bytes through the safe XML reader; a document it accepts, once written by the
// framework's writer (as the instrument writes its files), must read back as a tree
// that writes and reads back as itself.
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

    const auto format = juce::XmlElement::TextFormat().withoutHeader();
    const auto once = oska::xml::parse (xml->toString (format), why);
    if (once == nullptr)
        std::abort();
    const auto twice = oska::xml::parse (once->toString (format), why);
    if (twice == nullptr || ! twice->isEquivalentTo (once.get(), false))
        std::abort();
    return 0;
}
