#include "SaltoPicture.h"
#include "SaltoRig.h"

#include <gtest/gtest.h>

#include <map>

using namespace oska::glimmora;
using namespace oska::test::salto;

namespace
{
// One field lived frame by frame from its seed to each age, drawn and written there.
std::map<float, juce::Image> lifePictures (std::initializer_list<float> ages)
{
    std::map<float, juce::Image> pictures;
    for (float age : ages)
    {
        grow::Jump jump;
        Output out;
        const auto k = knobs (0.6f, 0.5f, 0.6f);
        jump.reset (2024, k);
        live (jump, out, k, age);
        pictures[age] = picture (out.vertices);
        savePng (pictures[age], pictureFolder().getChildFile ("salto-" + juce::String (age, 3) + ".png"));
    }
    return pictures;
}
} // namespace

TEST (SaltoPicture, AFieldFadesInStreaksDuringTheJumpAndFlashesRaysAtTheEnd)
{
    const auto p = lifePictures ({ 0.01f, 0.2f, 0.6f, 0.905f, 0.999f });
    const juce::Rectangle<int> all { 0, 0, 1280, 720 };

    const float born = brightness (p.at (0.01f), all);
    const float drifting = brightness (p.at (0.2f), all);
    const float jumping = brightness (p.at (0.6f), all);
    const float pulse = brightness (p.at (0.905f), all);
    const float gone = brightness (p.at (0.999f), all);

    EXPECT_LT (born, drifting);          // fading in
    EXPECT_GT (jumping, 2.0f * drifting); // long streaks during the jump
    EXPECT_GT (pulse, jumping);          // the rays
    EXPECT_LT (gone, 0.2f * drifting);   // faded out

    // The rays leave the centre: the ring around it is lit all round at the pulse.
    int litSides = 0;
    for (auto side : { juce::Rectangle<int> { 900, 340, 40, 40 }, juce::Rectangle<int> { 340, 340, 40, 40 },
                       juce::Rectangle<int> { 620, 100, 40, 40 }, juce::Rectangle<int> { 620, 580, 40, 40 } })
        litSides += brightness (p.at (0.905f), side) > 0.05f;
    EXPECT_EQ (litSides, 4);
}
