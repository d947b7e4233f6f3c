#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace oska
{
// The product family's shared MIDI map: links from MIDI controls (a control change,
// a note or an NRPN on one channel) to MIDI targets, in two layers: the user's own
// links (MIDI learn, kept in "MIDI Map.xml") and the links of one loaded controller
// map. The user layer wins wherever both have a link.
//
// MIDI target: 0..N-1 an entry of the parameter list the map was made with (for this
// product the catalogue rows, then the pad axes), 100000 + n the MIDI action n, -1
// none. Anything else addresses nothing and is ignored.
//
// Threads: processMidi runs on the audio thread; it takes no lock of its own, never
// waits and never allocates (setting a parameter goes through the framework, whose
// listener lists hold a short lock of their own). It reads the tables cell by cell
// while the message thread may change them, which is why every table cell is a
// 32-bit atomic and a link's settings are packed into one 32-bit link word.
// Everything else runs on the message thread.
class MidiMap
{
public:
    enum Source : int { CC = 0, NOTE = 1, NRPN = 2 };

    static constexpr int kChannels = 16;
    static constexpr int kCells = kChannels * 128;    // (channel - 1) x 128 + number
    static constexpr int kNrpnSlots = 128;
    static constexpr int kActionBase = 100000;
    static constexpr int kNoteLearned = 65536;        // added to a learned note's cell + 1
    static constexpr std::uint32_t kLearnedWord = 0xfff00000u;   // 0 to 1, absolute
    static constexpr std::uint32_t kEmptyRangeMark = 0x20u;      // 0 to 0, absolute

    // Link word: bits 0-2 mode (0 absolute, 1 relative two's complement, 2 relative
    // binary offset, 3 relative sign bit, 4 14-bit; 5..7 read as 4), bit 3 invert,
    // bit 4 pickup, bit 5 set only in a word that would otherwise be 0, bits 8-19
    // round(min x 4095), bits 20-31 round(max x 4095). The word 0 reads as 0 to 1,
    // absolute, no flags, so a range of 0 to 0 keeps bit 5 to stay apart from it.
    struct Word
    {
        int mode = 0;
        bool invert = false;
        bool pickup = false;
        float min = 0.0f;
        float max = 1.0f;
    };

    static std::uint32_t packWord (int mode, bool invert, bool pickup, double min, double max) noexcept;
    static Word decodeWord (std::uint32_t word) noexcept;
    static int cellOf (int channel, int number) noexcept { return (channel - 1) * 128 + number; }

    // The two sides of the map: the user's own links and the loaded controller map's.
    enum Side : int { USER = 0, MAP = 1 };

    // One link as menus and files see it.
    struct Link
    {
        int channel = 1;
        int number = 0;
        int target = -1;
        Source source = CC;
        int mode = 0;
        float min = 0.0f;
        float max = 1.0f;
        bool invert = false;
        bool pickup = false;
        bool fromMap = false;
    };

    // A named target of the product (controller maps and the product description
    // name targets by job).
    struct Job
    {
        juce::String name;
        int target = -1;
    };

    // params: the parameters that targets 0..N-1 address (entries may be null);
    // product: the product name, which names the map's folder. Tables empty, not
    // learning, persistent. Reads no file: the owner calls loadDefault() next.
    MidiMap (std::vector<juce::RangedAudioParameter*> params, const juce::String& product);
    ~MidiMap();

    //==========================================================================
    // Message thread.

    const juce::String& getProductName() const noexcept { return product; }
    const juce::String& getMapName() const noexcept { return mapName; }
    const std::vector<juce::RangedAudioParameter*>& getParams() const noexcept { return params; }
    // The parameter of a target, null for actions, none and targets out of the list.
    juce::RangedAudioParameter* parameterOf (int target) const noexcept;

    // Whether the map reads and writes its own files (true unless switched off).
    bool isPersistent() const noexcept { return persistent; }
    void setPersistent (bool shouldPersist) noexcept { persistent = shouldPersist; }

    // Replaces the job list; each name becomes its trimmed, upper-cased self.
    void setJobs (std::vector<Job> newJobs);
    const std::vector<Job>& getJobs() const noexcept { return jobs; }
    // The target of the first job whose name equals the trimmed, upper-cased name; -1 for none.
    int findJob (const juce::String& name) const;

    // Removes every link to target from both layers, after an undo snapshot, then
    // saves. The generation is not changed.
    void forget (int target);
    // Every link of both layers: user layer first, each layer CC cells, then notes,
    // then NRPN slots.
    std::vector<Link> getLinks() const;

    // MIDI learn: one armed target at a time; the audio thread ends it when it links.
    void armLearn (int target);
    void cancelLearn() noexcept;
    bool isLearning() const noexcept { return learnTarget.load() >= 0; }

    // What the audio thread left for the message thread; each is taken once.
    int takeLearned() noexcept { return learned.exchange (0); }          // cell + 1 (+ 65536 for a note), 0 none
    int takePendingAction() noexcept { return pendingAction.exchange (-1); }
    int takePendingProgram() noexcept { return pendingProgram.exchange (-1); }

    //==========================================================================
    // The MIDI map file and the MIDI_MAP tree.

    juce::ValueTree toTree() const;
    juce::ValueTree linkTree (const Link& link) const;
    // Replaces both layers with the links of a MIDI_MAP tree (any other tree is
    // ignored and the map keeps its links), raises the generation, and saves the
    // map file when save is true.
    void fromTree (const juce::ValueTree& tree, bool save);
    // Reads one LINK element into one side; unknown parameters are dropped. Numbers
    // out of range are limited before they become integers, so none can wrap.
    void readLink (const juce::ValueTree& tree, Side side, Source source);
    static int parseMode (const juce::String& text);

    // Music / "Ombrel Works" / product / "MIDI Map.xml".
    juce::File defaultFile() const;
    // Writes toTree() to defaultFile() (CR LF line ends). Nothing when not persistent;
    // false when the folder or the file could not be written.
    bool saveDefault() const;
    // Reads defaultFile() into the map without saving. A missing file is no fault
    // (true, the map stays empty); an unreadable, non-XML or foreign file leaves the
    // map as it was and the file untouched, and returns false with an upper-case
    // reason in whyNot. Such a file is copied aside (beside it, with ".unreadable"
    // added to its name) before the first save would replace it.
    bool loadDefault (juce::String& whyNot);

    // Music / "Ombrel Works" / "Controllers".
    static juce::File controllersFolder();

    //==========================================================================
    // Audio thread.

    // Applies one block's (already filtered) MIDI: parameters, actions, program
    // changes, learning. Never allocates or waits, and takes no lock of its own.
    void processMidi (const juce::MidiBuffer& midi) noexcept;

    // Makes one user link, removing every other link to target first (MIDI learn).
    // Atomic stores only; called on the audio thread while learning.
    void linkUser (Source source, int channel, int number, int target) noexcept;

    //==========================================================================
    // The tables, read one link at a time (message thread).

    // Writes one link into one side as a file or a controller map does: nothing else is
    // removed, an NRPN beyond the side's 128 slots is dropped.
    void addLink (Side side, Source source, int channel, int number, int target, std::uint32_t word) noexcept;
    // The target of a control on one side, -1 for none; the link word of a CC or NRPN
    // link (0 for none and for notes).
    int getTarget (Side side, Source source, int channel, int number) const noexcept;
    std::uint32_t getWord (Side side, Source source, int channel, int number) const noexcept;
    int countNrpn (Side side) const noexcept;

    // What the threads share, as counts: whole-map changes, blocks that carried MIDI,
    // notes refused while learning a knob, NRPN slots used on both sides.
    int getGeneration() const noexcept { return generation.load(); }
    // Controllers pick their parameters up afresh after a whole set of values moved.
    void raiseGeneration() noexcept { ++generation; }
    int getMidiSeen() const noexcept { return midiSeen.load(); }
    int getNotesRefused() const noexcept { return notesRefused.load(); }
    int getNrpnLinks() const noexcept { return nrpnLinks.load(); }

    // One level of undo for map changes; invalid when there is nothing to undo.
    const juce::ValueTree& getUndoSnapshot() const noexcept { return undoSnapshot; }

private:
    struct NrpnSlot
    {
        std::atomic<int> key { 0 };           // channel x 16384 + number + 1; 0 = free
        std::atomic<int> target { 0 };        // target + 1
        std::atomic<std::uint32_t> word { 0 };
    };

    // One set of link tables; targets are stored as target + 1, 0 = no link.
    struct Layer
    {
        Layer() noexcept { clear(); }

        void clear() noexcept;
        int countNrpn() const noexcept;
        bool isEmpty() const noexcept;

        std::array<std::atomic<int>, kCells> ccTarget;
        std::array<std::atomic<int>, kCells> noteTarget;
        std::array<std::atomic<std::uint32_t>, kCells> ccWord;
        std::array<NrpnSlot, kNrpnSlots> nrpn;

        JUCE_DECLARE_NON_COPYABLE (Layer)
    };

    Layer& layerOf (Side side) noexcept { return side == MAP ? mapLayer : userLayer; }
    const Layer& layerOf (Side side) const noexcept { return side == MAP ? mapLayer : userLayer; }
    void readLinkInto (const juce::ValueTree& tree, Layer& layer, Source source);

    // The two layers (the message thread writes them; the audio thread reads them).
    Layer userLayer;
    Layer mapLayer;

    // Shared between the threads; every write is an atomic exchange or increment.
    std::atomic<int> generation { 0 };        // bumped by whole-map changes
    std::atomic<int> midiSeen { 0 };          // blocks that carried MIDI
    std::atomic<int> notesRefused { 0 };      // notes refused while learning a knob
    std::atomic<int> learnTarget { -1 };      // -1 not learning
    std::atomic<int> learned { 0 };           // cell + 1 (+ 65536 for a note), 0 nothing
    std::atomic<int> pendingAction { -1 };    // MIDI action number, -1 none
    std::atomic<int> pendingProgram { -1 };   // program number 0..127, -1 none
    std::atomic<int> nrpnLinks { 0 };         // used NRPN slots of both layers

    // Learn hints (message thread only).
    juce::uint32 learnStartMs = 0;
    int midiSeenAtArm = 0;
    int notesRefusedAtArm = 0;
    bool waitHintGiven = false;
    bool keyHintGiven = false;

    juce::ValueTree undoSnapshot;

    static constexpr int kNrpnStates = 2 * kNrpnSlots;   // user slots, then map slots

    void writeLink (Layer& layer, Source source, int channel, int number, int target, std::uint32_t word) noexcept;
    void removeTarget (int target) noexcept;
    void recountNrpn() noexcept;

    void handleNoteOn (int channel, int note) noexcept;
    void handleControl (int channel, int number, int value) noexcept;
    // The CC link of a cell: the user layer's when it has one, else the controller map's.
    bool findCcLink (int cell, int& target, std::uint32_t& word) const noexcept;
    bool applyNrpn (int channel, int value14) noexcept;
    void post (int action) noexcept { pendingAction.exchange (action); }
    void toggle (juce::RangedAudioParameter& p) noexcept;
    void applyContinuous (juce::RangedAudioParameter& p, const Word& w, float x, bool& caught, float& lastSent) noexcept;
    static bool isSwitch (const juce::RangedAudioParameter& p) noexcept;

    std::vector<juce::RangedAudioParameter*> params;
    juce::String product;
    juce::String mapName;
    std::vector<Job> jobs;
    bool persistent = true;
    mutable bool keepUnreadable = false;   // the file at start could not be read

    // The audio thread's own state, all sized here.
    std::array<std::uint8_t, kCells> lastValue {};
    std::array<bool, kCells> caught {};
    std::array<float, kCells> lastSent {};
    std::array<bool, kNrpnStates> nrpnCaught {};
    std::array<float, kNrpnStates> nrpnLastSent {};
    std::array<int, kChannels + 1> nrpnNumber {};        // by channel 1..16
    std::array<std::uint8_t, kChannels + 1> dataEntryMsb {};
    int seenGeneration = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiMap)
};
}
