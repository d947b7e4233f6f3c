#pragma once

#include "glimmora/door/EditorDoor.h"
#include "glimmora/door/Frame.h"
#include "glimmora/door/LaunchOptions.h"
#include "glimmora/editor/Choosers.h"
#include "glimmora/editor/EditorTooltips.h"
#include "glimmora/editor/EditorSettings.h"
#include "glimmora/editor/ModuleMenu.h"
#include "glimmora/editor/SelfChecks.h"
#include "glimmora/look/ControlLook.h"
#include "glimmora/look/LookAndFeel.h"
#include "glimmora/screen/ProjectorWindow.h"
#include "glimmora/screen/ScreenView.h"
#include "glimmora/ui/EscuchaGrid.h"
#include "glimmora/ui/HelpPanel.h"
#include "glimmora/ui/HistoryPanel.h"
#include "glimmora/ui/IconKey.h"
#include "glimmora/ui/Learnable.h"
#include "glimmora/ui/LfoScope.h"
#include "glimmora/ui/MidiLinksMenu.h"
#include "glimmora/ui/MidiMenus.h"
#include "glimmora/ui/PoolStrip.h"
#include "glimmora/ui/RandomDock.h"
#include "glimmora/ui/SkinButton.h"
#include "glimmora/ui/StepGrid.h"
#include "glimmora/ui/VaivenStrip.h"
#include "oska/lettering/Thanks.h"
#include "oska/padpanel/PadStyle.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace oska::pad
{
class Panel;
}

// The instrument's window: a fixed logical page of 1240 x 900 (the content) beside the
// help column, both scaled by one transform; the header keys, the seven pages behind
// their tabs and every control bound to its catalogue row. It sees the processor only
// through the editor's door. Message thread only.
class OskaGlimmoraEditor : public juce::AudioProcessorEditor,
                           public juce::FileDragAndDropTarget,
                           public juce::Timer
{
public:
    // The seven pages; the tab of page p is tabs[p] (REACT's tab stands third).
    enum Page { look = 0, ears = 1, shapes = 2, vaiven = 3, lfo = 4, efx = 5, react = 6 };
    static constexpr int kPages = 7;

    // The logical page every control sits on, and the help column beside it.
    static constexpr int kContentWidth = 1240;
    static constexpr int kContentHeight = 900;
    static constexpr int kHelpWidth = 250;

    // The page: it paints the chrome and lays out the controls through its editor.
    class Content : public juce::Component
    {
    public:
        explicit Content (OskaGlimmoraEditor& owner) : editor (&owner) {}
        void paint (juce::Graphics& g) override { editor->paintContent (g); }
        void resized() override { editor->layoutContent(); }

    private:
        OskaGlimmoraEditor* editor;
    };

    // Switch keys, knobs and faders as the binders take them: pop-up clicks on them reach
    // the editor's grammar (MIDI learn).
    using SwitchKey = oska::glimmora::ui::Learnable<juce::TextButton>;
    using Knob = oska::glimmora::ui::Learnable<juce::Slider>;
    using IconKey = oska::glimmora::ui::IconKey;
    using LearnableIconKey = oska::glimmora::ui::Learnable<oska::glimmora::ui::IconKey>;

    // launch: what the application was started with, for the page view (its snapshots);
    // checks: the built-in self-checks it was started with.
    OskaGlimmoraEditor (oska::glimmora::EditorDoor& door, const oska::glimmora::LaunchOptions& launch,
                        const oska::glimmora::CheckOptions& checks = {});
    ~OskaGlimmoraEditor() override;

    //==============================================================================
    // Hears the presses of every child too: a pop-up click on a control that MIDI can
    // learn opens that control's MIDI menu.
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    // Pictures, videos and folders dropped on the window join the pool as one undo step.
    bool isInterestedInFileDrag (const juce::StringArray& paths) override;
    void filesDropped (const juce::StringArray& paths, int x, int y) override;
    void fileDragEnter (const juce::StringArray& paths, int x, int y) override;
    void fileDragExit (const juce::StringArray& paths) override;
    void timerCallback() override;

    // The chrome of the content page and its layout (called through Content).
    void paintContent (juce::Graphics& g);
    void layoutContent();

    // The texts the chrome paints: the reaction meter's, the running film's time, and
    // what the picture's clock follows when it does not run by hand (start 1 MIDI clock).
    static juce::String meterText (float level);
    static juce::String filmClockText (double seconds);
    static juce::String syncClockText (int start, float tempo);

    // Shows page p (clamped to 0..6); with save the page is stored as the setting "page".
    void showPage (int p, bool save);
    // The components of page p in their fixed order; none for a number outside 0..6.
    std::vector<juce::Component*> pageComponents (int p);

    // The status line: every report of the editor, its widgets and the processor.
    void say (const juce::String& text);
    // A status callback for widgets and menus: say, while the editor exists.
    oska::glimmora::ui::Say sayFunction();

    // The MIDI key's click: cancels an armed MIDI learn, or else shows the menu of the
    // links, the controller maps and the MIDI settings, hanging from the key.
    void showMidiLinks();
    // What an item chosen in that menu does.
    void midiLinksChosen (int result);
    // How the standalone application opens its audio and MIDI device settings; the
    // application hands it over, inside a plug-in host there is none.
    void setPortsOpener (std::function<void()> open);
    // The MIDI target a pop-up click on the component asks for: that of the first of it
    // and its parents with a "midiTarget"; -1 when that one is negative or none has one.
    static int midiTargetOf (const juce::Component* pressed);

    // The pad panel: the XYZ key opens and closes it; the panel's CLOSE and Escape close
    // it once their own event is over, and a change of skin rebuilds it by closing and
    // opening. The pad engine runs on while it is closed.
    void toggleOskaPad();
    // The pad panel's look in the current skin.
    static oska::pad::Style padStyle();
    IconKey& getPadKey() noexcept { return padKey; }
    oska::pad::Panel* getPadPanel() const noexcept { return padPanel.get(); }
    // The hint on why nothing moves, recomputed from what the editor reads now.
    void updateWhy();

    // The standalone application's command line, carried out on top of the restored state:
    // its values and presets in order, its page, then its pool as one undo step (none when
    // the pool already holds exactly those files); what it could not use is said.
    void applyCommandLine (const juce::StringArray& arguments);

    // The module number of a catalogue row (0 PICTURE .. 12 EFX), whose accent tints its control.
    static int moduleOf (int row);

    // The window: fitted to the free part of its display (fill: as large as it allows,
    // and kept), set to a scale (kept as asked), the help column opened or closed, the
    // skin switched (kept).
    void fitToScreen (bool fill);
    void applySize (float scale);
    void toggleHelp();
    void applySkin (oska::glimmora::Skin skin);

    //==============================================================================
    // What the keys, boxes and menus do: every change one named undo step, every outcome
    // on the status line. Menus go out through showActionMenu; a result arriving after
    // the editor has gone does nothing.

    // The side panels RANDOM, RESET and HISTORY: each opens when closed and closes when
    // open; at most one of them and the pad panel is open, none over the credits page.
    void toggleRandomDock();
    void toggleResetPanel();
    void toggleHistory();
    // Closes every open side panel through its own toggle.
    void closeSidePanels();
    oska::glimmora::ui::RandomDock* getRandomDock() const noexcept { return randomDock.get(); }
    oska::glimmora::ui::RandomDock* getResetDock() const noexcept { return resetDock.get(); }
    oska::glimmora::ui::HistoryPanel* getHistoryPanel() const noexcept { return historyPanel.get(); }
    // Shows RANDOM's ORIGINAL key as the processor's memory has it now.
    void followOriginal();

    // The module panels of the current page and their menus.
    using ModuleZone = oska::glimmora::actions::ModuleZone;
    std::vector<ModuleZone> moduleZones() const;
    void collectModule (const ModuleZone& zone, std::vector<int>& rows, std::vector<int>& switches) const;
    void showModuleMenu (const ModuleZone& zone);
    // A pop-up click on the bare content page at this point (content coordinates): the
    // menu of the first zone there; false when it lies in none.
    bool openZoneMenu (juce::Point<int> point);
    // A pop-up click on START, REC or PROJECT: that key's menu; false for anything else.
    bool openKeyMenu (const juce::Component* pressed);

    // The picture full screen on a display, and the PROJECT key's display menu.
    void toggleProjector();
    void showDisplayMenu();
    void displayChosen (int id);
    oska::glimmora::ProjectorWindow* getProjector() const noexcept { return projector.get(); }

    // START / PAUSE and REC with their menus; the film-finished report.
    void togglePlay();
    void showPlayMenu();
    void toggleRec();
    void showRecMenu();
    void recChosen (int id);
    void filmFinished (bool ok, const juce::File& film, int seconds);
    const juce::File& getLastFilm() const noexcept { return lastFilm; }

    // PRESETS, SAVE, "<" and ">".
    void showPresetMenu();
    void savePreset();
    void saveChosen (const juce::File& chosen);
    void stepPreset (int d);

    // "+ POOL", "+ ADD" and the source keys YOURS (0), GENERATOR (1), BOTH (2).
    void showGeneratorMenu();
    void addPictures();
    void setPictureSource (int source);

    // HEAR: the menu, the switch of source (remember: kept in the settings), the restore
    // at start, and a tap that stopped by itself (the tick's hook).
    void showHearMenu();
    void startHear (const juce::String& choice, const juce::String& name, bool remember);
    void hearLost (const juce::String& reason);
    const juce::String& getHearName() const noexcept { return hearName; }

    // The skin key's VIEW menu and its results.
    void showViewMenu();
    void viewChosen (int id);

    // WORDS, VAIVÉN's KEEP, PALETTE and COLOR MOOD.
    void editWords();
    void keepVaiven();
    void paletteChosen();
    void moodChosen();

    // How menus are shown: at the target (at the mouse without one); tests read the menu
    // and answer through the callback instead.
    using MenuShower = std::function<void (const juce::PopupMenu&, juce::Component* target, std::function<void (int)>)>;
    void setMenuShower (MenuShower shower) { menuShower = std::move (shower); }
    void showActionMenu (const juce::PopupMenu& menu, juce::Component* target, std::function<void (int)> chosen);
    // The dialogs the actions ask through (the desktop's until a test sets its own).
    void setChoosers (std::unique_ptr<Choosers> replacement) { choosers = std::move (replacement); }

    // The keys and boxes the actions hang on.
    struct ActionKeys
    {
        juce::Button *random, *reset, *history, *project, *add, *hear, *skin, *keep, *words, *genPool, *save,
            *presets, *previous, *next, *start, *rec, *yours, *generator, *both;
        juce::ComboBox *palette, *colorMood;
    };
    ActionKeys actionKeys() noexcept;

    //==============================================================================
    // What tests and the tick read.
    Content& getContent() noexcept { return content; }
    const juce::String& getSayText() const noexcept { return sayText; }
    juce::uint32 getSayTime() const noexcept { return sayTime; }
    const juce::String& getWhyText() const noexcept { return whyText; }
    int getPage() const noexcept { return page; }
    bool isHelpOpen() const noexcept { return helpOpen; }
    juce::TextButton& getTab (int p) { return tabs[(size_t) juce::jlimit (0, kPages - 1, p)]; }

    const std::vector<std::pair<juce::Button*, int>>& getHeardButtons() const noexcept { return heardButtons; }
    const std::vector<std::pair<juce::ComboBox*, int>>& getHeardCombos() const noexcept { return heardCombos; }
    const std::vector<std::pair<juce::Slider*, int>>& getHeardSliders() const noexcept { return heardSliders; }
    const std::vector<std::pair<juce::Component*, juce::String>>& getKnobLabels() const noexcept { return knobLabels; }
    // Every control a binder bound, in binding order, with its row.
    const std::vector<std::pair<juce::Component*, int>>& getBound() const noexcept { return bound; }

    // The painter's inputs the tick keeps; tests set them to paint a fixed frame.
    struct Chrome
    {
        oska::glimmora::Frame* frame;
        float* meterLevel;
        float* meterPeak;
        std::array<float, 13>* moduleLights;
        juce::String* heardMood;
        float* growProgress;
        juce::int64* growLife;
    };
    Chrome chrome() noexcept
    {
        return { &frame, &meterLevel, &meterPeak, &moduleLights, &heardMood, &growProgress, &growLife };
    }

    juce::Rectangle<int> getPictureArea() const noexcept { return pictureArea; }
    juce::Rectangle<int> getMeterArea() const noexcept { return meterArea; }
    juce::Rectangle<int> getWaveArea() const noexcept { return waveArea; }
    juce::Rectangle<int> getEarsArea() const noexcept { return earsArea; }

    juce::TextButton& getPresetsKey() noexcept { return presetsKey; }
    IconKey& getMidiKey() noexcept { return midiKey; }
    juce::Button& getUndoKey() noexcept { return undoKey; }
    juce::Button& getRedoKey() noexcept { return redoKey; }
    juce::Button& getHelpKey() noexcept { return helpKey; }
    juce::Button& getRecKey() noexcept { return recKey; }
    juce::Button& getStartKey() noexcept { return startKey; }
    oska::thanks::NameSpot& getNameSpot() noexcept { return nameSpot; }
    oska::thanks::Page& getThanksPage() noexcept { return thanksPage; }
    oska::glimmora::ScreenView& getScreenView() noexcept { return screenView; }
    oska::glimmora::ui::VaivenStrip& getVaivenStrip() noexcept { return vaivenStrip; }
    oska::glimmora::ui::StepGrid& getStepGrid() noexcept { return stepGrid; }
    oska::glimmora::ui::HelpPanel& getHelpPanel() noexcept { return helpPanel; }
    oska::glimmora::EditorTooltips& getTooltips() noexcept { return tooltipWindow; }
    oska::glimmora::EditorSettings* getSettings() noexcept { return settings.get(); }

    //==============================================================================
    // The tick, the grammar of presses, keys and drops, and the names of gestures.

    // One tick at the millisecond counter now: what the sound and the other threads did,
    // shown on the keys, lights, marks, meters and lines, repainting only what changed.
    void tick (juce::uint32 now);
    // How many displays the framework lists; tests put a count of their own here, as no
    // test server plugs a screen in or out.
    std::function<int()> displayCount = [] { return juce::Desktop::getInstance().getDisplays().displays.size(); };

    // A release names the gesture its press began, at once and again 300 ms later.
    void mouseUp (const juce::MouseEvent& e) override;
    // ESC, SPACE in the standalone application, ctrl-Z, ctrl-Y and ctrl-shift-Z.
    bool keyPressed (const juce::KeyPress& key) override;
    // ESC: cancels, closes or lets go of the nearest thing open, one at a time.
    void escape();
    // Names the open step from what the gesture changed, when it has actions and no name.
    void nameGesture();
    int getGestureCount() const noexcept { return gestureCount; }

    bool isDropHovering() const noexcept { return dropHover; }
    juce::Rectangle<int> getColorArea() const noexcept { return colorArea; }
    juce::Rectangle<int> getCutArea() const noexcept { return cutArea; }

private:
    // The tick's parts, in its order.
    void showHeardChoice (juce::ComboBox& box, int row);
    void windowStep();
    void followKeys();
    void followFrame (juce::uint32 now);
    void markHeard (bool fresh);
    void followSwitches();
    // A press that opens no menu begins a gesture: the values it starts from and a new,
    // unnamed step.
    void beginGesture();
    void undoStep();
    void redoStep();

    // What the tick read of the processor this time.
    oska::glimmora::EditorReadout reading;

private:
    // Hands what the processor tells on the message thread to the two callbacks the
    // editor installs; either may be empty.
    struct DoorCalls : oska::glimmora::DoorListener
    {
        void doorSays (const juce::String& text) override { if (onSay) onSay (text); }
        void poolChanged() override { if (onPoolChanged) onPoolChanged(); }
        std::function<void (const juce::String&)> onSay;
        std::function<void()> onPoolChanged;
    };

    // The binders: each sets the control up, binds it to its row through an
    // attachment, shows it on the page and lists it for the tick.
    void toggle (SwitchKey& key, int row, const juce::String& tooltip, oska::glimmora::KeyStyle style);
    void choice (juce::ComboBox& box, int row, const juce::String& tooltip);
    void knob (Knob& knob, int row, const juce::String& label, const juce::String& tooltip,
               oska::glimmora::KnobSide side);
    void line (Knob& fader, int row, const juce::String& tooltip);
    void bindSlider (Knob& slider, juce::Slider::SliderStyle style, int row, const juce::String& tooltip);
    void plainKey (juce::TextButton& key, oska::glimmora::KeyStyle style, bool flips, const juce::String& tooltip);
    void applyTints();

    // Settings and the window at construction.
    void readSettings();
    double savedScale() const;
    void finishWindow();
    void setLimits();
    void setScale (double scale);
    void repaintAfterStep();

    // The construction steps, in the order the constructor takes them.
    void buildHeader();
    void buildModules();
    void buildPictureAndCut();
    void buildLookAndColour();
    void buildEars();
    void buildShapes();
    void buildEfxScreenVaiven();
    void buildLfos();
    void showCredits();

    // The parts of the layout and of the painting.
    void layoutHeader();
    void layoutModules();
    void layoutPages();
    void paintPanels (juce::Graphics& g);
    void paintHeaderAndMeters (juce::Graphics& g);
    void paintLabels (juce::Graphics& g);
    void paintPageChrome (juce::Graphics& g);
    void repaintContent (juce::Rectangle<int> area);

    bool padOn() const;

    //==============================================================================
    oska::glimmora::EditorDoor& processor;
    DoorCalls doorCalls;

    oska::glimmora::LookAndFeel lookAndFeel;
    Content content { *this };

    SwitchKey prevPresetKey { "<" };
    SwitchKey nextPresetKey { ">" };
    juce::TextButton presetsKey;
    juce::TextButton saveKey { "SAVE" };
    IconKey midiKey;
    oska::glimmora::ui::MidiLinksMenu midiLinks;
    oska::glimmora::ui::SkinButton skinKey;
    LearnableIconKey randomKey;
    LearnableIconKey undoKey;
    LearnableIconKey redoKey;
    LearnableIconKey historyKey;
    LearnableIconKey resetKey;
    IconKey padKey;
    std::unique_ptr<oska::pad::Panel> padPanel;   // null while closed
    IconKey helpKey;
    oska::glimmora::ui::HelpPanel helpPanel;
    IconKey startKey;
    IconKey recKey;
    juce::File lastFilm;
    bool helpOpen = true;

    oska::glimmora::ScreenView screenView;
    std::unique_ptr<oska::glimmora::ProjectorWindow> projector;
    int projectorDisplay = -1;
    int projectorDisplayCount = 0;
    juce::TextButton projectKey { "PROJECT" };
    juce::TextButton addKey { "+ ADD" };
    SwitchKey quietoKey { "QUIETO" };
    juce::TextButton hearKey { "HEAR: THE INPUT" };
    juce::String hearName { "THE INPUT" };
    oska::glimmora::ui::PoolStrip poolStrip { processor };
    bool dropHover = false;

    // CUT.
    SwitchKey cutKey { "CUT" };
    juce::ComboBox stepBox, orderBox, videoLockBox, stutterBox, morphWayBox;
    Knob lengthKnob, morphKnob, driftKnob, speedKnob;

    oska::glimmora::ui::StepGrid stepGrid { processor };

    // The PICTURE panel's SHOW, SCRUB and CHAOS; the LOOK page; COLOR; the eight ears.
    juce::ComboBox showBox;
    Knob scrubKnob, chaosKnob;
    SwitchKey distortKey { "DISTORT" };
    Knob stretchKnob, slitKnob, meltKnob, tearKnob;
    SwitchKey beamKey { "BEAM" };
    Knob scanKnob, edgesKnob, waveKnob, gridKnob;
    SwitchKey afterglowKey { "AFTERGLOW" };
    Knob glowKnob, burnKnob, flashKnob;
    SwitchKey paperKey { "PAPER" };
    juce::ComboBox patternBox;
    Knob paperKnob, flutterKnob;
    Knob colorKnob;
    juce::ComboBox nightBox, paletteBox, colorMoodBox, paletteTurnBox;
    Knob bloomKnob;
    std::array<juce::ComboBox, 8> earSource, earBand, earRole, earDoA, earDoB, earDoC;
    std::array<Knob, 8> earAmountA, earChanceA, earAmountB, earChanceB, earAmountC, earChanceC;
    std::array<Knob, 8> earChannel, earNote, earSens;

    oska::glimmora::ui::EscuchaGrid listenGrid { processor };

    // LISTEN and THE SCREEN.
    SwitchKey listenKey { "LISTEN" };
    Knob listenBarsKnob, notesPickKnob;
    Knob brightKnob, contrastKnob, grainKnob, zoomKnob, reactKnob, tempoKnob;

    juce::Rectangle<int> meterArea;
    float meterLevel = 0.0f;
    float meterPeak = 0.0f;
    juce::uint32 meterPeakTime = 0;

    // SCREEN LOCK and VAIVÉN.
    SwitchKey screenLockKey { "LOCK" };
    SwitchKey vaivenKey { juce::String (juce::CharPointer_UTF8 ("VAIV\xc3\x89N")) };
    SwitchKey tideKey { "TIDE" };
    SwitchKey vaivenPadKey { "PAD" };
    Knob padXControl, padYControl;
    bool padLaidOut = false;
    juce::ComboBox routeBox, crossingBox, tideRateBox, tideShapeBox;
    Knob ferryKnob;
    juce::TextButton keepKey { "KEEP" };
    oska::glimmora::ui::VaivenStrip vaivenStrip { processor };

    // The three LFOs.
    std::array<SwitchKey, 3> lfoKeys;
    std::array<juce::ComboBox, 3> lfoWave, lfoRate, lfoTarget;
    std::array<Knob, 3> lfoDepth;
    std::array<oska::glimmora::ui::LfoScope, 3> lfoScopes { { { processor, 0 }, { processor, 1 }, { processor, 2 } } };

    // The GENERATOR panel.
    juce::TextButton genPoolKey { "+ POOL" };
    Knob densityKnob, motionKnob, detailKnob, memoryKnob;

    juce::String heardMood;
    float growProgress = 0.0f;
    juce::int64 growLife = 0;

    juce::TextButton yoursKey { "YOURS" };
    juce::TextButton generatorKey { "GENERATOR" };
    juce::TextButton bothKey { "BOTH" };
    juce::ComboBox generatorBox, growBox, dimensionBox, moodBox;
    SwitchKey cycleKey { "CYCLE" };
    juce::TextButton wordsKey { "WORDS" };
    Knob mutateKnob;

    std::array<float, 13> moduleLights {};
    int lastCuts = 0;
    int lastBar = 0;
    juce::Rectangle<int> waveArea;

    // EFX.
    SwitchKey efxKey { "EFX" };
    std::array<juce::ComboBox, 4> fxType, fxFollow;
    std::array<Knob, 4> fxAmount, fxShape;
    std::array<int, 4> efxTipTypes { -1, -1, -1, -1 };

    // What the binders made; the attachments go before the controls they attach.
    std::vector<std::pair<juce::Slider*, int>> heardSliders;
    std::vector<std::pair<juce::Button*, int>> heardButtons;
    std::vector<std::pair<juce::ComboBox*, int>> heardCombos;
    std::vector<std::pair<juce::Component*, int>> bound;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>> comboAttachments;
    std::vector<std::pair<juce::Component*, juce::String>> knobLabels;

    // The side panels, empty while closed.
    std::unique_ptr<oska::glimmora::ui::RandomDock> randomDock;
    std::unique_ptr<oska::glimmora::ui::RandomDock> resetDock;
    std::unique_ptr<oska::glimmora::ui::HistoryPanel> historyPanel;

    oska::glimmora::EditorTooltips tooltipWindow;
    oska::thanks::NameSpot nameSpot;
    oska::thanks::Page thanksPage { "OSKA GLIMMORA" };
    std::unique_ptr<oska::glimmora::EditorSettings> settings;
    std::unique_ptr<juce::FileChooser> chooser;
    oska::glimmora::ValueSet gestureStart {};
    int gestureCount = 0;
    juce::String sayText;
    juce::uint32 sayTime = 0;
    oska::glimmora::Frame frame;
    int page = look;
    std::array<juce::TextButton, kPages> tabs;

    juce::Rectangle<int> pageArea, pictureArea, cutArea, colorArea, screenArea;
    juce::Rectangle<int> distortArea, beamArea, afterglowArea, paperArea;
    juce::Rectangle<int> earsArea, listenArea, generatorArea, vaivenArea, lfoArea, efxArea, reactArea;

    juce::String whyText;
    std::array<bool, 10> switchState {};

    // The actions' wiring and their parts.
    void wireActions();
    void restoreHearLater();
    // The credits page and the open side panels close before another panel opens.
    void makeWayForPanel();
    void openSidePanel (juce::Component& panel, juce::Button& key);
    void closeDock (std::unique_ptr<oska::glimmora::ui::RandomDock>& dock, juce::Button& key, bool random);
    void presetChosen (int id, const juce::Array<juce::File>& files);
    Choosers& getChoosers();
    MenuShower menuShower;
    std::unique_ptr<Choosers> choosers;

    //==============================================================================
    // The built-in self-checks the application was started with (none in normal use),
    // run at step 3 of the tick.
public:
    const oska::glimmora::checks::SelfChecks& getSelfChecks() const noexcept { return selfChecks; }
    // Step 3 of the tick: true when the rest of the tick is skipped.
    bool runSelfChecks();

private:
    oska::glimmora::checks::SelfChecks selfChecks;
    oska::glimmora::CheckSite checkSite { processor, content, &screenView,
                                          [this] (int p) { showPage (p, false); layoutContent(); },
                                          [this]() -> oska::glimmora::ui::HelpPanel* { return helpOpen ? &helpPanel : nullptr; },
                                          [this] { return stepGrid.getProperties()["help"].toString(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OskaGlimmoraEditor)
};
