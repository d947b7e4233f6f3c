#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The credits: the table of thanked works, the clickable spot over the wordmark and
// the full-window page that opens from it.
namespace oska::thanks
{
struct Entry
{
    enum Kind : juce::uint32 { heading = 0, name = 1, closing = 3, dedication = 4 };

    juce::uint32 kind;
    const char* text;  // UTF-8
    const char* sub;   // UTF-8, null reads as empty
};

// The credits table in the order the page shows it.
const std::vector<Entry>& entries();

// An invisible spot over the header wordmark; a plain click on it calls onClick.
class NameSpot : public juce::Component, public juce::SettableTooltipClient
{
public:
    NameSpot() = default;
    ~NameSpot() override = default;

    void mouseUp (const juce::MouseEvent& e) override;

    std::function<void()> onClick;
};

// The credits page: the lock-up, the thank-you lines and the names in centred rows,
// fading in one after another over a dark engraved ground with a wandering light.
class Page : public juce::Component, public juce::Timer
{
public:
    enum class Style { title = 1, line = 2, heading = 3, name = 4, lockup = 5 };

    struct Item
    {
        juce::String text;
        juce::Font font;
        float x = 0, y = 0, w = 0, h = 0;  // y in content coordinates, before scrolling
        Style style = Style::line;
        float order = 0;                   // place in the fade-in
        juce::String sub;                  // shown in the hover bar
    };

    explicit Page (const juce::String& productName);
    ~Page() override;

    // Covers the component (adding the page to it the first time), restarts the
    // fade-in and the timer and takes the keyboard focus.
    void showOver (juce::Component& cover);

    // The body face at a height with extra kerning, plain.
    static juce::Font engraved (float height, float kerning);

    // Called when the page asks to close; showOver fills it when it is empty.
    std::function<void()> onClose;

    const std::vector<Item>& getItems() const noexcept { return items; }
    float getScroll() const noexcept { return scroll; }
    float getContentHeight() const noexcept { return contentHeight; }
    int getHovered() const noexcept { return hovered; }
    float getElapsed() const noexcept { return elapsed; }
    int getPeriod() const noexcept { return period; }
    // The footer's words for the page as it is laid out now.
    juce::String footerText() const;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;
    void timerCallback() override;

private:
    void build (float w, float h);
    void scrollTo (float offset);
    void close();
    void paintLockup (juce::Graphics& g, const Item& item, float top, float fade) const;

    juce::String product;
    std::vector<Item> items;
    float scroll = 0, contentHeight = 0;
    int hovered = -1;
    float elapsed = 0;
    int period = 33;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Page)
};

// The width of a text in a font, laid out on one unlimited line.
float textWidth (const juce::Font& font, const juce::String& text);
}
