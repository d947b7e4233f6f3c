#pragma once

#include "oska/pad/Template.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace oska::pad
{
// The user's own pad templates live in one XML file: a root element holding one
// element per template, its settings as attributes. Reading is lenient (any root
// tag, any child tag, a missing attribute reads as empty or false); writing always
// gives the "PADTEMPLATES" / "TEMPLATE" form.

// The one place the file's text becomes XML; null when the text is not a document.
std::unique_ptr<juce::XmlElement> parseTemplateXml (const juce::String& text);

// The templates of the file, in file order. A missing file or one that holds nothing
// but white space is an empty list. False with a reason (upper case, no area) when the
// file is there but can't be read or is not XML; the list is then empty.
bool readTemplateFile (const juce::File& file, std::vector<Template>& templates, juce::String& whyNot);

// The document for a list of templates.
std::unique_ptr<juce::XmlElement> templateDocument (const std::vector<Template>& templates);

// Writes the whole file, making its folder when missing, through the one writer of the
// user's files, so a failed write (no permission, a full disk, a folder or a FIFO in the
// way) leaves the old file as it was. Texts lose only what XML can't hold. False with a
// reason (upper case, no area: "CAN'T WRITE PAD TEMPLATES.XML: THE DISK IS FULL") when
// nothing was written.
bool writeTemplateFile (const juce::File& file, const std::vector<Template>& templates, juce::String& whyNot);
}
