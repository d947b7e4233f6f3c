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

struct Light
{
    float total = 0.0f;     // mean brightness of the whole picture
    float lit = 0.0f;       // share of pixels brighter than 0.15
    float x = 0.0f, y = 0.0f; // centre of the light, 0..1 across and down
    float band = 0.0f;      // share of the light between rows 300 and 420
};

Light lightOf (const juce::Image& p)
{
    Light l;
    double sum = 0.0, sx = 0.0, sy = 0.0, inBand = 0.0;
    int lit = 0;
    for (int y = 0; y < p.getHeight(); y += 2)
        for (int x = 0; x < p.getWidth(); x += 2)
        {
            const float b = p.getPixelAt (x, y).getPerceivedBrightness();
            sum += b;
            sx += b * x;
            sy += b * y;
            if (y >= 300 && y < 420)
                inBand += b;
            lit += b > 0.15f ? 1 : 0;
        }
    const double n = (double) (p.getWidth() / 2) * (p.getHeight() / 2);
    l.total = (float) (sum / n);
    l.lit = (float) (lit / n);
    if (sum > 0.0)
    {
        l.x = (float) (sx / sum / p.getWidth());
        l.y = (float) (sy / sum / p.getHeight());
        l.band = (float) (inBand / sum);
    }
    return l;
}
} // namespace

// What the pictures showed when looked at: the machine grows around the middle of the canvas,
// fills more of it as the cranks, board, units and traces come, and has mostly flown apart and
// faded near the end; in 1D it is a thin band across the middle.
TEST (EngranePicture, GrowsFromTheMiddleAndComesApartAtTheEnd)
{
    for (const int dimension : { 1, 2, 3, 4, 5 })
    {
        EngraneRun run;
        run.knobs = { 0.6f, 0.5f, 0.5f, dimension };
        Light at[4];
        int n = 0;
        for (const float age : { 0.2f, 0.5f, 0.8f, 0.97f })
        {
            run.runToAge (age);
            const juce::Image picture = oska::test::linesPicture (run.vertices);
            keep (picture, "engrane_" + juce::String (dimension) + "d_" + juce::String (juce::roundToInt (age * 100)));
            const Light l = lightOf (picture);
            SCOPED_TRACE (testing::Message() << "D " << dimension << " age " << age);
            EXPECT_GT (l.total, 0.008f);
            EXPECT_NEAR (l.x, 0.5f, 0.12f);
            EXPECT_NEAR (l.y, 0.5f, 0.12f);
            if (dimension == 1)
            {
                EXPECT_GT (l.band, 0.99f);
            }
            at[n++] = l;
        }
        SCOPED_TRACE (testing::Message() << "D " << dimension);
        EXPECT_GT (at[1].lit, 1.2f * at[0].lit);
        EXPECT_GT (at[2].total, 0.8f * at[1].total);
        EXPECT_LT (at[3].total, 0.6f * at[2].total);
    }
}
