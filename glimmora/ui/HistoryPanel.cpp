#include "glimmora/ui/HistoryPanel.h"

#include "glimmora/state/StepNames.h"

namespace oska::glimmora::ui
{
juce::String HistoryPanel::name (const juce::String& label)
{
    return stepName (label);
}

juce::String HistoryPanel::labelOf (const juce::String& name)
{
    return stepLabel (name);
}
}
