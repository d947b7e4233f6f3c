// Any bytes as "Pad Templates.xml": read leniently through the safe reader; what was read
// must then write and read back as the same templates.
#include "oska/pad/TemplateFile.h"

#include <cstdlib>
#include <unistd.h>

namespace
{
// Compares every listed field exactly and in order, so the same templates in another order count
// as a difference.
bool sameTemplates (const std::vector<oska::pad::Template>& a, const std::vector<oska::pad::Template>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].corners != b[i].corners || a[i].axisIds != b[i].axisIds
            || a[i].cornerIds != b[i].cornerIds || a[i].pullDown != b[i].pullDown)
            return false;
    return true;
}

// The static is made once per process and its name carries the process id, so fuzz workers running
// side by side don't overwrite each other's files.
juce::File scratchFolder()
{
    static const auto folder = []
    {
        auto f = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("oska-fuzz-padtemplates-" + juce::String ((int) ::getpid()));
        f.createDirectory();
        return f;
    }();
    return folder;
}
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto input = scratchFolder().getChildFile ("Pad Templates.xml");
    if (! input.replaceWithData (data, size))
        return 0;

    std::vector<oska::pad::Template> templates;
    juce::String why;
    if (! oska::pad::readTemplateFile (input, templates, why))
    {
        // A refused file must give a reason and leave no half-read templates behind.
        if (why.isEmpty() || ! templates.empty())
            std::abort();
        return 0;
    }

    const auto output = scratchFolder().getChildFile ("written.xml");
    // A failed write ends the run quietly, since it leaves nothing to compare.
    if (! oska::pad::writeTemplateFile (output, templates, why))
        return 0;

    std::vector<oska::pad::Template> reread;
    // The program's own output must be accepted, even where the first read was lenient.
    if (! oska::pad::readTemplateFile (output, reread, why) || ! sameTemplates (templates, reread))
        std::abort();
    return 0;
}
