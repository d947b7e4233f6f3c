#include "glimmora/engine/ProductDescription.h"

#include "oska/folders/FileReplacer.h"
#include "oska/folders/GuardedRead.h"

namespace oska::glimmora
{
namespace
{
juce::String idOf (juce::AudioProcessorParameter* parameter)
{
    if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
        return withId->paramID;
    return {};
}

juce::String kindOf (juce::AudioProcessorParameter* parameter)
{
    if (parameter->isBoolean() || parameter->getNumSteps() == 2)
        return "switch";
    if (parameter->isDiscrete())
        return "steps";
    // The framework's whole-number parameter does not call itself discrete; its range
    // moves in whole steps all the same.
    if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        if (ranged->getNormalisableRange().interval > 0.0f)
            return "steps";
    return "knob";
}

// The description of 321 parameters and 40 jobs takes some 40 KB; anything much larger
// is no description of ours and is written over.
constexpr size_t kDescriptionLimit = 1024 * 1024;

juce::String withCrLf (const juce::String& text)
{
    return text.replace ("\r\n", "\n").replace ("\n", "\r\n");
}
}

juce::String productDescriptionText (const juce::String& productName,
                                     const juce::Array<juce::AudioProcessorParameter*>& targets,
                                     const std::vector<DescribedJob>& jobs)
{
    juce::Array<juce::var> params;
    for (auto* parameter : targets)
    {
        if (parameter == nullptr)
            continue;

        auto* object = new juce::DynamicObject();
        object->setProperty ("id", idOf (parameter));
        object->setProperty ("name", parameter->getName (64));
        object->setProperty ("kind", kindOf (parameter));
        params.add (juce::var (object));
    }

    juce::Array<juce::var> frontPanel;
    for (const auto& job : jobs)
    {
        auto* object = new juce::DynamicObject();
        object->setProperty ("job", job.name);
        if (job.target >= 100000)
            object->setProperty ("action", job.target - 100000);
        else if (job.target >= 0 && job.target < targets.size() && targets[job.target] != nullptr)
            object->setProperty ("param", idOf (targets[job.target]));
        frontPanel.add (juce::var (object));
    }

    auto* root = new juce::DynamicObject();
    root->setProperty ("oskaproduct", 1);
    root->setProperty ("product", productName);
    root->setProperty ("params", params);
    root->setProperty ("frontPanel", frontPanel);

    return withCrLf (juce::JSON::toString (juce::var (root), false));
}

bool writeIfChanged (const juce::File& file, const juce::String& text, juce::String& why)
{
    // Something that is no plain file where the description belongs is refused before
    // it is read or replaced: a FIFO would hold the start up, a folder would be emptied.
    if (! oska::folders::canReplace (file, why))
        return false;

    juce::String held, unread;
    if (oska::folders::readGuardedText (file, kDescriptionLimit, held, unread) && held == text)
        return true;

    return oska::folders::replaceFile (file, text, why);
}
}
