/*
 * Turns incoming MIDI into parameter changes and posted jobs by way of two layers of links, the
 * user's own and those of a loaded controller map, with the user's asked first. Links sit in
 * atomics, because processMidi reads them on the audio thread while other code edits them; a
 * target is stored plus one, so that zero means empty. Learning starts with armLearn, the audio
 * pass writes the link when a suitable message comes, and takeLearnedLink later reports and saves
 * it. Edits that can touch NRPN links end with recountNrpn, as the audio pass relies on that
 * count.
 */
#include "oska/midimap/MidiMap.h"

#include "oska/folders/UserFolders.h"

#include <algorithm>
#include <cmath>

namespace oska
{
//==============================================================================
// Link words and layers.

std::uint32_t MidiMap::packWord (int mode, bool invert, bool pickup, double min, double max) noexcept
{
    // Limited while still a double: a value far outside 0..1 would wrap as an integer.
    auto to12 = [] (double v)
    {
        // std::clamp lets a NaN through, and rounding one gives no usable integer.
        if (std::isnan (v))
            v = 0.0;
        return (std::uint32_t) std::lround (std::clamp (v, 0.0, 1.0) * 4095.0);
    };

    // From the top: 12 bits of max, 12 of min, then pickup (16), invert (8) and the mode in the
    // lowest three bits. Mode 0 over the full range 0..1 without flags gives 0xfff00000.
    const auto word = (to12 (max) << 20) | (to12 (min) << 8)
                    | (pickup ? 16u : 0u) | (invert ? 8u : 0u) | (std::uint32_t) std::clamp (mode, 0, 4);
    // Mode 0 with no flags and a range of 0..0 packs to zero, which decodeWord takes for "no word"
    // and answers with the defaults. The mark keeps such a range distinct.
    return word != 0 ? word : kEmptyRangeMark;
}

MidiMap::Word MidiMap::decodeWord (std::uint32_t word) noexcept
{
    Word w;
    if (word == 0)
        return w;

    // Three bits can hold up to 7, but the modes end at 4.
    w.mode = std::min ((int) (word & 7u), 4);
    w.invert = (word & 8u) != 0;
    w.pickup = (word & 16u) != 0;
    w.min = (float) ((word >> 8) & 0xfffu) / 4095.0f;
    w.max = (float) ((word >> 20) & 0xfffu) / 4095.0f;
    return w;
}

// Entry by entry, each an atomic exchange, while the audio thread may read: it sees
// every entry either as it was or as empty. A target goes before its word and an NRPN
// key before its target, so no link is ever read half cleared.
void MidiMap::Layer::clear() noexcept
{
    for (auto& c : ccTarget)   c.exchange (0);
    for (auto& c : noteTarget) c.exchange (0);
    for (auto& c : ccWord)     c.exchange (0);

    for (auto& slot : nrpn)
    {
        slot.key.exchange (0);
        slot.target.exchange (0);
        slot.word.exchange (0);
    }
}

int MidiMap::Layer::countNrpn() const noexcept
{
    int n = 0;
    for (const auto& slot : nrpn)
        if (slot.key.load() > 0)
            ++n;
    return n;
}

// Goes by targets and NRPN keys; a word left behind in a cell without a target doesn't count as a
// link.
bool MidiMap::Layer::isEmpty() const noexcept
{
    for (int i = 0; i < kCells; ++i)
        if (ccTarget[(size_t) i].load() > 0 || noteTarget[(size_t) i].load() > 0)
            return false;

    return countNrpn() == 0;
}

//==============================================================================
// Construction, jobs, learn.

MidiMap::MidiMap (std::vector<juce::RangedAudioParameter*> parameterList, const juce::String& productName)
    : params (std::move (parameterList)), product (productName),
      moved (std::make_unique<std::atomic<bool>[]> (params.size()))
{
    for (size_t i = 0; i < params.size(); ++i)
        moved[i].store (false);
    // -1 stands for "nothing sent yet": applyContinuous then sees no crossing, and a switch on an
    // NRPN counts as being low.
    lastSent.fill (-1.0f);
    nrpnLastSent.fill (-1.0f);
}

MidiMap::~MidiMap() = default;

// Gives null for jobs and for targets outside the list, and the list itself may hold null entries,
// so callers check the result before use.
juce::RangedAudioParameter* MidiMap::parameterOf (int target) const noexcept
{
    if (target < 0 || target >= kActionBase || target >= (int) params.size())
        return nullptr;

    return params[(size_t) target];
}

void MidiMap::setJobs (std::vector<Job> newJobs)
{
    // Names are folded once here, so findJob can compare with a plain == after folding the wanted
    // name the same way.
    for (auto& job : newJobs)
        job.name = job.name.trim().toUpperCase();

    jobs = std::move (newJobs);
}

int MidiMap::findJob (const juce::String& name) const
{
    const auto wanted = name.trim().toUpperCase();

    for (const auto& job : jobs)
        if (job.name == wanted)
            return job.target;

    return -1;
}

// The counts and flags are set before the target, because the audio thread may learn as soon as
// learnTarget changes. Counts taken afterwards could already include the first message, and
// nextLearnHint would miss it.
void MidiMap::armLearn (int target)
{
    learnStartMs = juce::Time::getMillisecondCounter();
    midiSeenAtArm = midiSeen.load();
    notesRefusedAtArm = notesRefused.load();
    waitHintGiven = false;
    keyHintGiven = false;
    learnTarget.exchange (target);
}

void MidiMap::cancelLearn() noexcept
{
    learnTarget.exchange (-1);
}

//==============================================================================
// Writing and removing links.

void MidiMap::writeLink (Layer& layer, Source source, int channel, int number, int target, std::uint32_t word) noexcept
{
    if (source == NRPN)
    {
        // Channels start at 1, so a key is never 0, the mark of a free slot. Channel 2 with NRPN
        // 300 gives 2 * 16384 + 300 + 1 = 33069.
        const int key = channel * 16384 + number + 1;
        NrpnSlot* chosen = nullptr;

        // A slot that already holds the key is looked for first, so that a layer keeps one link
        // per NRPN; a free slot is taken only when there is none.
        for (auto& slot : layer.nrpn)
            if (slot.key.load() == key) { chosen = &slot; break; }

        if (chosen == nullptr)
            for (auto& slot : layer.nrpn)
                if (slot.key.load() == 0) { chosen = &slot; break; }

        if (chosen == nullptr)
            return;   // every slot holds another key: the link is dropped

        // The key goes last, so the audio thread never pairs it with a stale target.
        chosen->key.exchange (0);
        chosen->target.exchange (target + 1);
        chosen->word.exchange (word);
        chosen->key.exchange (key);
        return;
    }

    const auto cell = (size_t) cellOf (channel, number);

    if (source == NOTE)
    {
        // Notes carry no word, so the one passed in is ignored.
        layer.noteTarget[cell].exchange (target + 1);
        return;
    }

    // The word goes first: when an empty cell gains a target, the audio thread finds the matching
    // word already there.
    layer.ccWord[cell].exchange (word);
    layer.ccTarget[cell].exchange (target + 1);
}

// Clears the target from both layers, whatever kind of control it hangs on. Callers follow with
// recountNrpn, since NRPN slots may be freed here.
void MidiMap::removeTarget (int target) noexcept
{
    const int stored = target + 1;

    for (auto* layer : { &userLayer, &mapLayer })
    {
        for (size_t i = 0; i < (size_t) kCells; ++i)
        {
            if (layer->ccTarget[i].load() == stored)
            {
                layer->ccTarget[i].exchange (0);
                layer->ccWord[i].exchange (0);
            }

            if (layer->noteTarget[i].load() == stored)
                layer->noteTarget[i].exchange (0);
        }

        // Clearing the key alone frees the slot. The old target and word stay but are not read
        // without a key, and writeLink replaces them before it sets a new one.
        for (auto& slot : layer->nrpn)
            if (slot.key.load() > 0 && slot.target.load() == stored)
                slot.key.exchange (0);
    }
}

// Limits channel and number to their ranges, as writeLink indexes by them unchecked. It takes no
// undo snapshot and doesn't save.
void MidiMap::addLink (Side side, Source source, int channel, int number, int target, std::uint32_t word) noexcept
{
    channel = std::clamp (channel, 1, kChannels);
    number = std::clamp (number, 0, source == NRPN ? 16383 : 127);
    writeLink (layerOf (side), source, channel, number, target, word);
    recountNrpn();
}

// Unlike addLink, a channel or number out of range is not moved to the nearest valid one but
// answered with -1, the same as an empty cell (stored 0, minus 1).
int MidiMap::getTarget (Side side, Source source, int channel, int number) const noexcept
{
    if (channel < 1 || channel > kChannels || number < 0 || number > (source == NRPN ? 16383 : 127))
        return -1;

    const auto& layer = layerOf (side);
    if (source == NRPN)
    {
        const int key = channel * 16384 + number + 1;
        for (const auto& slot : layer.nrpn)
            if (slot.key.load() == key)
                return slot.target.load() - 1;
        return -1;
    }

    const auto cell = (size_t) cellOf (channel, number);
    return (source == NOTE ? layer.noteTarget[cell] : layer.ccTarget[cell]).load() - 1;
}

std::uint32_t MidiMap::getWord (Side side, Source source, int channel, int number) const noexcept
{
    // The target is checked first because linkUser can clear a map's CC target and leave its word
    // in the cell; that word belongs to no link.
    if (source == NOTE || getTarget (side, source, channel, number) < 0)
        return 0;

    const auto& layer = layerOf (side);
    if (source == NRPN)
    {
        const int key = channel * 16384 + number + 1;
        for (const auto& slot : layer.nrpn)
            if (slot.key.load() == key)
                return slot.word.load();
        return 0;
    }
    return layer.ccWord[(size_t) cellOf (channel, number)].load();
}

int MidiMap::countNrpn (Side side) const noexcept
{
    return layerOf (side).countNrpn();
}

// handleControl reads this sum to decide whether CC 6 and 38 may be NRPN data. If it stayed at 0
// after an NRPN link was added, that link would never move anything.
void MidiMap::recountNrpn() noexcept
{
    nrpnLinks.exchange (userLayer.countNrpn() + mapLayer.countNrpn());
}

// Runs in the audio pass when a control is learned, so it works on the atomics alone and leaves
// saving to takeLearnedLink.
void MidiMap::linkUser (Source source, int channel, int number, int target) noexcept
{
    channel = std::clamp (channel, 1, kChannels);
    number = std::clamp (number, 0, source == NRPN ? 16383 : 127);

    // The target loses its former controls in both layers first, so a learned control replaces
    // them instead of joining them.
    removeTarget (target);
    // Makes an undo snapshot taken earlier stale, as restoring it would drop this link.
    learnsMade.fetch_add (1);

    switch (source)
    {
        case CC:
            writeLink (userLayer, CC, channel, number, target, kLearnedWord);
            // The map's link on the same CC goes too, so forgetting the learned link later doesn't
            // bring the map's back to life.
            mapLayer.ccTarget[(size_t) cellOf (channel, number)].exchange (0);
            break;
        case NOTE:
            writeLink (userLayer, NOTE, channel, number, target, 0);
            break;
        case NRPN:
            writeLink (userLayer, NRPN, channel, number, target, kLearnedWord);
            break;
    }

    recountNrpn();
}

// The snapshot must come before the removal, or undo would have nothing to bring back; recounting
// and saving come after it, so both see the new state.
void MidiMap::forget (int target)
{
    ++changes;
    takeUndoSnapshot();
    removeTarget (target);
    recountNrpn();
    saveDefault();
}

void MidiMap::forgetAll()
{
    ++changes;
    takeUndoSnapshot();
    userLayer.clear();
    mapLayer.clear();
    mapName = {};
    recountNrpn();
    saveDefault();
}

// Drops the map's layer and name; the user's own links stay.
void MidiMap::unloadControllerMap()
{
    ++changes;
    takeUndoSnapshot();
    mapLayer.clear();
    mapName = {};
    recountNrpn();
    saveDefault();
}

//==============================================================================
// One level of undo, and what learning left behind.

void MidiMap::takeUndoSnapshot()
{
    // Counted first: a link learned while the tree is being built leaves the snapshot
    // stale rather than one that silently lacks it.
    learnsAtSnapshot = learnsMade.load();
    undoSnapshot = toTree();
}

juce::ValueTree MidiMap::getUndoSnapshot() const
{
    // A link learned since the snapshot makes it unusable, and callers get an invalid tree.
    return learnsAtSnapshot == learnsMade.load() ? undoSnapshot : juce::ValueTree();
}

bool MidiMap::undoLastChange()
{
    const auto tree = getUndoSnapshot();
    // Given up even when it turns out to be stale, so a second call finds nothing and returns
    // false.
    undoSnapshot = {};

    if (! tree.isValid())
        return false;

    fromTree (tree, true);
    return true;
}

// Collects what the audio pass learned and does the part that doesn't belong there, saving above
// all. Returns nothing when no link is waiting.
std::optional<MidiMap::Link> MidiMap::takeLearnedLink()
{
    // The exchange hands each learned link out once. The low 16 bits hold the cell plus one, so CC
    // 7 on channel 1 arrives as 8 and gives cell 7; a note has kNoteLearned added.
    const int value = learned.exchange (0);
    const int cell = (value & 0xffff) - 1;

    if (value <= 0 || cell < 0 || cell >= kCells)
        return std::nullopt;

    Link link;
    link.channel = cell / 128 + 1;
    link.number = cell % 128;
    link.source = value / kNoteLearned == 1 ? NOTE : CC;
    // Read from the layer, not from the message: if the link has been removed in the meantime, the
    // target comes out as -1.
    link.target = (link.source == NOTE ? userLayer.noteTarget : userLayer.ccTarget)[(size_t) cell].load() - 1;

    // Whatever the snapshot held predates this link.
    undoSnapshot = {};
    ++changes;
    saveDefault();
    return link;
}

// Lists the user's links before the map's, and within each layer CCs, notes, then NRPNs in slot
// order. A control linked in both layers appears twice, told apart by fromMap.
std::vector<MidiMap::Link> MidiMap::getLinks() const
{
    std::vector<Link> links;

    auto fromWord = [] (Link& link, std::uint32_t word)
    {
        const auto w = decodeWord (word);
        link.mode = w.mode;
        link.min = w.min;
        link.max = w.max;
        link.invert = w.invert;
        link.pickup = w.pickup;
    };

    for (const auto* layer : { &userLayer, &mapLayer })
    {
        const bool fromMap = layer == &mapLayer;

        // CC cells, then note cells, each in cell order; only a CC link has a word.
        auto addCells = [&] (const std::array<std::atomic<int>, kCells>& targets, Source source)
        {
            for (int i = 0; i < kCells; ++i)
            {
                const int stored = targets[(size_t) i].load();
                if (stored <= 0)
                    continue;

                Link link;
                link.channel = i / 128 + 1;
                link.number = i % 128;
                link.target = stored - 1;
                link.source = source;
                link.fromMap = fromMap;
                if (source == CC)
                    fromWord (link, layer->ccWord[(size_t) i].load());
                links.push_back (link);
            }
        };

        addCells (layer->ccTarget, CC);
        addCells (layer->noteTarget, NOTE);

        for (const auto& slot : layer->nrpn)
        {
            const int key = slot.key.load();
            if (key <= 0)
                continue;

            Link link;
            // Reverses the key made in writeLink: 33069 - 1 = 33068 gives channel 33068 / 16384 =
            // 2 and number 300 as the remainder.
            link.channel = (key - 1) / 16384;
            link.number = (key - 1) % 16384;
            link.target = slot.target.load() - 1;
            link.source = NRPN;
            link.fromMap = fromMap;
            fromWord (link, slot.word.load());
            links.push_back (link);
        }
    }

    return links;
}

//==============================================================================
// The audio pass.

bool MidiMap::isSwitch (const juce::RangedAudioParameter& p) noexcept
{
    return p.isBoolean() || p.getNumSteps() == 2;
}

// The range check comes first so that a job's target never indexes the array. Reading clears the
// flag, so several moves between two calls are reported as one.
bool MidiMap::takeMoved (int target) noexcept
{
    return target >= 0 && target < (int) params.size() && moved[(size_t) target].exchange (false);
}

void MidiMap::move (int target, juce::RangedAudioParameter& p, float value) noexcept
{
    // Set before the value changes, so a listener called from within setValueNotifyingHost already
    // finds the flag up.
    moved[(size_t) target].store (true, std::memory_order_relaxed);
    p.setValueNotifyingHost (value);
}

void MidiMap::toggle (int target, juce::RangedAudioParameter& p) noexcept
{
    move (target, p, p.getValue() >= 0.5f ? 0.0f : 1.0f);
}

void MidiMap::applyContinuous (int target, juce::RangedAudioParameter& p, const Word& w, float x,
                               bool& isCaught, float& sent) noexcept
{
    // Inverting comes before scaling, so it mirrors the control inside its range: with min 0.2,
    // max 0.8 and x 0.25, x becomes 0.75 and the output 0.2 + 0.6 * 0.75 = 0.65.
    if (w.invert)
        x = 1.0f - x;

    const float out = w.min + (w.max - w.min) * x;

    if (w.pickup && ! isCaught)
    {
        const float cur = p.getValue();
        const float before = sent;
        // Remembered even while the parameter isn't caught yet, because the next message needs
        // this position to detect a crossing.
        sent = out;

        const bool near = std::abs (out - cur) <= 0.03f;
        // The control has passed the value when the old and new positions lie on opposite sides of
        // it: from 0.4 to 0.6 around 0.5 gives -0.1 * 0.1, which is negative. This catches fast
        // moves that skip the 0.03 window.
        const bool crossed = before >= 0.0f && (before - cur) * (out - cur) <= 0.0f;

        if (! near && ! crossed)
            return;

        isCaught = true;
    }

    sent = out;
    move (target, p, out);
}

void MidiMap::processMidi (const juce::MidiBuffer& midi) noexcept
{
    // The pickup state belongs to the audio pass. Other code only raises generation and the arrays
    // are reset here, ahead of the empty-buffer return, so a new map takes effect even when no
    // MIDI arrives.
    const int gen = generation.load();
    if (gen != seenGeneration)
    {
        seenGeneration = gen;
        caught.fill (false);
        nrpnCaught.fill (false);
        lastSent.fill (-1.0f);
        nrpnLastSent.fill (-1.0f);
    }

    if (midi.isEmpty())
        return;

    midiSeen.fetch_add (1);

    for (const auto metadata : midi)
    {
        const auto* data = metadata.data;
        const int size = metadata.numBytes;
        if (size < 1 || data == nullptr)
            continue;

        const int status = data[0];
        const int type = status & 0xf0;
        const int channel = (status & 0x0f) + 1;

        if (status >= 0xf0)
            continue;   // system messages: the clock is the processor's

        if (type == 0xc0)
        {
            // A later program change replaces one that hasn't been collected yet.
            if (size >= 2)
                pendingProgram.exchange (data[1] & 0x7f);
        }
        else if (type == 0x90)
        {
            // A note-on with velocity 0 is a note-off in MIDI, so it must not toggle or learn
            // anything.
            if (size >= 3 && (data[2] & 0x7f) > 0)
                handleNoteOn (channel, data[1] & 0x7f);
        }
        else if (type == 0xb0)
        {
            if (size >= 3)
                handleControl (channel, data[1] & 0x7f, data[2] & 0x7f);
        }
    }
}

void MidiMap::handleNoteOn (int channel, int note) noexcept
{
    const int cell = cellOf (channel, note);
    const int learning = learnTarget.load();

    if (learning >= 0)
    {
        // A key can fire a job or flip a switch, but gives no position for a continuous parameter,
        // so such a target waits for a knob.
        bool learnable = learning >= kActionBase;

        if (! learnable)
            if (auto* p = parameterOf (learning))
                learnable = isSwitch (*p);

        if (learnable)
        {
            // The link is in place before it is announced in learned, so takeLearnedLink finds its
            // target in the layer.
            linkUser (NOTE, channel, note, learning);
            learned.exchange (cell + 1 + kNoteLearned);
            learnTarget.exchange (-1);
            return;
        }

        // Lets nextLearnHint say that a key was pressed. The note then goes on to whatever it is
        // already linked to.
        notesRefused.fetch_add (1);
    }

    int stored = userLayer.noteTarget[(size_t) cell].load();
    if (stored <= 0)
        stored = mapLayer.noteTarget[(size_t) cell].load();
    if (stored <= 0)
        return;

    const int t = stored - 1;
    if (t >= kActionBase)
        post (t - kActionBase);
    else if (auto* p = parameterOf (t))
        toggle (t, *p);
}

bool MidiMap::findCcLink (int cell, int& target, std::uint32_t& word) const noexcept
{
    for (const auto* layer : { &userLayer, &mapLayer })
    {
        const int stored = layer->ccTarget[(size_t) cell].load();
        if (stored > 0)
        {
            target = stored - 1;
            word = layer->ccWord[(size_t) cell].load();
            return true;
        }
    }

    return false;
}

// Returns true once a slot holds the selected NRPN, even if nothing changed, which tells
// handleControl that the message is used up. False lets it pass as an ordinary CC.
bool MidiMap::applyNrpn (int channel, int value14) noexcept
{
    const int key = channel * 16384 + nrpnNumber[(size_t) channel] + 1;

    for (int layerIndex = 0; layerIndex < 2; ++layerIndex)
    {
        const auto& layer = layerIndex == 0 ? userLayer : mapLayer;

        for (int s = 0; s < kNrpnSlots; ++s)
        {
            const auto& slot = layer.nrpn[(size_t) s];
            if (slot.key.load() != key)
                continue;

            const int t = slot.target.load() - 1;
            const auto w = decodeWord (slot.word.load());
            // One index over both layers, the user's slots first and the map's after them, so that
            // equal slot numbers don't share pickup state.
            const size_t state = (size_t) (layerIndex * kNrpnSlots + s);
            const float x = (float) value14 / 16383.0f;

            auto* p = parameterOf (t);

            if (t >= kActionBase || (p != nullptr && isSwitch (*p)))
            {
                // Fires on the way up through the middle only. A coarse value of 64 gives 8192 /
                // 16383, just above 0.5; the fine half that follows finds the last value already
                // high and doesn't fire again.
                if (x >= 0.5f && nrpnLastSent[state] < 0.5f)
                {
                    if (t >= kActionBase)
                        post (t - kActionBase);
                    else
                        toggle (t, *p);
                }
                nrpnLastSent[state] = x;
            }
            else if (p != nullptr)
            {
                applyContinuous (t, *p, w, x, nrpnCaught[state], nrpnLastSent[state]);
            }

            return true;
        }
    }

    return false;
}

void MidiMap::handleControl (int channel, int number, int value) noexcept
{
    const int cell = cellOf (channel, number);
    // Taken before it is overwritten, as the rising test for buttons further down needs the value
    // before this one.
    const int previous = lastValue[(size_t) cell];
    lastValue[(size_t) cell] = (std::uint8_t) value;

    auto& nrpnOfChannel = nrpnNumber[(size_t) channel];

    // CC 99 brings the upper seven bits of the NRPN number and CC 98 the lower: 2 and then 44
    // select 2 * 128 + 44 = 300. Both then carry on as ordinary CCs.
    if (number == 99)
        nrpnOfChannel = value * 128 + (nrpnOfChannel % 128);
    else if (number == 98)
        nrpnOfChannel = (nrpnOfChannel & ~127) + value;
    else if ((number == 6 || number == 38) && nrpnLinks.load() > 0)
    {
        int value14 = 0;

        // The coarse half acts at once with a fine half of zero, for controllers that send no CC
        // 38. With 64 and then 5, the value is 8192 first and 8197 after.
        if (number == 6)
        {
            dataEntryMsb[(size_t) channel] = (std::uint8_t) value;
            value14 = value * 128;
        }
        else
        {
            value14 = dataEntryMsb[(size_t) channel] * 128 + value;
        }

        // Comes before learning, so data for an NRPN that is already linked moves its target and
        // isn't learned as CC 6 or 38.
        if (applyNrpn (channel, value14))
            return;
    }

    const int learning = learnTarget.load();
    if (learning >= 0)
    {
        linkUser (CC, channel, number, learning);
        learned.exchange (cell + 1);
        learnTarget.exchange (-1);
        return;
    }

    // The fine half of a 14-bit pair completes the value its coarse half began.
    if (number >= 32 && number <= 63)
    {
        // The coarse half sits 32 numbers lower on the same channel, CC 7 for CC 39. If it isn't
        // linked in 14-bit mode, this message is treated as a CC of its own.
        const int coarse = cell - 32;
        int coarseTarget = -1;
        std::uint32_t coarseWord = 0;

        if (findCcLink (coarse, coarseTarget, coarseWord))
        {
            const auto w = decodeWord (coarseWord);

            if (w.mode == 4)
            {
                if (auto* p = parameterOf (coarseTarget))
                {
                    // Coarse 100 and fine 64 give 12864 / 16383, about 0.785. The pickup state is
                    // that of the coarse cell, so both halves count as one control.
                    const float x = (float) (lastValue[(size_t) coarse] * 128 + value) / 16383.0f;
                    applyContinuous (coarseTarget, *p, w, x, caught[(size_t) coarse], lastSent[(size_t) coarse]);
                }
                return;
            }
        }
    }

    int t = -1;
    std::uint32_t word = 0;
    if (! findCcLink (cell, t, word))
        return;

    const auto w = decodeWord (word);
    auto* p = parameterOf (t);
    const bool action = t >= kActionBase;

    if (! action && p == nullptr)
        return;

    if (w.mode >= 1 && w.mode <= 3)
    {
        int d = 0;
        // Three ways to send a step; one step down is 127 in mode 1, 63 in mode 2 and 65 in mode
        // 3.
        if (w.mode == 1)      d = value < 64 ? value : value - 128;
        else if (w.mode == 2) d = value - 64;
        else                  d = (value & 64) != 0 ? -(value & 63) : (value & 63);

        if (d == 0)
            return;

        if (action)
            post (t - kActionBase);
        else if (isSwitch (*p))
            toggle (t, *p);
        else
        {
            const float hi = std::max (w.min, w.max);
            const float lo = std::min (w.min, w.max);
            // One step is 1/128 of the range, so d = 2 over 0..1 moves by about 0.016. The ends
            // are sorted first: a reversed min and max doesn't turn the direction, invert does.
            const float step = (hi - lo) / 128.0f * (w.invert ? -1.0f : 1.0f);
            const float next = std::max (std::min (p->getValue() + (float) d * step, hi), lo);
            move (t, *p, next);
        }
        return;
    }

    // A button that sends 127 and later 0 acts once, on the press; a repeated 127 without a lower
    // value in between does nothing.
    const bool rising = value >= 64 && previous < 64;

    if (action)
    {
        if (rising)
            post (t - kActionBase);
        return;
    }

    if (isSwitch (*p))
    {
        if (rising)
            toggle (t, *p);
        return;
    }

    // In 14-bit mode the coarse half alone reaches 127 * 128 / 16383, about 0.992; the fine half
    // brings the rest.
    const float x = w.mode == 4 ? (float) (value * 128) / 16383.0f : (float) value / 127.0f;
    applyContinuous (t, *p, w, x, caught[(size_t) cell], lastSent[(size_t) cell]);
}

// Only names the path, since getChildFile creates nothing. Where the folder doesn't exist, the
// search for maps simply finds none.
juce::File MidiMap::controllersFolder()
{
    return oska::folders::music().getChildFile ("Ombrel Works").getChildFile ("Controllers");
}
}
