/*
 * Checks the editor's pages for controls that stick out or cover each other, writes a report and
 * ends the run. LayoutCheck::tick waits for its tick, then shows page after page; after each,
 * placedChildren gathers the visible controls and findLayoutProblems measures them, adding to one
 * list for the whole run. That list becomes a single report, so one problem on one page makes the
 * run a FAIL.
 */
#include "glimmora/editor/LayoutCheck.h"

#include "glimmora/catalogue/Rows.h"

#include <typeinfo>

namespace oska::glimmora::checks
{
namespace
{
constexpr int kMostLabel = 30;
// Controls that share a single row or column of pixels pass. Two controls 10 wide at x 0 and x 9
// share one column and are fine; at x 8 they share two and are reported if they also share two
// rows.
constexpr int kLeastOverlap = 2;
constexpr int kPages = 7;
constexpr int kPadPage = 3;   // VAIVÉN

juce::String placedText (const Placed& p) { return p.label + " " + rectText (p.bounds); }
}

juce::StringArray findLayoutProblems (const juce::String& page, const std::vector<Placed>& placed,
                                      juce::Point<int> pageSize)
{
    juce::StringArray problems;
    for (const auto& p : placed)
        if (p.bounds.getX() < 0 || p.bounds.getY() < 0 || p.bounds.getRight() > pageSize.x
            || p.bounds.getBottom() > pageSize.y)
            problems.add (page + "  OUTSIDE  " + placedText (p));

    // j starts past i, so a pair is tested once and a control is never compared with itself.
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j)
        {
            // Rectangles that don't meet give an empty intersection, which fails the size test
            // below.
            const auto common = placed[i].bounds.getIntersection (placed[j].bounds);
            if (common.getWidth() >= kLeastOverlap && common.getHeight() >= kLeastOverlap)
                problems.add (page + "  OVERLAP  " + placedText (placed[i]) + "   x   " + placedText (placed[j]));
        }
    return problems;
}

juce::StringArray layoutReport (const juce::StringArray& problems)
{
    juce::StringArray report;
    report.add (juce::String (problems.isEmpty() ? "PASS" : "FAIL") + "  " + juce::String (problems.size())
                + " problems");
    report.addArray (problems);
    return report;
}

juce::String componentLabel (const juce::Component& c)
{
    // The order of the tests matters: a button is also a tooltip client, so its text must be asked
    // first. A button without text, such as an icon key, falls through to its tooltip.
    if (auto* button = dynamic_cast<const juce::Button*> (&c); button != nullptr && button->getButtonText().isNotEmpty())
        return "[" + button->getButtonText() + "]";

    // The tooltip's getter is not const in the framework, though it changes nothing.
    if (auto* tip = dynamic_cast<juce::SettableTooltipClient*> (const_cast<juce::Component*> (&c)))
        if (const auto text = tip->getTooltip(); text.isNotEmpty())
            return (text.containsChar (':') ? text.upToFirstOccurrenceOf (":", false, false) : text).substring (0, kMostLabel);

    if (auto* box = dynamic_cast<const juce::ComboBox*> (&c))
        return "<" + box->getText() + ">";

    // The text of typeid's name differs between compilers, so these labels are for reading, not
    // for comparing across builds.
    return juce::String (typeid (c).name()).substring (0, kMostLabel);
}

std::vector<Placed> placedChildren (const juce::Component& content, const juce::Component* leftOut)
{
    std::vector<Placed> placed;
    // A child's bounds are relative to the content, the same origin that problemsOf uses for the
    // page size. Nested children are not looked into.
    for (auto* child : content.getChildren())
        if (child != leftOut && child->isVisible() && child->getWidth() >= 1 && child->getHeight() >= 1)
            placed.push_back ({ componentLabel (*child), child->getBounds() });
    return placed;
}

LayoutCheck::LayoutCheck (const juce::String& path) : report (path.isNotEmpty() ? fileOf (path) : juce::File()), on (path.isNotEmpty()) {}

juce::StringArray LayoutCheck::problemsOf (const juce::String& page, const juce::Component& content,
                                           const juce::Component* pictureView)
{
    return findLayoutProblems (page, placedChildren (content, pictureView), { content.getWidth(), content.getHeight() });
}

bool LayoutCheck::tick (EditorDoor& door, const juce::Component& content, const juce::Component* pictureView,
                        const std::function<void (int page)>& showPage, RunEnd& runEnd)
{
    // The count stands still while the mode is off. Comparing for equality makes the check run
    // once, on the 30th call, as later calls count past it.
    if (! on || ++layoutTicks != kCheckTick)
        return false;

    juce::StringArray problems;
    const auto pass = [&] (int page, const juce::String& suffix)
    {
        showPage (page);
        problems.addArray (problemsOf ("PAGE " + juce::String (page) + suffix, content, pictureView));
    };

    // The PAD is set before the pages are shown, so that showPage lays them out with it in the
    // wanted state; the extra pass below depends on the same order.
    setInGesture (door, rows::vaivenPad, 0.0f);
    for (int page = 0; page < kPages; ++page)
        pass (page, {});
    setInGesture (door, rows::vaivenPad, 1.0f);
    pass (kPadPage, " PAD");

    // Written before the run ends, since ending it may close the application.
    writeReport (report, layoutReport (problems));
    runEnd.end();
    return true;
}
}
