// The controls of every module, bound to their rows in the order the page holds them.

#include "glimmora/editor/OskaGlimmoraEditor.h"

#include "glimmora/catalogue/Palettes.h"
#include "glimmora/catalogue/Rows.h"
#include "glimmora/editor/EditorText.h"
#include "oska/folders/UserFolders.h"

namespace rows = oska::glimmora::rows;
using oska::glimmora::KeyStyle;
using oska::glimmora::KnobSide;
using oska::glimmora::editortext::utf8;

namespace
{
// Makes a juce::String of the number so that a literal can be joined to it with +. Adding a bare
// int to a literal would move the pointer instead of appending digits.
const juce::String n (int number)
{
    return juce::String (number);
}
}

// Creates no bounds: the controls get their rows, texts and callbacks here, and their places and
// visibility from layoutContent and showPage. The groups follow the code's convenience in places,
// so a control may be built in one method and placed in another module.
void OskaGlimmoraEditor::buildModules()
{
    buildPictureAndCut();
    buildLookAndColour();
    buildEars();
    buildShapes();
    buildEfxScreenVaiven();
    buildLfos();
}

// Shows the ways a control is set up in these methods: toggle, choice and knob take a row from the
// catalogue, plainKey takes none because its key starts an action. What fits neither is styled,
// given its tooltip and added to content by hand. MUTATE, though placed in the cut's area, is
// built in buildShapes.
void OskaGlimmoraEditor::buildPictureAndCut()
{
    plainKey (projectKey, KeyStyle::pill, false,
              "PROJECT: the picture alone, full screen. With a projector or a second screen it goes there and the app "
              "stays here to work on (PRESENTER). Right-click: which display. PROJECT again or Esc ends it");
    plainKey (addKey, KeyStyle::pill, false,
              "+ ADD: pictures and videos (or a folder) into THE POOL. You can also drop them anywhere on the page. "
              "One undo step");
    toggle (quietoKey, rows::quieto,
            "QUIETO: the picture stands still (the cut holds, the video holds its frame); the ears still flash. Press "
            "again (or Esc) and it moves again. No preset turns it on or off",
            KeyStyle::roll);

    // Set up by hand rather than through plainKey because whether it is added to content at all
    // depends on how the program runs.
    setStyle (hearKey, KeyStyle::pill);
    hearKey.setTooltip ("HEAR: what the picture listens to. THE INPUT = the audio input (Options > Audio Settings). "
                        "THE SYSTEM = everything this computer plays (a video, a song, any app), heard through "
                        "PulseAudio or PipeWire, nothing to install. Or one app alone. The sound plays as it always "
                        "does; GLIMMORA only listens");
    // Inside a host the key gets no parent and so is never drawn, even though layoutModules still
    // gives it bounds. The host decides there what sound arrives.
    if (processor.isStandalone())
        content.addAndMakeVisible (hearKey);

    // The strip gets the editor's own message function, the same one the MIDI menu is handed, so
    // its messages come out in the same place.
    poolStrip.onSay = sayFunction();
    content.addAndMakeVisible (poolStrip);
    // A change of the pool has to reach two places: the strip that draws it and the text updateWhy
    // keeps. The lambda holds a bare this, so it must not be called once the editor is gone.
    doorCalls.onPoolChanged = [this]
    {
        poolStrip.repaint();
        updateWhy();
    };

    // CUT is a switch over settings that stay put: turning it off changes this one row and leaves
    // the rows of STEP, LENGTH and the others as they were.
    toggle (cutKey, rows::cutOn,
            "CUT: on / off (OFF keeps every setting). The cut: 16 steps on the song's grid, each one an action with "
            "its chance",
            KeyStyle::light);
    choice (stepBox, rows::step,
            "STEP: how long one step is, in time with the song (1/32 .. 4 BARS). FASTER SHUFFLE: a shorter STEP "
            "(1/16, 1/32), more steps set to C in the grid below (click a step), ORDER RANDOM. Or set an ear's ROLE "
            "to CUT: every kick cuts. Presets Barajar and Rafaga do it for you");
    knob (lengthKnob, rows::length, "LENGTH",
          "LENGTH: how many of the 32 steps play before it goes round (16: PAGE 1 only; 17 .. 32 plays on into PAGE 2)",
          KnobSide::text);
    knob (morphKnob, rows::morph, "MORPH",
          "MORPH: a cut becomes a morph this long (a share of the step; a slow STEP gives a long morph). 0 = a hard "
          "cut. MORPH WAY picks how it goes",
          KnobSide::light);
    // Pairs with MORPH above: the way has nothing to show while MORPH is at 0, because a cut is
    // then hard.
    choice (morphWayBox, rows::morphWay,
            "MORPH WAY: how a morph goes. EVERY CUT NEW = a different way on every cut. FLOW (each picture flows "
            "along the other's light), SHATTER (shards fly off), MELT (runs down in columns), SWIRL (a whirlpool), "
            "BLOCKS (block by block, glitching), RIPPLE (a ring opening from one point), SLICES (strips sliding in), "
            "BURN (burnt away from the dark parts). Turn MORPH up to see it");
    knob (driftKnob, rows::drift, "DRIFT",
          "DRIFT: each picture moves while it shows: a slow pan, a push in or a pull out, a slight turn, a new one "
          "every cut. 0 = still",
          KnobSide::text);
    choice (orderBox, rows::order,
            "ORDER: which clip a CUT goes to: IN ORDER, RANDOM (never the same twice), PING PONG, NOTES ONLY (a cut "
            "starts the same clip again; MIDI notes pick)");
    choice (videoLockBox, rows::videoLock,
            "VIDEO LOCK: FREE = a video plays at SPEED. 1 .. 16 BARS = the whole video laid over that many bars and "
            "scrubbed by the song: the same frame lands on the same beat every time");
    // Matters while VIDEO LOCK is FREE; with a number of bars chosen, the song sets the pace of
    // the video instead.
    knob (speedKnob, rows::speed, "SPEED", "SPEED: how fast a video plays (FREE): x 0.25 .. x 4", KnobSide::text);
    choice (stutterBox, rows::stutterSize,
            "STUTTER: how long the sliver of time a STUTTER step repeats (1/64 .. 1/8)");

    // SHOW governs the next two knobs: SCRUB and CHAOS act when it stands on SCRUB. All three are
    // bound to rows of their own, so the knobs keep their values while SHOW is elsewhere.
    choice (showBox, rows::show,
            "SHOW: hold one picture of THE POOL (or a shape) on the screen; nothing cuts away from it. FOLLOW: the "
            "cut, the steps and the ears decide. Automate it in the DAW, or MIDI LEARN it (right-click), to switch "
            "pictures from a lane or a knob");
    knob (scrubKnob, rows::scrub, "SCRUB",
          "SCRUB (with SHOW on SCRUB): where you are in THE POOL, left = the first picture, right = the last. Between "
          "two pictures you see a morph of both (MORPH WAY sets how). Automate it or MIDI LEARN it to travel through "
          "your pictures",
          KnobSide::text);
    knob (chaosKnob, rows::chaos, "CHAOS",
          "CHAOS (with SHOW on SCRUB): on the step grid the picture is thrown away from SCRUB, a little (the "
          "neighbours) to a lot (anywhere in THE POOL), and morphs there. The dice land the same every time the song "
          "comes round",
          KnobSide::text);

    // The step grid explains itself in the help column rather than in a tooltip.
    stepGrid.getProperties().set (
        "help",
        "THE STEPS: click a step for the next action (CUT, STUTTER, REVERSE, FLASH, BLACK, or HOLD: nothing). Drag up "
        "or down: its CHANCE (the dice land the same every time the song comes round).\n\n"
        "Right-click: the list, a PICTURE or SHAPE for the step, and LOCK (turn any knobs for this step only; Esc or "
        "the step again ends it). Double-click: clear the step's locks.\n\n"
        "The 1 / 2 keys at the left: PAGE 1 (steps 1 .. 16) or PAGE 2 (17 .. 32). LENGTH over 16 plays on into PAGE "
        "2. Right-click a page key: COPY a page onto the other, FOLLOW the playing page, LENGTH 16 / 32.");
    // The grid is no row control: it covers many steps at once, so it is added by hand and carries
    // its text in the "help" property set above.
    stepGrid.onSay = sayFunction();
    content.addAndMakeVisible (stepGrid);
}

// Builds the four cards of the LOOK page and then the COLOR module, which belongs to no page and
// stays visible. The two palette lists are filled by hand because their items come from the
// catalogue and one of them has headings.
void OskaGlimmoraEditor::buildLookAndColour()
{
    // The keys of the four cards follow one rule: OFF silences the card, while the knobs beside
    // the key keep their rows and values.
    toggle (distortKey, rows::distort,
            "DISTORT: on / off (OFF keeps every setting). The picture's own pixels pulled by the sound", KeyStyle::light);
    knob (stretchKnob, rows::stretch, "STRETCH",
          "STRETCH: rubber. The middle swells and the frame is pulled long, as far as the ears with STRETCH push it",
          KnobSide::text);
    knob (slitKnob, rows::slit, "SLIT", "SLIT: time smears down the screen: the lower the row, the older the picture",
          KnobSide::text);
    knob (meltKnob, rows::melt, "MELT", "MELT: the picture runs down in columns, moved by the ears with MELT",
          KnobSide::text);
    knob (tearKnob, rows::tear, "TEAR", "TEAR: rows ripped sideways; every hit of an ear with TEAR rips new ones",
          KnobSide::text);

    toggle (beamKey, rows::beam, "BEAM: on / off (OFF keeps every setting). The picture becomes line", KeyStyle::light);
    knob (scanKnob, rows::scan, "SCAN", "SCAN: the tube's fine scan lines", KnobSide::text);
    knob (edgesKnob, rows::edges, "EDGES",
          "EDGES: the picture traced as one beam of light; all the way up, only the beam is left", KnobSide::text);
    knob (waveKnob, rows::wave, "WAVE", "WAVE: the music itself, drawn across the picture as a line (THE MIX)",
          KnobSide::text);
    knob (gridKnob, rows::grid, "GRID",
          "GRID: a grid, the beat's tick running across it, and the numbers (BPM, BAR, STEP, CUT, CLIP)",
          KnobSide::text);

    toggle (afterglowKey, rows::afterglow,
            "AFTERGLOW: on / off (OFF keeps every setting). The afterglow of the tube", KeyStyle::light);
    knob (glowKnob, rows::glow, "GLOW", "GLOW: what was on the screen fades slowly; up, it burns in", KnobSide::text);
    knob (burnKnob, rows::burn, "BURN", "BURN: the afterglow smears outward, toward you", KnobSide::text);
    knob (flashKnob, rows::flash, "FLASH",
          "FLASH: how hard a flash strikes the screen (the ears with FLASH, a FLASH step, a note's velocity)",
          KnobSide::text);

    // Two rows carry nearly the same name: paperOn is this switch, paper is the amount on the knob
    // below. Swapping them would compile, as both are plain row numbers.
    toggle (paperKey, rows::paperOn,
            "PAPER: on / off (OFF keeps every setting). The picture seen through a sheet of papel picado the machine "
            "cuts itself",
            KeyStyle::light);
    choice (patternBox, rows::pattern,
            "PATTERN: the cut of the sheet: REJA (squares), ESTRELLA (stars), ROMBO (diamonds)");
    knob (paperKnob, rows::paper, "PAPER",
          "PAPER: how much of the sheet is paper (small holes) or holes. A flash opens it", KnobSide::text);
    knob (flutterKnob, rows::flutter, "FLUTTER",
          "FLUTTER: the sheet moves in the air; the ears with PAPER (the hats) shake it", KnobSide::text);

    knob (colorKnob, rows::color, "COLOR",
          "NOCHE to COLOR: 0 = black, white and one ink (NOCHE). 1 = the whole picture through a PALETTE, the "
          "stadium wall. Between: both",
          KnobSide::text);
    // The literal is split after \x91 because a hex escape swallows every hex digit that follows:
    // the A of "AL" would be read as part of the number. utf8 is needed since the two bytes are
    // one letter in UTF-8, which a plain char literal would not give juce::String correctly.
    choice (nightBox, rows::nightAccent,
            utf8 ("NOCHE: the one ink of the night: VERDE (deep-sea green), HIELO (ice white), SE\xc3\x91" "AL (signal red)"));

    // PALETTE lists the palettes mood by mood, under a header each; ids are palette + 1.
    const auto moods = oska::glimmora::getColorMoodNames();
    // Both name lists are indexed by number, and those numbers are what the rows store, so the
    // order of the names is part of the saved data.
    const auto palettes = oska::glimmora::getColorPaletteNames();
    // Starts at 1, so mood 0 gets no heading here, although colorMoodBox below lists it.
    for (int m = 1; m < moods.size(); ++m)
    {
        // A ComboBox does not accept an empty heading or item text, so a mood without a name is
        // passed over; its palettes are still added.
        if (moods[m].isNotEmpty())
            paletteBox.addSectionHeading (moods[m]);
        // A number past the end reads as an empty name from a StringArray and is skipped. The id
        // is the palette number plus 1 because a ComboBox keeps 0 for "nothing selected". Ids must
        // be unique, so a palette may stand in one mood only.
        for (int p : oska::glimmora::palettesInMood (m))
            if (p >= 0 && palettes[p].isNotEmpty())
                paletteBox.addItem (palettes[p], p + 1);
    }
    paletteBox.setTooltip ("PALETTE: the colours, from real things, in moods (NOCHE, MAR, NIEVE, MAQUINA, CIUDAD, "
                           "CUERPO, SENAL, LUZ, FUEGO, TEMPLO, DESIERTO, FLOR, SUENO, ACIDO, LUTO): 60 of them. The "
                           "strip under the box shows its four inks");
    // Marks the box for MIDI: midiTargetOf climbs from the pressed component through its parents
    // until it finds this property, so a click on the label inside the box finds it too.
    paletteBox.getProperties().set ("midiTarget", rows::colorPalette);
    // The items must be in the box first, or there is no entry for the id to select. A row value
    // of 12 selects id 13. dontSendNotification keeps this first setting from passing as a choice
    // by the user.
    paletteBox.setSelectedId ((int) processor.getRawValue (rows::colorPalette) + 1, juce::dontSendNotification);
    content.addAndMakeVisible (paletteBox);

    // Here mood 0 is included, and the ids are again the number plus 1: mood 0 gets id 1, mood 3
    // gets id 4.
    for (int m = 0; m < moods.size(); ++m)
        colorMoodBox.addItem (moods[m], m + 1);
    colorMoodBox.setTooltip ("COLOR MOOD: a family of palettes, each with its own feel. Picking one brings its first "
                             "palette (if yours is not in it) and its BLOOM, in one undo step; PALETTE TURNS then stay "
                             "inside the mood. ALL: every palette");
    colorMoodBox.getProperties().set ("midiTarget", rows::colorMood);
    // The same shift as for the palette: the row counts from 0, the ids from 1. Both boxes must
    // keep it, or the name shown would be one off from the value in the row.
    colorMoodBox.setSelectedId ((int) processor.getRawValue (rows::colorMood) + 1, juce::dontSendNotification);
    content.addAndMakeVisible (colorMoodBox);

    choice (paletteTurnBox, rows::paletteTurn,
            "PALETTE TURNS: HOLD = the colours stay the PALETTE you picked. EVERY CUT / EVERY BAR / EVERY 4 BARS / "
            "EVERY 16 BARS = the palette turns to another one then (never the same twice), blended over a beat");
    knob (bloomKnob, rows::bloom, "BLOOM", "BLOOM: held sounds (the ears with BLOOM) bloom into colour; the hits stay hard",
          KnobSide::text);
}

// Fills two pages in one pass: the upper controls stand on EARS, the DO, AMOUNT and CHANCE columns
// on REACT. Each kind of setting is a run of eight consecutive rows, one per ear, so base + e
// finds an ear's row; the catalogue must keep those runs unbroken.
void OskaGlimmoraEditor::buildEars()
{
    const juce::String doWhat = ": what this ear's hit does. CUT, MORPH (to the next picture over 1 .. 4 steps), "
                                "REPLACE (another picture at once), FLASH, STRETCH, TEAR, MELT, BLOOM, PAPER, PUNCH "
                                "(zoom), SHAKE, INVERT, INK (the colours turn), STROBE, BLACK, FREEZE (the video "
                                "holds), REVERSE, STUTTER, GROW (a new seed), NEXT GEN (the next generator), WORD (the "
                                "next words), NONE";
    // Captures doWhat by reference, which is fine because the lambda is used only inside this
    // method. doTip ("A") gives "DO A (the ear's ROLE): what this ear's hit does..."; the other
    // letters go without the bracket.
    const auto doTip = [&doWhat] (const juce::String& letter)
    {
        return "DO " + letter + (letter == "A" ? " (the ear's ROLE)" : "") + doWhat;
    };
    const auto amountTip = [] (const juce::String& letter)
    {
        return "AMOUNT " + letter + ": how much (MORPH: how many steps it takes; FREEZE: how long)";
    };
    const auto chanceTip = [] (const juce::String& letter)
    {
        return "CHANCE " + letter + ": how often a hit does it (100 %: every hit)";
    };

    // The loop keeps two forms of the index: i as size_t for the arrays, e as int for the row
    // arithmetic. The third ear has e = 2, reads rows::earSource + 2 and is called EAR 3 in the
    // tooltip.
    for (int e = 0; e < 8; ++e)
    {
        const auto i = (size_t) e;
        choice (earSource[i], rows::earSource + e,
                "EAR " + n (e + 1)
                    + " SOURCE: what it hears. THE MIX (the track GLIMMORA is on), IN 2 .. IN 8 (side inputs: a drum "
                      "machine's kick out, a gate in TORVELL), or MIDI (a channel, a note)");
        choice (earBand[i], rows::earBand + e,
                "BAND: the part of the sound this ear hears: FULL, LOW (the kick, the bass), MID (the snare), HIGH "
                "(the hats). Not for MIDI");
        choice (earRole[i], rows::earRoleA + e,
                "ROLE: what this ear does to the picture. CUT (each hit cuts to the next clip), FLASH, STRETCH, TEAR, "
                "MELT, BLOOM, PAPER, ALL (every look but CUT)");
        // Bound to the same row as earRole above, so ROLE on the EARS page and DO A on REACT are
        // two views of one value. B and C have rows of their own and no twin.
        choice (earDoA[i], rows::earRoleA + e, doTip ("A"));
        line (earAmountA[i], rows::earAmountA + e, amountTip ("A"));
        line (earChanceA[i], rows::earChanceA + e, chanceTip ("A"));
        choice (earDoB[i], rows::earRoleB + e, doTip ("B"));
        line (earAmountB[i], rows::earAmountB + e, amountTip ("B"));
        line (earChanceB[i], rows::earChanceB + e, chanceTip ("B"));
        choice (earDoC[i], rows::earRoleC + e, doTip ("C"));
        line (earAmountC[i], rows::earAmountC + e, amountTip ("C"));
        line (earChanceC[i], rows::earChanceC + e, chanceTip ("C"));
        knob (earChannel[i], rows::earChannel + e, "CH",
              "CHANNEL: the MIDI channel this ear hears (0 = any). Only with SOURCE MIDI", KnobSide::text);
        // "Any" is -1 here but 0 for the channel: MIDI notes start at 0, so 0 is a real note,
        // while channels are counted from 1.
        knob (earNote[i], rows::earNote + e, "NOTE",
              "NOTE: the MIDI note this ear hears (-1 = any; 36 = the GM kick, 38 the snare, 42 the closed hat). Only "
              "with SOURCE MIDI",
              KnobSide::text);
        knob (earSens[i], rows::earSens + e, "SENS",
              "SENS: how easily this ear hears a hit (a clear hit is heard at any SENS; lower lets the faint ones go), "
              "and how far its loudness pushes",
              KnobSide::light);
    }

    // The grid's columns stand under the ear controls above them, wherever the layout puts them.
    listenGrid.earColumn = [this] (int ear)
    {
        // Must stay the same as u in layoutPages, whole-number division included: (884 - 28) / 8 =
        // 107. It reads earsArea when the grid asks, not when this is built, so the answer is
        // right once layoutPages has run.
        const int column = (earsArea.getWidth() - 28) / 8;
        // Turns the ear's place on the page into the grid's own coordinates by taking off the
        // grid's x. For e = 2 that is 24 + 214 + 14 - 38 = 214, with a width of 97 like the boxes
        // above it.
        return juce::Rectangle<float> ((float) (earsArea.getX() + column * ear + 14 - listenGrid.getX()), 0.0f,
                                       (float) (column - 10), (float) listenGrid.getHeight());
    };
    content.addAndMakeVisible (listenGrid);
    // LISTEN, BARS and the grid work together: the key turns the gating on, BARS sets how many
    // bars it runs through, and the grid holds which ears are lit in them.
    toggle (listenKey, rows::listenOn,
            "LISTEN: on = bar by bar, the picture follows only the ears lit in that bar (the grid under the ears): "
            "kick and snare, then the hats, then everything. OFF = every ear, always",
            KeyStyle::roll);
    knob (listenBarsKnob, rows::listenBars, "BARS",
          "BARS: how many bars LISTEN goes through before it starts again (1 .. 8)", KnobSide::text);
    knob (notesPickKnob, rows::notesPick, "NOTES PICK",
          "NOTES PICK: MIDI notes on this channel pick a clip (C1 = clip 1, C#1 = clip 2 ...), velocity = a flash. "
          "0 = off",
          KnobSide::text);
}

// Builds the SHAPES page and also MUTATE, which layoutModules places in the cut's area.
// pageComponents does not list that knob, so it stays visible on every page.
void OskaGlimmoraEditor::buildShapes()
{
    // Styled here but added to content further down, after the page's other keys and boxes. Both
    // halves are needed: without the later call the key would have no parent and never appear.
    setStyle (genPoolKey, KeyStyle::pill);
    genPoolKey.setTooltip (
        "+ GEN: a clip GLIMMORA draws itself, into THE POOL: TEST CARD, MOIRE, GRID, CODE, SINE (bands of light "
        "rolling through each other), LASER (beams fanning from a point), MACHINE (a machine that builds itself), "
        "TERRAIN, BODY (a figure of light that dances), GLITCH (a broken digital frame), from CORVANE: STRANDS "
        "(TESSALY's cloud), LEDGES (QUILLON's canyon), SUN, and the ones that GROW from a seed: ESTALLIDO (a spark "
        "to a universe), ENGRANE (one gear to a machine), TRAZO (one line to shapes and textures), RAIZ, CATEDRAL, "
        "HUSO (the sound spun into a body of light), MADRUGADA (the small hours over dark water). The cut, the ears "
        "and every effect treat it like your own pictures. One undo step");

    // YOURS, GENERATOR and BOTH are three answers to one question, so they are plain keys: a
    // toggle for each would bind three separate on/off rows that could contradict each other.
    plainKey (yoursKey, KeyStyle::light, false,
              "YOURS: the picture is your pictures and videos (THE POOL). With nothing in THE POOL, the generator "
              "draws anyway");
    plainKey (generatorKey, KeyStyle::light, false,
              "GENERATOR: GLIMMORA draws its own picture (TYPE), your pictures stay in THE POOL for later");
    plainKey (bothKey, KeyStyle::light, false, "BOTH: the generator's light laid over your pictures");
    choice (generatorBox, rows::generator, "TYPE: which generator draws (SOURCE GENERATOR or BOTH)");
    // Works with GROW below: with GROW on, a new generator comes with every life; with GROW off,
    // there are no lives to count and the cut sets the pace.
    toggle (cycleKey, rows::genCycle,
            "CYCLE: a new generator on every life (GROW), or on every cut with GROW OFF (every bar with nothing in "
            "THE POOL)",
            KeyStyle::light);
    choice (growBox, rows::genGrow,
            "GROW: how many bars each generator lives. It starts from a seed (a spark, one gear, a line, a root, a "
            "cube) and grows to its full size, then is undone and born again, never the same twice. ESTALLIDO, "
            "ENGRANE, TRAZO, RAIZ, CATEDRAL, HUSO and MADRUGADA are made of it; the others bloom and fade with it. "
            "OFF = they stay grown");
    choice (dimensionBox, rows::genDimension,
            "DIMENSION: how many dimensions the shape is drawn in. 1D: everything on one line, the simplest. 2D: a "
            "flat drawing. 3D: built in space, the camera turning round it. 4D: two copies turning through a fourth "
            "dimension into each other, joined edge to edge. 5D: four copies through two more, the wildest. ENGRANE "
            "so far");
    choice (moodBox, rows::wordsMood,
            "MOOD: DESCIFRE's words. FOLLOW = it hears the music's weather and picks the mood itself (dark and heavy: "
            "NOCHE, MAQUINA, SENAL; dark and calm: MAR, NIEVE; bright and heavy: CIUDAD, CUERPO; bright and calm: "
            "LUZ). A fixed mood, or YOURS (your WORDS as they are)");
    // The words are text and a row holds a number, so this key has no row and nothing for MIDI to
    // learn. The text counts when MOOD stands on YOURS.
    plainKey (wordsKey, KeyStyle::pill, false,
              "WORDS: your own lines for DESCIFRE (MOOD YOURS), one phrase per line; kept with the project");
    content.addAndMakeVisible (genPoolKey);

    knob (mutateKnob, rows::mutate, "MUTATE",
          "MUTATE: on the hits the picture snaps to a new framing: flipped, turned, zoomed deep, slid, split, now and "
          "then negative (and back to the plain picture). 0 = never, all the way = on almost every hit, wild",
          KnobSide::light);
    knob (memoryKnob, rows::wordsMemory, "MEMORY",
          "MEMORY: DESCIFRE weaves in the words it remembers you typing (every line you ever gave WORDS, kept on this "
          "computer), and a phrase that landed on a peak may come back at a later peak. 0 = it forgets, all the way "
          "= your words everywhere",
          KnobSide::text);
    // The last three knobs feed whichever generator draws, so changing TYPE keeps their values and
    // gives them another meaning in the picture.
    knob (densityKnob, rows::genDensity, "DENSITY",
          "DENSITY: how much the generators draw (lines, beams, cells, rows, strands)", KnobSide::text);
    knob (motionKnob, rows::genMotion, "MOTION", "MOTION: how fast they move (the song's clock: stopped, they hold)",
          KnobSide::text);
    knob (detailKnob, rows::genDetail, "DETAIL",
          "DETAIL: how fine they are (frequency, subdivision, strand length)", KnobSide::text);
}

// Three separate groups share this method: the EFX page, the SCREEN module, which stays visible on
// every page, and the VAIVÉN page with both of its arrangements.
void OskaGlimmoraEditor::buildEfxScreenVaiven()
{
    toggle (efxKey, rows::efxOn,
            "EFX: on = the four slots, in a chain, left to right, after DISTORT: glitch (DATAMOSH, SORT, BLOCKS, RGB "
            "SPLIT, TRACKING, CRUSH, FAULT), fold (FOLD, REPEAT, POLAR), bend (WARP, SWIRL, OSKA, RIPPLE), morph "
            "(TIME, FLOW, STRIPS, FEEDBACK). OFF = none; the slots keep their settings",
            KeyStyle::roll);
    // The rows are grouped by kind, four in a run, as with the ears: the amount of the third slot
    // is rows::fxAmount + 2. buildLfos groups its rows the other way.
    for (int k = 0; k < 4; ++k)
    {
        const auto i = (size_t) k;
        choice (fxType[i], rows::fxType + k, "EFX " + n (k + 1) + ": the effect in this slot");
        knob (fxAmount[i], rows::fxAmount + k, "AMOUNT", "AMOUNT: how much of it (EFX " + n (k + 1) + ")",
              KnobSide::text);
        knob (fxShape[i], rows::fxShape + k, "SHAPE",
              "SHAPE: its own shape (block size, angle, how many ...): the slot's name says", KnobSide::text);
        choice (fxFollow[i], rows::fxFollow + k,
                "FOLLOW: the ear that pushes it (its hits and its level; LISTEN holds). NONE = steady");
    }

    knob (brightKnob, rows::bright, "BRIGHT", "BRIGHT: the picture's brightness", KnobSide::text);
    knob (contrastKnob, rows::contrast, "CONTRAST", "CONTRAST: soft to hard", KnobSide::text);
    knob (grainKnob, rows::grain, "GRAIN", "GRAIN: the tube's noise", KnobSide::text);
    knob (zoomKnob, rows::zoom, "ZOOM", "ZOOM: into the picture (x 1 .. x 2)", KnobSide::text);
    // The lock covers the four knobs just above. Its row is named mixLock, not after the label on
    // the key. REACT is outside it and is kept by presets in any case.
    toggle (screenLockKey, rows::mixLock,
            "SCREEN LOCK: on = loading a preset leaves THE SCREEN as it is (BRIGHT, CONTRAST, GRAIN, ZOOM). OFF = "
            "each preset brings its own",
            KeyStyle::pill);
    knob (reactKnob, rows::react, "REACT",
          "REACT: how hard the picture answers the sound. 0 = the sound stops pushing it (DISTORT keeps its own "
          "resting amount), 100 % = as the ears hear it, 200 % = pushed hard. The meter beside it shows how hard the "
          "picture is pushed right now: it should touch the top on the loud hits, and the red end means it is pushed "
          "past full. The cut keeps its time; presets keep your REACT",
          KnobSide::text);
    // Bound to its row in a host too; it is layoutModules that disables the knob there.
    knob (tempoKnob, rows::tempo, "TEMPO",
          "TEMPO: the app's own clock (in a DAW or in TORVELL, GLIMMORA follows the song)", KnobSide::text);

    // \xc3\x89 are the two UTF-8 bytes of É, so the text goes through utf8. No split is needed
    // after the escape because N is not a hex digit, unlike the A in the NOCHE tooltip.
    toggle (vaivenKey, rows::vaivenOn,
            utf8 ("VAIV\xc3\x89N: ON = the sound crosses between SHORES (A is the knobs now, B .. H are presets you "
                  "took). THE MIXER and the LFOs never cross: they stay on your knobs (the LFOs keep moving on top). "
                  "Every knob's lit ring shows what is heard. OFF = the knobs alone; the shores stay"),
            KeyStyle::roll);
    choice (routeBox, rows::vaivenRoute, "ROUTE: how many shores the ferry visits, in order (A, B, C ...)");
    choice (crossingBox, rows::vaivenCrossing,
            "CROSSING: how long one shore-to-shore trip takes when you send the ferry. CUT = at once");
    toggle (tideKey, rows::vaivenTide,
            "TIDE: the ferry crosses on its own, locked to the song (so every bounce is the same)", KeyStyle::roll);
    choice (tideRateBox, rows::vaivenTideRate, "TIDE RATE: how long one tide takes");
    choice (tideShapeBox, rows::vaivenTideShape,
            "TIDE SHAPE: SINE = always crossing, out and back. RAMP = out, then a cut back to A. STEP = a cut to "
            "each shore. HOLD = waits at each shore, then crosses");
    // This is the row padOn() reads. A change calls for layoutPages to move the strip and the tide
    // controls and then showPage to swap ROUTE and FERRY for the two pad sliders.
    toggle (vaivenPadKey, rows::vaivenPad,
            "PAD: the shores on a square instead of a line. Corners W (the knobs), X (B), Y (C), Z (D): drag the "
            "puck and the sound blends between all four. TIDE carries the puck: SINE a circle, RAMP a figure 8, STEP "
            "each corner, HOLD around the corners",
            KeyStyle::pill);
    // The two pad values are ordinary rows with sliders of their own, so that MIDI can learn them
    // one axis at a time. The empty braces leave the label blank.
    knob (padXControl, rows::vaivenPadX, {},
          "PAD X: the puck toward X (and Z). MIDI-learn it to play the pad from your controller", KnobSide::text);
    // Comes after knob() so that this style has the last word. Horizontal suits the bounds of 112
    // by 16 from layoutPages; the Y slider is vertical for its 16 by 112.
    padXControl.setSliderStyle (juce::Slider::LinearHorizontal);
    knob (padYControl, rows::vaivenPadY, {},
          "PAD Y: the puck toward Y (and Z). MIDI-learn it to play the pad from your controller", KnobSide::text);
    padYControl.setSliderStyle (juce::Slider::LinearVertical);
    // The line's counterpart to the two pad sliders: one position along the route. showPage hides
    // it while the pad is on, but its row keeps its value.
    knob (ferryKnob, rows::vaivenPosition, "FERRY",
          utf8 ("VAIV\xc3\x89N: where the ferry goes, from shore A to the last shore of the route. It gets there in "
                "CROSSING time"),
          KnobSide::text);
    // No row, because KEEP is a single action that writes many knobs in one undo step rather than
    // a state to hold.
    plainKey (keepKey, KeyStyle::pill, false,
              "KEEP: the blend you hear becomes the knobs (one undo step); the ferry rests at A");
    // The strip supplies its own text, so the wording stays with the class that handles the mouse
    // there. It serves the line and the pad alike; only its bounds change between them.
    vaivenStrip.setTooltip (oska::glimmora::ui::VaivenStrip::tooltipText());
    vaivenStrip.onSay = sayFunction();
    content.addAndMakeVisible (vaivenStrip);
}

// Builds three like columns. An LFO's rows stand together as a block, so one base row and fixed
// offsets reach them all.
void OskaGlimmoraEditor::buildLfos()
{
    for (int k = 0; k < 3; ++k)
    {
        const auto i = (size_t) k;
        // The base steps by a whole block: LFO 3 has k = 2 and starts at rows::lfoOn + 2 *
        // rows::lfoRows. Within the block the order is on, wave, rate, target, depth, at offsets 0
        // to 4; reordering them in the catalogue would bind these controls to the wrong values
        // without a compile error.
        const int first = rows::lfoOn + rows::lfoRows * k;
        lfoKeys[i].setButtonText ("LFO " + n (k + 1));
        toggle (lfoKeys[i], first,
                "LFO " + n (k + 1)
                    + utf8 (": on / off (OFF keeps every setting). It moves its TARGET up and down, locked to the "
                            "song, on top of the knob (and of VAIV\xc3\x89N): the knob's lit ring shows where it is"),
                KeyStyle::roll);
        choice (lfoWave[i], first + 1,
                "WAVE: SINE, TRIANGLE, SQUARE, SAW (falls), RAMP (climbs); RANDOM: a new height every cycle, held; "
                "DRIFT: random heights, wandered between. The random waves roll the same dice every time the song "
                "comes round");
        choice (lfoRate[i], first + 2,
                "RATE: how long one cycle takes, in time with the song (1/32 .. 16 BARS, T = triplet). With RANDOM: "
                "how often it picks a new height");
        choice (lfoTarget[i], first + 3,
                "TARGET: the knob this LFO moves. Two LFOs on one knob add up. A module's knob moves only while that "
                "module is ON");
        knob (lfoDepth[i], first + 4, "DEPTH",
              "DEPTH: how far it moves the knob, either way (100 % = the whole knob, top to bottom). Below 0 it moves "
              "the other way round",
              KnobSide::text);
        // DEPTH runs below 0 as well as above, so the knob is marked as having its zero in the
        // middle of its range.
        oska::glimmora::setBipolar (lfoDepth[i], true);
        // The scope is there to look at. With both flags false, neither it nor its children take
        // the mouse, so a click goes through to the page beneath.
        lfoScopes[i].setInterceptsMouseClicks (false, false);
        // Added by hand because a scope has no row: it shows an LFO rather than setting anything.
        content.addAndMakeVisible (lfoScopes[i]);
    }
}
