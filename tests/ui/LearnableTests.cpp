/*
 * Mouse events go straight to the handlers of a slider and two kinds of key, and one flag per case
 * says whether all of them should react.
 */
#include "glimmora/ui/IconKey.h"
#include "glimmora/ui/Learnable.h"

#include "common/MouseRig.h"

#include <gtest/gtest.h>

using namespace mouserig;
using oska::glimmora::ui::IconKey;
using oska::glimmora::ui::Learnable;

// A learnable control leaves pop-up clicks (right button, ctrl-click) to the editor: a
// knob keeps its value and a key does not press; a plain click is the control's own.
TEST (Learnable, PopupClicksLeaveTheControlAlone)
{
    struct Case { const char* name; juce::ModifierKeys mods; bool moves; };
    // The plain left click is the control case: it proves that the same gesture does move the knob
    // and press the keys.
    const Case cases[] = { { "right", kRight, false }, { "ctrl-left", kCtrlLeft, false }, { "left", kLeft, true } };

    for (const auto& c : cases)
    {
        Learnable<juce::Slider> knob (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
        knob.setRange (0.0, 1.0);
        knob.setValue (0.5);
        knob.setBounds (0, 0, 200, 20);
        const juce::Point<float> at (180.0f, 10.0f);
        knob.mouseDown (eventOn (knob, at, c.mods));
        // The drag runs from x 180 to x 30 on a slider 200 wide, well away from the middle, so a
        // knob that reacts cannot end on 0.5 by chance.
        knob.mouseDrag (eventOn (knob, at.translated (-150.0f, 0.0f), c.mods, true));
        knob.mouseUp (eventOn (knob, at.translated (-150.0f, 0.0f), c.mods, true));
        EXPECT_EQ (knob.getValue() != 0.5, c.moves) << c.name;

        int clicks = 0;
        Learnable<juce::TextButton> key ("KEY");
        Learnable<IconKey> icon ("ICON", IconKey::random);
        for (juce::Button* button : { (juce::Button*) &key, (juce::Button*) &icon })
        {
            button->setBounds (0, 0, 40, 20);
            // A component starts out invisible, and a button ignores presses until it is visible.
            button->setVisible (true);
            // The click then fires inside mouseDown, so it can be counted without running the
            // message loop.
            button->setTriggeredOnMouseDown (true);
            button->onClick = [&] { ++clicks; };
            // juce::Button keeps its mouse handlers protected, while they are public in Component.
            juce::Component& pressed = *button;
            pressed.mouseDown (eventOn (pressed, { 10.0f, 10.0f }, c.mods));
            pressed.mouseUp (eventOn (pressed, { 10.0f, 10.0f }, c.mods));
        }
        EXPECT_EQ (clicks, c.moves ? 2 : 0) << c.name;
    }
}
