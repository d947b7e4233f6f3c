/*
 * Sets up the plug-in processor and answers the host's questions about it. The catalogue's rows
 * become the host parameters, followed by four pad axes, and this order is shared by the row
 * pointers, the MIDI map's targets and the undo labels. The constructor then builds the pad
 * engine, the MIDI map, the move steps and the product description, each of which needs pieces
 * made before it. Refusals met on the way are queued, and a 100 ms timer speaks them later,
 * besides running the MIDI work. Changes of the media pool are passed on to the engine as a count
 * and a length per clip slot.
 */
#include "glimmora/engine/OskaGlimmoraProcessor.h"

#include "glimmora/engine/ProcessorJobs.h"
#include "glimmora/engine/ProcessorValueText.h"
#include "glimmora/engine/ProductDescription.h"
#include "glimmora/state/FactoryPresets.h"
#include "glimmora/catalogue/Rows.h"
#include "oska/folders/FileReplacer.h"
#include "oska/folders/UserFolders.h"

#include <algorithm>

using namespace oska::glimmora;

juce::AudioProcessor::BusesProperties OskaGlimmoraProcessor::makeBuses()
{
    // Each withInput returns a changed copy, so the loop must assign the result back or the side
    // input is lost. The side inputs start disabled (the false), which leaves plain stereo in and
    // out as the default layout.
    auto buses = BusesProperties()
                     .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                     .withOutput ("Output", juce::AudioChannelSet::stereo(), true);

    // The side inputs feed the ears' sources IN 2 .. IN 8 where a host supplies them.
    for (int n = 2; n <= 8; ++n)
        buses = buses.withInput ("IN " + juce::String (n), juce::AudioChannelSet::stereo(), false);

    return buses;
}

namespace
{
// Turns one catalogue row into the parameter class its kind calls for; kinds without a case of
// their own become a float parameter. The catalogue stores its numbers as floats, so whole bounds
// are cut towards zero, a switch is on from 0.5 upwards, and a choice's default is an index into
// its list.
std::unique_ptr<juce::RangedAudioParameter> makeRowParameter (int row)
{
    const auto& spec = getParamSpec (row);
    const juce::ParameterID id { spec.id, 1 };

    switch (spec.kind)
    {
        case kindWhole:
            return std::make_unique<juce::AudioParameterInt> (
                id, spec.name, (int) spec.min, (int) spec.max, (int) spec.def,
                juce::AudioParameterIntAttributes().withLabel (spec.unit));

        case kindSwitch:
            return std::make_unique<juce::AudioParameterBool> (id, spec.name, spec.def >= 0.5f);

        case kindChoice:
            return std::make_unique<juce::AudioParameterChoice> (id, spec.name, spec.choices,
                                                                 (int) spec.def);

        default:
            break;
    }

    // The catalogue is a function-local static that outlives every parameter, so the
    // text function may hold the row by reference.
    return std::make_unique<juce::AudioParameterFloat> (
        id, spec.name, getRange (row), spec.def,
        juce::AudioParameterFloatAttributes()
            .withLabel (spec.unit)
            .withStringFromValueFunction ([&spec] (float value, int) { return valueText (spec, value); }));
}
}

juce::AudioProcessorValueTreeState::ParameterLayout OskaGlimmoraProcessor::createLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    // Rows go in first and in order, so a row's number is also its host parameter index, and the
    // axes follow at kRows to kRows + 3. The label hook in buildMoveSteps and the target list in
    // buildMidiMap rely on this; a parameter added before or between them would shift both.
    for (int row = 0; row < kRows; ++row)
        layout.add (makeRowParameter (row));

    for (const char* letter : { "X", "Y", "Z", "W" })
    {
        const juce::String axis (letter);
        // X and Y start in the middle of their range, Z and W at its lower end.
        const float initial = (axis == "X" || axis == "Y") ? 0.5f : 0.0f;
        layout.add (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { "pad" + axis, 1 }, "WXYZ " + axis,
            juce::NormalisableRange<float> (0.0f, 1.0f), initial));
    }

    return layout;
}

OskaGlimmoraProcessor::OskaGlimmoraProcessor()
    : AudioProcessor (makeBuses()),
      parameters (*this, &undoManager, "OSKA_GLIMMORA", createLayout()),
      vaiven (getParameters())
{
    // Looks each row up by its ID once, so later reads go by row number instead of searching for a
    // string. This must come before buildPadEngine and buildMidiMap, which copy these pointers.
    for (int row = 0; row < kRows; ++row)
    {
        const auto& id = getParamSpec (row).id;
        rowParameters[(size_t) row] = parameters.getParameter (id);
        rawValues[(size_t) row] = parameters.getRawParameterValue (id);
    }

    for (int row = 0; row < kRows; ++row)
        blockValues[(size_t) row] = getParamSpec (row).def;
    blockBase = blockValues;
    // The values as heard start at the defaults with stamp 0 (HeardValues' own start).

    removeLeftoverTemporaries();
    buildPadEngine();
    buildMidiMap();
    buildMoveSteps();
    writeProductDescription();
    pool.onChange = [this] { poolChanged(); };
    startTimer (100);
    random.setSeedRandomly();

    juce::String whyNot;
    if (! wordStore.readRemembered (getWordsFile(), whyNot))
        startNotes.add (whyNot);
}

OskaGlimmoraProcessor::~OskaGlimmoraProcessor()
{
    // The timer first, so no 100 ms callback runs on a half-destroyed processor; the
    // members then go in reverse order of declaration.
    stopTimer();
}

juce::RangedAudioParameter* OskaGlimmoraProcessor::getRowParameter (int row) const noexcept
{
    return row >= 0 && row < kRows ? rowParameters[(size_t) row] : nullptr;
}

juce::AudioProcessorEditor* OskaGlimmoraProcessor::createEditor()
{
    return editorFactory != nullptr ? editorFactory (*this) : nullptr;
}

float OskaGlimmoraProcessor::getRawValue (int row) const noexcept
{
    if (row < 0 || row >= kRows || rawValues[(size_t) row] == nullptr)
        return 0.0f;
    // Relaxed order is enough because the value stands alone: no other data is published through
    // it.
    return rawValues[(size_t) row]->load (std::memory_order_relaxed);
}

//==============================================================================
// Programs, bus layouts and the timer.

int OskaGlimmoraProcessor::getNumPrograms()
{
    return (int) getFactoryPresets().size();
}

int OskaGlimmoraProcessor::getCurrentProgram()
{
    return held.factoryIndex;
}

void OskaGlimmoraProcessor::setCurrentProgram (int program)
{
    // A host that selects the program already held changes nothing, so values edited since it was
    // loaded stay as they are.
    if (program == held.factoryIndex)
        return;
    loadFactoryPreset (program);
}

const juce::String OskaGlimmoraProcessor::getProgramName (int program)
{
    const auto& presets = getFactoryPresets();
    if (program < 0 || program >= (int) presets.size())
        return {};
    return presets[(size_t) program].name;
}

// The main output must be mono or stereo and the main input must equal it, so mono in with stereo
// out is refused, and so is a disabled main input. Side inputs are judged one by one and need not
// match the main bus.
bool OskaGlimmoraProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto mainOut = layout.getMainOutputChannelSet();
    if (mainOut != juce::AudioChannelSet::stereo() && mainOut != juce::AudioChannelSet::mono())
        return false;

    if (layout.getMainInputChannelSet() != mainOut)
        return false;

    // Bus 0 is the main input, checked above, so the side inputs start at 1.
    for (int bus = 1; bus < layout.inputBuses.size(); ++bus)
    {
        const auto& side = layout.inputBuses.getReference (bus);
        if (! side.isDisabled() && side != juce::AudioChannelSet::stereo()
            && side != juce::AudioChannelSet::mono())
            return false;
    }
    return true;
}

void OskaGlimmoraProcessor::timerCallback()
{
    // Asks for the message manager without creating one; when there is none, or this is another
    // thread, the tick is skipped and the next one tries again.
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages != nullptr && messages->isThisTheMessageThread())
    {
        runMidi();
        sayStartNotes();
    }
}

void OskaGlimmoraProcessor::sayStartNotes()
{
    // What the start refused is said once an editor listens, one note a status line's
    // time (5 s) after the other.
    if (startNotes.isEmpty() || ! hasListeners())
        return;
    // The wait is counted in timer ticks and stands still while nobody listens. After a note it is
    // 50: the next 50 ticks bring it to 0 and the 51st speaks, about 5 s later.
    if (startNoteWait > 0)
    {
        --startNoteWait;
        return;
    }
    // The note is copied out and the queue and wait are updated before say(), so a listener's
    // reaction already finds the note gone.
    const auto note = startNotes[0];
    startNotes.remove (0);
    startNoteWait = 50;
    say (note);
}

//==============================================================================
// SYNC.

void OskaGlimmoraProcessor::setSyncMode (int mode)
{
    applySyncMode (mode);
}

//==============================================================================
// The pool's change function and the pad's section names.

void OskaGlimmoraProcessor::poolChanged()
{
    const int n = pool.size();
    // Only the first kClipSlots media reach the engine; with two more than that in the pool, the
    // last two get neither a length nor a place in the count.
    const int m = std::min (n, Engine::kClipSlots);

    for (int i = 0; i < Engine::kClipSlots; ++i)
    {
        float length = 0.0f;
        if (i < m)
        {
            const auto record = pool.getMedia (i);
            // Media that are not video, and records that are missing, keep the length 0.
            if (record != nullptr && record->kind == Media::kindVideo)
                length = (float) record->seconds;
        }
        clipLengthScratch[i] = length;
    }

    // Slots from m upwards are written too, so a removed clip leaves no old length behind. With 0
    // as its first argument, std::max also turns a NaN length into 0.
    for (int i = 0; i < Engine::kClipSlots; ++i)
        engine.clipSeconds[(size_t) i].store (i < m ? std::max (0.0f, clipLengthScratch[i]) : 0.0f);

    // The count is stored after the lengths, so a reader that loads a raised count first finds the
    // new slots' lengths already in place.
    engine.clipCount.store (m);

    ++poolChanges;
    tellPoolChanged();
}

juce::String OskaGlimmoraProcessor::padSectionName (int index) const
{
    return padEngine != nullptr && padEngine->getSetup().groupOf ? padEngine->getSetup().groupOf (index) : juce::String();
}

//==============================================================================
// Construction steps that plug the product into the shared pieces.

void OskaGlimmoraProcessor::buildPadEngine()
{
    // Parameters and section names share one index: position i in padRows, not the row number.
    // padRows is moved into the lambda only after the loop has read it.
    oska::pad::Engine::Setup setup;
    auto padRows = getPadTargetRows();
    for (int row : padRows)
        setup.params.push_back (rowParameters[(size_t) row]);

    // The section names hold their own copy of the rows.
    setup.groupOf = [rows = std::move (padRows)] (int index) -> juce::String
    {
        if (index < 0 || index >= (int) rows.size())
            return {};
        return sectionNameOfRow (rows[(size_t) index]);
    };

    for (const auto& t : getPadTemplateRows())
    {
        // Only corner templates use the pulls; an axes template takes just the four IDs.
        const std::array<juce::String, 4> ids { t.ids[0], t.ids[1], t.ids[2], t.ids[3] };
        setup.factory.push_back (t.corners ? oska::pad::cornersTemplate (t.name, ids, t.pulls)
                                           : oska::pad::axesTemplate (t.name, ids));
    }

    setup.userFile = getUserPresetFolder().getParentDirectory().getChildFile ("Pad Templates.xml");
    setup.allowRandom = true;
    setup.prefix = "pad";

    padEngine = std::make_unique<oska::pad::Engine> (parameters, std::move (setup));
}

void OskaGlimmoraProcessor::buildMidiMap()
{
    // Targets are the rows, then the four axes, so axis 2 is target kRows + 2. MoveSteps asks
    // takeMoved with a host parameter index, so this order must stay that of createLayout. The pad
    // engine must exist by now, as it supplies the axes.
    std::vector<juce::RangedAudioParameter*> targets (rowParameters.begin(), rowParameters.end());
    for (int axis = 0; axis < 4; ++axis)
        targets.push_back (dynamic_cast<juce::RangedAudioParameter*> (padEngine->getAxis (axis)));

    midiMap = std::make_unique<oska::MidiMap> (std::move (targets), getName());

    // A missing, broken or foreign map file leaves the map empty; the status line says
    // why once there is one.
    juce::String whyNot;
    if (! midiMap->loadDefault (whyNot))
        startNotes.add (whyNot);

    std::vector<oska::MidiMap::Job> jobs;
    for (const auto& job : getJobs())
        jobs.push_back ({ job.name, job.target });
    midiMap->setJobs (std::move (jobs));
}

void OskaGlimmoraProcessor::removeLeftoverTemporaries()
{
    // A process that died while it wrote one of the files below left a temporary beside
    // it; so did the framework's own replace, which this program used before.
    const auto presets = getUserPresetFolder();
    const auto words = getWordsFile();
    // The MIDI map is not built yet, so the file name comes from getName(), the same name the map
    // is given later. It must stay equal to the path in writeProductDescription.
    const auto description = oska::MidiMap::controllersFolder().getChildFile ("Products").getChildFile (getName() + ".json");
    oska::folders::removeLeftoverTemporaries (presets.getParentDirectory(), { "MIDI Map.xml", "Pad Templates.xml" });
    oska::folders::removeLeftoverTemporaries (presets);
    oska::folders::removeLeftoverTemporaries (words.getParentDirectory(), { words.getFileName() });
    oska::folders::removeLeftoverTemporaries (description.getParentDirectory(), { description.getFileName() });
}

void OskaGlimmoraProcessor::buildMoveSteps()
{
    oska::glimmora::MoveSteps::Hooks hooks;
    hooks.takeMoved = [this] (int index)
    {
        // Both are asked, so that a mark left by one never stands for a later move.
        const bool byMidi = midiMap != nullptr && midiMap->takeMoved (index);
        const auto& all = getParameters();
        const bool byPad = padEngine != nullptr && index >= 0 && index < all.size() && padEngine->takeMoved (*all[index]);
        return byMidi || byPad;
    };
    // The two marks count differently: lock step 0 is an open edit, while place 0 means that no
    // edit is open.
    hooks.editOpen = [this] { return lockEditStep.load() >= 0 || shoreEditPlace.load() > 0; };
    hooks.label = [this] (const std::vector<float>& before, const std::vector<float>& after)
    {
        // The vectors hold every host parameter, and a ValueSet takes the first kRows of them, so
        // the pad axes do not enter the label. copy_n checks no lengths: both vectors must hold at
        // least kRows values.
        ValueSet from {}, to {};
        std::copy_n (before.begin(), kRows, from.begin());
        std::copy_n (after.begin(), kRows, to.begin());
        return changeLabel (from, to);
    };
    // MoveSteps sizes its value list from the processor's parameters when it is constructed, so
    // every parameter must be registered before this.
    moveSteps = std::make_unique<oska::glimmora::MoveSteps> (parameters, undoManager, std::move (hooks));
}

void OskaGlimmoraProcessor::writeProductDescription()
{
    if (midiMap == nullptr || ! midiMap->isPersistent())
        return;

    juce::Array<juce::AudioProcessorParameter*> targets;
    for (auto* parameter : midiMap->getParams())
        targets.add (parameter);

    std::vector<DescribedJob> jobs;
    for (const auto& job : midiMap->getJobs())
        jobs.push_back ({ job.name, job.target });

    const auto file = oska::MidiMap::controllersFolder().getChildFile ("Products")
                          .getChildFile (midiMap->getProductName() + ".json");
    // At start there is no status line yet to tell of a failure; the next start tries again.
    juce::String why;
    writeIfChanged (file, productDescriptionText (midiMap->getProductName(), targets, jobs), why);
}
