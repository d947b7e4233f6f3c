#pragma once

#include "common/PictureRig.h"

// The sheets the look is judged by, rendered with the shared picture rig: every standard
// control, the panels and the credits page, one sheet per skin.
namespace looktest
{
juce::Image controlsSheet (Skin skin);
juce::Image panelsSheet (Skin skin);
juce::Image creditsPage (int width, int height, float elapsed);
juce::Image letteringSheet();
}
