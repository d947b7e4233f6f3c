// The bound controls of a real editor: how many of each kind, what the tick's lists hold,
// the tints, the MIDI targets, the tooltips and what a host changes.

#include "EditorRig.h"

#include "glimmora/catalogue/Palettes.h"
#include "glimmora/catalogue/ParamSpec.h"
#include "glimmora/catalogue/Rows.h"
#include "glimmora/editor/ModuleTints.h"

namespace rows = oska::glimmora::rows;

namespace
{
// The controls bound to a row, in binding order.
std::vector<juce::Component*> boundTo (OskaGlimmoraEditor& editor, int row)
{
    std::vector<juce::Component*> found;
    for (auto& [control, r] : editor.getBound())
        if (r == row)
            found.push_back (control);
    return found;
}

// The one control of the kind bound to the row (a failure, and a crash of the test, when none).
template <typename Control>
Control& only (OskaGlimmoraEditor& editor, int row)
{
    const auto found = boundTo (editor, row);
    EXPECT_EQ (found.size(), 1u) << "row " << row;
    auto* control = found.empty() ? nullptr : dynamic_cast<Control*> (found.front());
    EXPECT_NE (control, nullptr) << "row " << row;
    return *control;
}

// Every descendant of the component, depth first.
void walk (juce::Component& parent, const std::function<void (juce::Component&)>& visit)
{
    for (auto* child : parent.getChildren())
    {
        visit (*child);
        walk (*child, visit);
    }
}

juce::Component* childWithText (juce::Component& parent, const juce::String& text)
{
    juce::Component* found = nullptr;
    walk (parent, [&] (juce::Component& c)
    {
        if (auto* b = dynamic_cast<juce::Button*> (&c); b != nullptr && b->getButtonText() == text && found == nullptr)
            found = b;
    });
    return found;
}

bool isFaderRow (int row)
{
    return row >= rows::earAmountA && row <= rows::earChanceC + 7;
}
}

// 218 controls: 16 switch keys, 82 choice boxes, 72 knobs and 48 faders; the tick's lists
// leave out the VAIVÉN and PAD rows with TEMPO but keep every fader; 132 controls carry
// their module's tint; every MIDI target names a row or one of the three MIDI actions.
TEST (EditorControls, BindersListTintAndTarget)
{
    EditorRig rig;
    auto& editor = *rig.editor;

    int keys = 0, boxes = 0, knobs = 0, faders = 0;
    for (auto& [control, row] : editor.getBound())
    {
        if (dynamic_cast<juce::Button*> (control) != nullptr)
            ++keys;
        else if (dynamic_cast<juce::ComboBox*> (control) != nullptr)
            ++boxes;
        else if (dynamic_cast<juce::Slider*> (control) != nullptr)
            ++(isFaderRow (row) ? faders : knobs);
        EXPECT_EQ (control->getParentComponent(), &editor.getContent());
    }
    EXPECT_EQ (editor.getBound().size(), 218u);
    EXPECT_EQ (keys, 16);
    EXPECT_EQ (boxes, 82);
    EXPECT_EQ (knobs, 72);
    EXPECT_EQ (faders, 48);

    EXPECT_EQ (editor.getHeardButtons().size(), 13u);
    EXPECT_EQ (editor.getHeardCombos().size(), 78u);
    EXPECT_EQ (editor.getHeardSliders().size(), 116u);
    for (const int row : { rows::tempo, rows::vaivenPosition, rows::vaivenPadX, rows::vaivenPadY, rows::vaivenOn })
        for (auto* control : boundTo (editor, row))
        {
            EXPECT_FALSE (oska::glimmora::tintOf (*control).has_value()) << "row " << row;
            for (auto& [slider, r] : editor.getHeardSliders())
                EXPECT_NE (slider, control);
        }
    // SCREEN LOCK is listed and takes PICTURE's accent.
    EXPECT_EQ (oska::glimmora::tintOf (only<juce::Button> (editor, rows::mixLock)),
               juce::Colour (oska::glimmora::kModuleTints[0]));

    int tinted = 0, targets = 0;
    walk (editor.getContent(), [&] (juce::Component& c)
    {
        if (oska::glimmora::tintOf (c).has_value())
            ++tinted;
        if (const auto* target = c.getProperties().getVarPointer ("midiTarget"))
        {
            ++targets;
            const int t = *target;
            EXPECT_TRUE ((t >= 0 && t <= 316) || (t >= 100000 && t <= 100002)) << t;
        }
    });
    EXPECT_EQ (tinted, 132);
    // The 218 bound controls, PALETTE and COLOR MOOD, and the three MIDI action keys.
    EXPECT_EQ (targets, 218 + 2 + 3);

    // Tints follow the row's module: a knob of the LOOK page's BEAM and an EFX box's key.
    EXPECT_EQ (oska::glimmora::tintOf (only<juce::Slider> (editor, rows::scan)),
               juce::Colour (oska::glimmora::kModuleTints[3]));
    EXPECT_FALSE (oska::glimmora::tintOf (only<juce::ComboBox> (editor, rows::fxType)).has_value());
}

// ROLE of ear n and DO A of ear n are two boxes on one parameter: a choice in either moves
// it and shows in the other.
TEST (EditorControls, RoleAndDoAMoveOneParameter)
{
    EditorRig rig;
    for (int e : { 0, 7 })
    {
        const auto boxes = boundTo (*rig.editor, rows::earRoleA + e);
        ASSERT_EQ (boxes.size(), 2u);
        auto* role = dynamic_cast<juce::ComboBox*> (boxes[0]);
        auto* doA = dynamic_cast<juce::ComboBox*> (boxes[1]);
        ASSERT_TRUE (role != nullptr && doA != nullptr);
        EXPECT_TRUE (role->getTooltip().startsWith ("ROLE:"));
        EXPECT_TRUE (doA->getTooltip().startsWith ("DO A (the ear's ROLE):"));

        role->setSelectedId (4, juce::sendNotificationSync);
        EXPECT_EQ ((int) rig.processor->getRawValue (rows::earRoleA + e), 3);
        EXPECT_EQ (doA->getSelectedId(), 4);
        doA->setSelectedId (2, juce::sendNotificationSync);
        EXPECT_EQ ((int) rig.processor->getRawValue (rows::earRoleA + e), 1);
        EXPECT_EQ (role->getSelectedId(), 2);
    }
}

// The tooltips and texts the design singles out.
TEST (EditorControls, TooltipSpotChecks)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    const auto utf8 = [] (const char* t) { return juce::String::fromUTF8 (t); };

    EXPECT_TRUE (only<juce::ComboBox> (editor, rows::earSource + 7).getTooltip().startsWith ("EAR 8 SOURCE:"));
    EXPECT_TRUE (only<juce::ComboBox> (editor, rows::earSource + 2).getTooltip().startsWith ("EAR 3 SOURCE:"));
    int roleWords = 0;
    walk (editor.getContent(), [&] (juce::Component& c)
    {
        if (auto* box = dynamic_cast<juce::ComboBox*> (&c))
            roleWords += box->getTooltip().contains (" (the ear's ROLE)") ? 1 : 0;
    });
    EXPECT_EQ (roleWords, 8);

    auto& channel = only<juce::Slider> (editor, rows::earChannel);
    EXPECT_TRUE (channel.getTooltip().startsWith ("CHANNEL:"));
    bool labelled = false;
    for (auto& [c, label] : editor.getKnobLabels())
        labelled = labelled || (c == &channel && label == "CH");
    EXPECT_TRUE (labelled);

    EXPECT_EQ (only<juce::Button> (editor, rows::mixLock).getButtonText(), "LOCK");
    auto* genPool = childWithText (editor.getContent(), "+ POOL");
    ASSERT_NE (genPool, nullptr);
    EXPECT_TRUE (dynamic_cast<juce::TooltipClient*> (genPool)->getTooltip().startsWith ("+ GEN:"));
    EXPECT_TRUE (only<juce::ComboBox> (editor, rows::generator).getTooltip().startsWith ("TYPE:"));
    EXPECT_TRUE (only<juce::Slider> (editor, rows::vaivenPosition).getTooltip().startsWith (utf8 ("VAIV\xc3\x89N:")));
    EXPECT_EQ (only<juce::ComboBox> (editor, rows::fxType + 2).getTooltip(), "EFX 3: the effect in this slot");
    EXPECT_TRUE (only<juce::Slider> (editor, rows::fxAmount + 1).getTooltip().endsWith ("(EFX 2)"));
    EXPECT_TRUE (editor.getUndoKey().getTooltip().contains ("ctrl-Z"));

    // PAD X and PAD Y are faders without labels; the LFO depths draw from the middle.
    auto& padX = only<juce::Slider> (editor, rows::vaivenPadX);
    auto& padY = only<juce::Slider> (editor, rows::vaivenPadY);
    EXPECT_EQ (padX.getSliderStyle(), juce::Slider::LinearHorizontal);
    EXPECT_EQ (padY.getSliderStyle(), juce::Slider::LinearVertical);
    for (auto& [c, label] : editor.getKnobLabels())
        EXPECT_TRUE (c != &padX && c != &padY);
    EXPECT_EQ (editor.getKnobLabels().size(), 70u);
    EXPECT_TRUE (oska::glimmora::isBipolar (only<juce::Slider> (editor, rows::lfoOn + 4)));

    // A key keeps its own text; the knob binder's double-click goes to the row's default.
    EXPECT_EQ (only<juce::Button> (editor, rows::lfoOn + 5).getButtonText(), "LFO 2");
    auto& glow = only<juce::Slider> (editor, rows::glow);
    EXPECT_TRUE (glow.isDoubleClickReturnEnabled());
    EXPECT_FLOAT_EQ ((float) glow.getDoubleClickReturnValue(), oska::glimmora::getParamSpec (rows::glow).def);
}

// PALETTE lists the palettes mood by mood under their headers, id p + 1 for palette p;
// COLOR MOOD starts with ALL. Neither is bound, listed or tinted.
TEST (EditorControls, PaletteAndMoodBoxes)
{
    EditorRig rig;
    juce::ComboBox* palette = nullptr;
    juce::ComboBox* mood = nullptr;
    walk (rig.editor->getContent(), [&] (juce::Component& c)
    {
        if (auto* box = dynamic_cast<juce::ComboBox*> (&c))
        {
            const int target = box->getProperties().getWithDefault ("midiTarget", -1);
            if (target == rows::colorPalette)
                palette = box;
            if (target == rows::colorMood)
                mood = box;
        }
    });
    ASSERT_TRUE (palette != nullptr && mood != nullptr);

    std::vector<int> expected;
    for (int m = 1; m < 16; ++m)
        for (int p : oska::glimmora::palettesInMood (m))
            expected.push_back (p + 1);
    std::vector<int> ids;
    int headers = 0;
    for (juce::PopupMenu::MenuItemIterator it (*palette->getRootMenu()); it.next();)
        if (it.getItem().isSectionHeader)
            ++headers;
        else
            ids.push_back (it.getItem().itemID);
    EXPECT_EQ (ids, expected);
    EXPECT_EQ (ids.size(), 60u);
    EXPECT_EQ (headers, 15);
    EXPECT_EQ (palette->getText(), oska::glimmora::getColorPaletteNames()[(int) rig.processor->getRawValue (rows::colorPalette)]);
    EXPECT_EQ (mood->getItemText (0), "ALL");
    EXPECT_EQ (mood->getNumItems(), 16);

    for (auto& [box, row] : rig.editor->getHeardCombos())
        EXPECT_TRUE (box != palette && box != mood);
}

// Inside a host START is dimmed with the host's tooltip, HEAR is not on the page and
// TEMPO is shown but disabled; everything else is the same.
TEST (EditorControls, AHostDimsStartAndHasNoHear)
{
    EditorRig host (false);
    EditorRig standalone (true);
    for (auto* rig : { &host, &standalone })
    {
        const bool inHost = rig == &host;
        auto& content = rig->editor->getContent();
        auto* hear = childWithText (content, "HEAR: THE INPUT");
        EXPECT_EQ (hear == nullptr, inHost);
        auto& tempo = only<juce::Slider> (*rig->editor, rows::tempo);
        EXPECT_TRUE (tempo.isVisible());
        EXPECT_EQ (tempo.isEnabled(), ! inHost);
        EXPECT_EQ (rig->editor->getBound().size(), 218u);
        auto& start = rig->editor->getStartKey();
        EXPECT_FLOAT_EQ (start.getAlpha(), inHost ? 0.4f : 1.0f);
        EXPECT_EQ (start.getTooltip().startsWith ("START / PAUSE: the song plays it"), inHost);
    }
}
