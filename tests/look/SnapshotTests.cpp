#include "LookRig.h"

using namespace looktest;

namespace
{
const char* skinFile (Skin s)
{
    return s == Skin::oska ? "oska" : s == Skin::nocturno ? "nocturno" : "abisal";
}
}

// Every standard control, every panel style and the credits page against the pictures
// they were judged by; a change that alters the look shows up here.
TEST (LookPictures, ControlsAndPanelsOfEverySkinMatchTheirReferences)
{
    for (auto skin : { Skin::oska, Skin::nocturno, Skin::abisal })
    {
        const auto controls = controlsSheet (skin);
        const auto panels = panelsSheet (skin);
        keep (controls, juce::String ("controls-") + skinFile (skin));
        keep (panels, juce::String ("panels-") + skinFile (skin));
        EXPECT_TRUE (matchesReference (controls, juce::String ("controls-") + skinFile (skin)));
        EXPECT_TRUE (matchesReference (panels, juce::String ("panels-") + skinFile (skin)));
    }
}

TEST (LookPictures, LetteringMatchesItsReference)
{
    const auto sheet = letteringSheet();
    keep (sheet, "lettering");
    EXPECT_TRUE (matchesReference (sheet, "lettering"));
}

TEST (LookPictures, CreditsPageMatchesItsReference)
{
    const auto page = creditsPage (1240, 900, 10.0f);
    keep (page, "credits");
    keep (creditsPage (700, 500, 10.0f), "credits-narrow");
    keep (creditsPage (1240, 900, 0.6f), "credits-fading");
    EXPECT_TRUE (matchesReference (page, "credits"));
}
