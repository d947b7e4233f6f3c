#pragma once

#include "glimmora/editor/CheckForms.h"
#include "glimmora/editor/InitCheck.h"
#include "glimmora/editor/InitPure.h"
#include "glimmora/editor/LayoutCheck.h"
#include "glimmora/editor/LockCheck.h"
#include "glimmora/editor/PageShot.h"
#include "glimmora/editor/RecCheck.h"
#include "glimmora/editor/WindowCheck.h"

namespace oska::glimmora
{
// Which self-checks a run was started with, and where each writes: a mode is on while
// its value is not empty; the value is its output path where it has one.
struct CheckOptions
{
    juce::String pageShot;     // GLIMMORA_PAGE_SHOT: the PNG
    juce::String layoutCheck;  // GLIMMORA_LAYOUT_CHECK: the report
    juce::String initPure;     // GLIMMORA_INIT_PURE: the report
    juce::String recCheck;     // GLIMMORA_REC_CHECK: the film (its result beside it)
    bool lockCheck = false;    // GLIMMORA_LOCK_CHECK
    juce::String initCheck;    // GLIMMORA_INIT_CHECK: the picture added to the pool
    bool windowCheck = false;  // OSKA_WINDOW_CHECK

    // The options as the variables of a launch give them: valueOf gives a variable's
    // value by name (empty where it is unset).
    static CheckOptions from (const std::function<juce::String (const juce::String& name)>& valueOf);
    // The value of one of the variables above as it was given ("1" for a switch that is
    // on); empty for any other name.
    juce::String valueOf (const juce::String& name) const;
};

// What the checks act on: the processor's door and the editor's page.
struct CheckSite
{
    EditorDoor& door;
    juce::Component& content;
    // The page's picture, which the layout check leaves out.
    const juce::Component* pictureView = nullptr;
    // Shows page p without saving it, laid out.
    std::function<void (int page)> showPage;
    // The help column's panel while it is open; null while it is closed.
    std::function<ui::HelpPanel*()> openHelpPanel;
    // What the step grid's "help" property says.
    std::function<juce::String()> stepGridHelp;
};
}

namespace oska::glimmora::checks
{
// The built-in self-checks of one editor, each by its own counter of ticks (counted
// before it acts, so tick 1 is the timer's first). Several may be on at once; the first
// that ends the run stops them all.
class SelfChecks
{
public:
    // quit: ends the run, true when it really ends (quitApplication in the editor).
    SelfChecks (const CheckOptions& options, std::function<bool()> quit);
    // Every check off.
    SelfChecks();

    bool anyOn() const noexcept;
    const CheckOptions& getOptions() const noexcept { return options; }

    // Step 3 of the tick: PAGE SHOT, LAYOUT CHECK, INIT PURE, REC CHECK, LOCK CHECK,
    // INIT CHECK in that order. True when the rest of the tick is skipped: the LOCK
    // check has just run, or a check has just ended the run.
    bool tick (CheckSite& site);

    // The window lines belong to the tick's window step.
    WindowCheck& getWindowCheck() noexcept { return windowCheck; }

    bool hasEnded() const noexcept { return runEnd->hasEnded(); }

    const PageShot& getPageShot() const noexcept { return pageShot; }
    const LayoutCheck& getLayoutCheck() const noexcept { return layoutCheck; }
    const InitPure& getInitPure() const noexcept { return initPure; }
    const RecCheck& getRecCheck() const noexcept { return recCheck; }
    const InitCheck& getInitCheck() const noexcept { return initCheck; }

private:
    CheckOptions options;
    SharedRunEnd runEnd;
    PageShot pageShot;
    LayoutCheck layoutCheck;
    InitPure initPure;
    RecCheck recCheck;
    LockCheck lockCheck;
    InitCheck initCheck;
    WindowCheck windowCheck;
};
}
