#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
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
    // Forgets every link of both layers and unloads the controller map, after an undo
    // snapshot, then saves. The generation is not changed.
    void forgetAll();
    // Unloads the controller map, its links and its name, keeping the user's own links;
    // after an undo snapshot, then saves. The generation is not changed.
    void unloadControllerMap();
    // Every link of both layers: user layer first, each layer CC cells, then notes,
    // then NRPN slots.
    std::vector<Link> getLinks() const;

    // MIDI learn: one armed target at a time; the audio thread ends it when it links.
    void armLearn (int target);
    void cancelLearn() noexcept;
    bool isLearning() const noexcept { return learnTarget.load() >= 0; }
    // The target being learned, -1 while learn is not armed.
    int getLearnTarget() const noexcept { return learnTarget.load(); }
    // Message thread: moves whenever the links or the map's name change, so a menu or
    // a panel can tell that what it shows is stale.
    std::uint32_t getChangeCount() const noexcept { return changes; }

    // What the audio thread left for the message thread; each is taken once.
    int takeLearned() noexcept { return learned.exchange (0); }          // cell + 1 (+ 65536 for a note), 0 none
    // The link the audio thread learned last, taken once, as the status line names it
    // (absolute, 0 to 1, no flags); the map file is saved when there was one. Links
    // learned within one call's interval report only the last.
    std::optional<Link> takeLearnedLink();
    int takePendingAction() noexcept { return pendingAction.exchange (-1); }
    // Whether a link moved the target's parameter since the last ask (and forgets it), so
    // that what MIDI moved can be told from the user's own edits.
    bool takeMoved (int target) noexcept;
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
    // false when the file could not be written (the old one then stays as it was), with
    // the status line's reason in getSaveProblem() ("CAN'T WRITE MIDI MAP.XML: ...").
    bool saveDefault() const;
    // Why the last save did not write the map file; empty after a save that did.
    const juce::String& getSaveProblem() const noexcept { return saveProblem; }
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

    // One level of undo for map changes (forgetting, loading a controller map): the
    // whole map as it was before. A link learned since, or a restore of the whole map,
    // makes it invalid: going back would silently drop what came after.
    juce::ValueTree getUndoSnapshot() const;
    bool canUndo() const { return getUndoSnapshot().isValid(); }
    // Puts the snapshot back (both layers and the controller map's name) and saves; the
    // snapshot is used up. False, changing nothing, when there is nothing to undo.
    bool undoLastChange();

    //==========================================================================
    // Controller-map files ("*.oskamap", JSON), message thread.

    // One physical control of a controller map, kept while the file loads.
    struct Control
    {
        Source kind = CC;
        int channel = 1;
        int number = 0;
        int mode = 0;
    };

    // The answer of loadControllerMap; message is the status text after "CONTROLLER  |  ".
    struct LoadResult
    {
        bool ok = false;
        int loaded = 0;       // links now in the controller-map layer
        int skipped = 0;      // assignments that did not fit
        juce::String name;
        juce::String message;
    };

    // How well a template's "product" names this product: 0 not at all, 1 every
    // product, 2 this product by name.
    int matchesProduct (const juce::var& product) const;
    // A controller map (of any version) with at least one template for this product.
    bool fitsProduct (const juce::var& json) const;
    // Every "*.oskamap" file under controllersFolder() (subfolders and hidden files
    // included) that fits this product, sorted by name in natural order ignoring case.
    // The walk is bounded: folders met twice (symbolic links) are walked once, and it
    // stops after kMaxFolderEntries entries, kMaxMapFiles map files or kMaxBytesRead
    // bytes read.
    std::vector<juce::File> findControllerMaps() const;
    // The same maps, each with the name it goes by (controllerMapName), read in the same
    // walk.
    struct FoundMap
    {
        juce::File file;
        juce::String name;
    };
    std::vector<FoundMap> findNamedControllerMaps() const;
    // Reads a controller-map file and parses it with the framework's JSON parser, after
    // the size and depth check. False, with a reason for the status line that starts
    // with "NOT A OSKA MAP: ", when the file can't be read or is no JSON.
    static bool readControllerMap (const juce::File& file, juce::var& json, juce::String& whyNot);
    // Loads a parsed controller map into the controller-map layer: generic templates
    // first, then this product's, so its own assignments win. A refused map (not a
    // controller map, a newer version, nothing for this product) changes nothing.
    LoadResult loadControllerMap (const juce::var& json, const juce::String& fallbackName);
    // The name a parsed controller map goes by, in menus as once loaded: its "name" as one
    // line of text, or the fallback (its file's name) when that is empty.
    static juce::String controllerMapName (const juce::var& json, const juce::String& fallbackName);

    static constexpr int kMaxFolderEntries = 50000;
    static constexpr int kMaxMapFiles = 2000;
    static constexpr std::int64_t kMaxBytesRead = 64 * 1024 * 1024;
    static constexpr int kMaxFolderDepth = 32;

    //==========================================================================
    // Texts for the status line (pure, any thread).

    // "CC 21  ch 1", "NOTE C3  ch 10", "NRPN 300  ch 2" ("  ENDLESS" or "  14-BIT" after
    // a CC of a relative or a 14-bit mode).
    static juce::String describeControl (const Link& link);
    // What the status line says for a freshly learned link, given its target's name.
    static juce::String learnedLinkText (const juce::String& targetName, const Link& link);

    // MIDI learn's hints while nothing useful arrives.
    enum class LearnHint { NONE, KEY, BUSY, SILENT };
    // Where the MIDI has to come from, for the silent hint's advice.
    enum class Host { STANDALONE, LIVE, OTHER };
    // The host family: the standalone application, or the plug-in host as the
    // framework's host detection reports it.
    static Host hostFamily (bool standalone);

    // The hint due now while learning, each at most once per arming: a note refused
    // for a knob gives KEY at once; after hintDelayMs, BUSY when MIDI arrived since
    // arming, else SILENT. NONE while not learning or with nothing (new) to say.
    // nowMs is the millisecond counter.
    LearnHint nextLearnHint (juce::uint32 nowMs);
    // The hint's text; listeningChannel 0 listens on every channel.
    static juce::String learnHintText (LearnHint hint, const juce::String& product, int listeningChannel, Host host);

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
    std::uint32_t changes = 0;                // message thread
    std::atomic<int> learned { 0 };           // cell + 1 (+ 65536 for a note), 0 nothing
    std::atomic<int> pendingAction { -1 };    // MIDI action number, -1 none
    std::atomic<int> pendingProgram { -1 };   // program number 0..127, -1 none
    std::atomic<int> nrpnLinks { 0 };         // used NRPN slots of both layers

    // Learn hints (message thread only).
    juce::uint32 learnStartMs = 0;
    juce::uint32 hintDelayMs = 4000;
    int midiSeenAtArm = 0;
    int notesRefusedAtArm = 0;
    bool waitHintGiven = false;
    bool keyHintGiven = false;

    juce::ValueTree undoSnapshot;
    int learnsAtSnapshot = 0;                 // learnsMade when the snapshot was taken
    std::atomic<int> learnsMade { 0 };        // links learned so far (audio thread)

    void takeUndoSnapshot();
    // The target an assignment of a controller map names, -1 for none.
    int resolveTarget (const juce::var& assignment, const std::map<juce::String, int>& ids) const;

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
    // Every parameter the links set goes through here, so that it is known to be MIDI's.
    void move (int target, juce::RangedAudioParameter& p, float value) noexcept;
    void toggle (int target, juce::RangedAudioParameter& p) noexcept;
    void applyContinuous (int target, juce::RangedAudioParameter& p, const Word& w, float x, bool& caught, float& lastSent) noexcept;
    static bool isSwitch (const juce::RangedAudioParameter& p) noexcept;

    std::vector<juce::RangedAudioParameter*> params;
    juce::String product;
    std::unique_ptr<std::atomic<bool>[]> moved;   // one per target of params
    juce::String mapName;
    std::vector<Job> jobs;
    bool persistent = true;
    mutable bool keepUnreadable = false;   // the file at start could not be read
    mutable juce::String saveProblem;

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
