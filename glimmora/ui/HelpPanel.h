#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace oska::glimmora::ui
{
// The help column: steadily, in place of tooltips that pop up, what the control under
// the mouse does, as a title (its key word) and a body; an idle text while the mouse
// is over nothing that has one. The owner feeds it the hovered control's text and
// closes it when its close key asks.
class HelpPanel : public juce::Component
{
public:
    HelpPanel();
    ~HelpPanel() override;

    // Shows a help text: a key word before a colon near its start ("LFO: three slow
    // hands ...") becomes the title. The empty text shows the idle text. The same text
    // again changes nothing and paints nothing.
    void show (const juce::String& text);

    const juce::String& getShown() const noexcept { return shown; }
    const juce::String& getTitle() const noexcept { return title; }
    const juce::String& getBody() const noexcept { return body; }

    // What the column says while nothing under the mouse has a text.
    static juce::String idleText();

    // Asked by the close key; may be empty.
    std::function<void()> onClose;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::String shown, title, body;
    juce::TextButton closeKey;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpPanel)
};
}
