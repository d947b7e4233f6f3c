#pragma once

#include "glimmora/state/FactoryPresets.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace oska::glimmora::state
{
// The root type of the parameter tree, of saved states and of user preset files.
const juce::Identifier& rootType();

// The parameter values a user preset (or any tree of ours) holds: the catalogue defaults,
// with every child that has both an id and a value attribute setting the row of that id,
// kept within the row's range; a value that is not a finite number leaves the row alone
// and a later child of the same id wins. No value set for a root of another type.
std::optional<ValueSet> presetValues (const juce::XmlElement& root);

// The rows a preset never changes, copied from the current values into the set: QUIETO,
// NOTES PICK, REACT, SHOW, the ears' routing and the VAIVÉN, tempo and pad rows always;
// BRIGHT, CONTRAST, GRAIN and ZOOM while SCREEN LOCK is on; SOURCE and GENERATOR when
// keepGenerator is true.
void keepPerformer (ValueSet& values, const ValueSet& current, bool keepGenerator) noexcept;
}
