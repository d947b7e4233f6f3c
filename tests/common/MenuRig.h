#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

// Pop-up menus read back as data, and the menus shown on the desktop found again.
namespace menurig
{
// One entry of a menu as the user sees it.
struct Item
{
    int id = 0;
    juce::String text;
    bool enabled = true;
    bool ticked = false;
    bool header = false;
    bool separator = false;
    std::vector<Item> sub;
};

inline std::vector<Item> read (const juce::PopupMenu& menu)
{
    std::vector<Item> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& m = it.getItem();
        Item item;
        item.id = m.itemID;
        item.text = m.text;
        item.enabled = m.isEnabled;
        item.ticked = m.isTicked;
        item.header = m.isSectionHeader;
        item.separator = m.isSeparator;
        if (m.subMenu != nullptr)
            item.sub = read (*m.subMenu);
        items.push_back (std::move (item));
    }
    return items;
}

// The ids of the items one can choose (enabled, not headers or information lines).
inline std::vector<int> choosable (const std::vector<Item>& items)
{
    std::vector<int> ids;
    for (const auto& item : items)
        if (item.enabled && ! item.header && ! item.separator && item.id > 0)
            ids.push_back (item.id);
    return ids;
}

// The texts, one a line, headers in brackets, disabled lines in parentheses, ticked
// ones marked: a whole menu compared in one go.
inline juce::String outline (const std::vector<Item>& items)
{
    juce::StringArray lines;
    for (const auto& item : items)
    {
        if (item.separator)
            lines.add ("---");
        else if (item.header)
            lines.add ("[" + item.text + "]");
        else
            lines.add ((item.ticked ? "* " : "") + juce::String (item.id) + " " + (item.enabled ? item.text : "(" + item.text + ")")
                       + (item.sub.empty() ? "" : " >"));
    }
    return lines.joinIntoString ("\n");
}

inline std::optional<Item> find (const std::vector<Item>& items, int id)
{
    for (const auto& item : items)
        if (item.id == id && ! item.header && ! item.separator)
            return item;
    return std::nullopt;
}

// The pop-up menus open on the desktop now.
inline std::vector<juce::Component*> shownMenus()
{
    std::vector<juce::Component*> menus;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isVisible())
            menus.push_back (c);
    return menus;
}
}
