// The page's fixed layout on a real editor: each page's components, nothing outside the
// page and nothing over anything else on any page, the one transform of the window.

#include "EditorRig.h"

#include "glimmora/catalogue/Rows.h"

namespace rows = oska::glimmora::rows;

namespace
{
// The visible children of the page, by name for the messages.
std::vector<juce::Component*> visibleChildren (juce::Component& content)
{
    std::vector<juce::Component*> shown;
    for (auto* child : content.getChildren())
        if (child->isVisible())
            shown.push_back (child);
    return shown;
}

juce::String describe (juce::Component& c)
{
    if (auto* b = dynamic_cast<juce::Button*> (&c))
        return "key " + b->getButtonText() + " " + c.getBounds().toString();
    if (const auto* t = c.getProperties().getVarPointer ("midiTarget"))
        return "row " + t->toString() + " " + c.getBounds().toString();
    return juce::String (typeid (c).name()) + " " + c.getBounds().toString();
}

// Inside the page, and no two overlapping by 2 x 2 or more.
void expectTidy (OskaGlimmoraEditor& editor, const juce::String& where)
{
    const auto shown = visibleChildren (editor.getContent());
    const juce::Rectangle<int> page (0, 0, 1240, 900);
    for (size_t i = 0; i < shown.size(); ++i)
    {
        EXPECT_TRUE (page.contains (shown[i]->getBounds())) << where << ": " << describe (*shown[i]);
        for (size_t j = i + 1; j < shown.size(); ++j)
        {
            const auto both = shown[i]->getBounds().getIntersection (shown[j]->getBounds());
            EXPECT_FALSE (both.getWidth() >= 2 && both.getHeight() >= 2)
                << where << ": " << describe (*shown[i]) << " over " << describe (*shown[j]);
        }
    }
}
}

// Each page lists its components in their fixed number; a number outside 0..6 lists none.
// Showing a page shows exactly its own and ticks its tab.
TEST (EditorLayout, PagesListAndShowTheirComponents)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    const size_t counts[] = { 18, 52, 14, 12, 18, 17, 72 };
    for (int p = 0; p < 7; ++p)
        EXPECT_EQ (editor.pageComponents (p).size(), counts[p]) << "page " << p;
    EXPECT_TRUE (editor.pageComponents (-1).empty());
    EXPECT_TRUE (editor.pageComponents (7).empty());

    for (int p = 0; p < 7; ++p)
    {
        editor.showPage (p, false);
        EXPECT_EQ (editor.getPage(), p);
        for (int k = 0; k < 7; ++k)
        {
            EXPECT_EQ (editor.getTab (k).getToggleState(), k == p);
            for (auto* c : editor.pageComponents (k))
                if (! (p == 3 && k == 3))
                {
                    EXPECT_EQ (c->isVisible(), k == p) << "page " << p << ": " << describe (*c);
                }
        }
    }
}

// On no page, and on VAIVÉN with PAD on, a control leaves the page or covers another.
// With PAD on the pad's two faders take the places of ROUTE and the ferry knob.
TEST (EditorLayout, NothingOutsideThePageOrOverAnother)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    for (int p = 0; p < 7; ++p)
    {
        editor.showPage (p, false);
        expectTidy (editor, "page " + juce::String (p));
    }

    setRow (*rig.processor, rows::vaivenPad, 1.0f);
    editor.getContent().resized();
    editor.showPage (3, false);
    expectTidy (editor, "page 3 with PAD");
    for (auto& [control, row] : editor.getBound())
    {
        if (row == rows::vaivenRoute || row == rows::vaivenPosition)
        {
            EXPECT_FALSE (control->isVisible()) << row;
        }
        if (row == rows::vaivenPadX || row == rows::vaivenPadY)
        {
            EXPECT_TRUE (control->isVisible()) << row;
        }
    }
    editor.showPage (0, false);
    for (auto* c : editor.pageComponents (3))
        EXPECT_FALSE (c->isVisible());
}

// The page and the help column share one transform: a 1240 x 900 window with the column
// open shows the page at 1240 / 1490, 75 down; closed, at 1 with no offset.
TEST (EditorLayout, OneTransformForPageAndHelpColumn)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    ASSERT_TRUE (editor.isHelpOpen());
    editor.setSize (1240, 900);
    const auto& t = editor.getContent().getTransform();
    EXPECT_NEAR (t.mat00, 1240.0 / 1490.0, 1e-6);
    EXPECT_NEAR (t.mat11, 1240.0 / 1490.0, 1e-6);
    EXPECT_FLOAT_EQ (t.mat02, 0.0f);
    EXPECT_FLOAT_EQ (t.mat12, 75.0f);
    EXPECT_EQ (editor.getContent().getBounds(), juce::Rectangle<int> (0, 0, 1240, 900));

    // Every component keeps its page position whatever the window.
    const auto before = editor.getPictureArea();
    editor.setSize (700, 300);
    EXPECT_EQ (editor.getPictureArea(), before);
    EXPECT_EQ (editor.getMeterArea(), juce::Rectangle<int> (816, 554, 160, 12));
    EXPECT_EQ (editor.getWaveArea().getRight(), 958);
}

// The LISTEN grid's columns stand under the ears' controls: 97 wide, 107 apart, the first
// at 0 in the grid.
TEST (EditorLayout, ListenColumnsStandUnderTheEars)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    EXPECT_EQ (editor.getEarsArea().getWidth(), 884);
    oska::glimmora::ui::EscuchaGrid* grid = nullptr;
    for (auto* c : editor.pageComponents (1))
        if (auto* g = dynamic_cast<oska::glimmora::ui::EscuchaGrid*> (c))
            grid = g;
    ASSERT_NE (grid, nullptr);
    ASSERT_TRUE (grid->earColumn != nullptr);
    for (int ear = 0; ear < 8; ++ear)
    {
        const auto column = grid->earColumn (ear);
        EXPECT_FLOAT_EQ (column.getX(), 107.0f * (float) ear);
        EXPECT_FLOAT_EQ (column.getWidth(), 97.0f);
        EXPECT_FLOAT_EQ (column.getHeight(), (float) grid->getHeight());
    }
}

// A settings file of values out of range opens where they are brought into range: page 9
// on REACT, skin 7 in ABISAL, a scale that is no number at 1.0.
TEST (EditorLayout, StoredPageAndSkinComeBackInRange)
{
    auto file = EditorRig::settingsFile();
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                                       "  <VALUE name=\"page\" val=\"9\"/>\n  <VALUE name=\"skin2\" val=\"7\"/>\n"
                                       "  <VALUE name=\"scale\" val=\"nan\"/>\n</PROPERTIES>\n"));
    oska::glimmora::currentSkin() = oska::glimmora::Skin::oska;
    EditorRig rig (true, false);
    EXPECT_EQ (rig.editor->getPage(), 6);
    EXPECT_TRUE (rig.editor->getTab (6).getToggleState());
    EXPECT_EQ (oska::glimmora::currentSkin(), oska::glimmora::Skin::abisal);
    EXPECT_EQ (rig.editor->getHeight(), 900);
}
