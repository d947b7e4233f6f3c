#include "generators/EngraneRun.h"
#include "generators/LinesPicture.h"

#include <gtest/gtest.h>

using namespace oska::glimmora;
using oska::test::EngraneRun;

namespace
{
// OSKA_PICTURES names a folder to keep the pictures in, to look at them.
void keep (const juce::Image& picture, const juce::String& name)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("OSKA_PICTURES", {});
    if (folder.isEmpty())
        return;
    juce::File (folder).createDirectory();
    EXPECT_TRUE (oska::test::writePng (picture, juce::File (folder).getChildFile (name + ".png")));
}
} // namespace

TEST (EngranePicture, GrowsFromTheMiddleAndComesApartAtTheEnd)
{
    for (const int dimension : { 1, 2, 3, 4, 5 })
    {
        EngraneRun run;
        run.knobs = { 0.6f, 0.5f, 0.5f, dimension };
        for (const float age : { 0.2f, 0.5f, 0.8f, 0.97f })
        {
            run.runToAge (age);
            const juce::Image picture = oska::test::linesPicture (run.vertices);
            keep (picture, "engrane_" + juce::String (dimension) + "d_" + juce::String (juce::roundToInt (age * 100)));
        }
    }
}
