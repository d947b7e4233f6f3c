#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The catalogue's rows by name, and the product's tables of which rows a feature may
// touch. Row numbers are the parameters' internal names and never change, so code
// names them here rather than by number.
namespace oska::glimmora::rows
{
// Families of rows (one per ear, step or LFO) give their first row; the index is added.
constexpr int cutOn = 0;
constexpr int step = 1;
constexpr int length = 2;
constexpr int morph = 3;
constexpr int order = 4;
constexpr int videoLock = 5;
constexpr int speed = 6;
constexpr int stutterSize = 7;
constexpr int stepAction = 8;        // steps 1..16; 17..32 at stepAction17
constexpr int stepChance = 24;       // steps 1..16; 17..32 at stepChance17
constexpr int quieto = 40;
constexpr int flash = 54;

constexpr int earSource = 63;
constexpr int earBand = 71;
constexpr int earChannel = 79;
constexpr int earNote = 87;
constexpr int earRoleA = 95;
constexpr int earSens = 103;
constexpr int listenOn = 111;
constexpr int listenBars = 112;
constexpr int listenBar = 113;       // LISTEN BAR 1..8
constexpr int notesPick = 121;
constexpr int vaivenOn = 126;
constexpr int vaivenPosition = 127;
constexpr int vaivenRoute = 128;     // 0..6: 2..8 shores
constexpr int vaivenTide = 129;
constexpr int vaivenTideRate = 130;
constexpr int vaivenTideShape = 131;
constexpr int vaivenCrossing = 132;
constexpr int tempo = 133;
constexpr int vaivenPad = 134;
constexpr int vaivenPadX = 135;
constexpr int vaivenPadY = 136;
constexpr int mixLock = 137;
constexpr int lfoOn = 138;          // LFO k at lfoOn + k * lfoRows: on, wave, rate, target, depth
constexpr int lfoRows = 5;
constexpr int generator = 175;
constexpr int morphWay = 181;
constexpr int earRoleB = 184;
constexpr int earRoleC = 192;
constexpr int earAmountA = 200;
constexpr int earAmountB = 208;
constexpr int earAmountC = 216;
constexpr int earChanceA = 224;
constexpr int earChanceB = 232;
constexpr int earChanceC = 240;

// The picture's rows: DISTORT, BEAM, AFTERGLOW, PAPER and COLOR with theirs, the screen
// controls, the generators, the four effect slots (slot k at the first row + k) and the words.
constexpr int distort = 41, stretch = 42, slit = 43, melt = 44, tear = 45;
constexpr int beam = 46, scan = 47, edges = 48, wave = 49, grid = 50;
constexpr int afterglow = 51, glow = 52, burn = 53;
constexpr int paperOn = 55, pattern = 56, paper = 57, flutter = 58;
constexpr int color = 59, nightAccent = 60, colorPalette = 61, bloom = 62;
constexpr int bright = 122, contrast = 123, grain = 124, zoom = 125;
constexpr int genDensity = 153, genMotion = 154, genDetail = 155;
constexpr int efxOn = 156, fxType = 157, fxAmount = 161, fxShape = 165, fxFollow = 169;
constexpr int react = 173, genSource = 174, genCycle = 176, mutate = 177;
constexpr int wordsMood = 178, wordsMemory = 179, genGrow = 180, drift = 182, paletteTurn = 183;
constexpr int colorMood = 267, genDimension = 316;

constexpr int stepPicture = 248;     // steps 1..16; 17..32 at stepPicture17
constexpr int show = 264;
constexpr int scrub = 265;
constexpr int chaos = 266;
constexpr int stepAction17 = 268;
constexpr int stepChance17 = 284;
constexpr int stepPicture17 = 300;

// The ACTION, CHANCE and PICTURE rows of step s, 0 (step 1) .. 31 (step 32); a step
// outside is taken as the nearest one. Steps 17..32 came later and sit apart.
constexpr int stepIndex (int s) noexcept { return s < 0 ? 0 : s > 31 ? 31 : s; }
constexpr int ofStep (int first, int first17, int s) noexcept
{
    return stepIndex (s) < 16 ? first + stepIndex (s) : first17 + stepIndex (s) - 16;
}
constexpr int actionOfStep (int s) noexcept { return ofStep (stepAction, stepAction17, s); }
constexpr int chanceOfStep (int s) noexcept { return ofStep (stepChance, stepChance17, s); }
constexpr int pictureOfStep (int s) noexcept { return ofStep (stepPicture, stepPicture17, s); }

// The pad's axes X, Y, Z, W follow the catalogue as host parameters and MIDI targets,
// at padAxes + 0..3; they are no catalogue rows.
constexpr int padAxes = 317;
}

namespace oska::glimmora
{
// A run of catalogue rows, first to last, both included.
struct RowSpan
{
    constexpr RowSpan (int only) noexcept : first (only), last (only) {}
    constexpr RowSpan (int firstRow, int lastRow) noexcept : first (firstRow), last (lastRow) {}

    constexpr bool holds (int row) const noexcept { return row >= first && row <= last; }

    int first, last;
};
}

// The runs of rows that the product's rules name together: the modules' own runs and
// those a rule cuts out of them (the cut's timing apart from its playback, the ears'
// routing apart from their reactions).
namespace oska::glimmora::spans
{
constexpr RowSpan cutTiming { rows::cutOn, rows::length };              // the cut switch, STEP and LENGTH
constexpr RowSpan cutPlayback { rows::morph, rows::stutterSize };       // MORPH .. STUTTER SIZE
constexpr RowSpan steps { rows::stepAction, rows::stepChance + 15 };    // steps 1..16 and their chances
constexpr RowSpan steps17 { rows::stepAction17, rows::stepChance17 + 15 };
constexpr RowSpan stepPictures { rows::stepPicture, rows::stepPicture + 15 };
constexpr RowSpan stepPictures17 { rows::stepPicture17, rows::stepPicture17 + 15 };
constexpr RowSpan showToChaos { rows::show, rows::chaos };              // SHOW, SCRUB, CHAOS
constexpr RowSpan distort { rows::distort, rows::tear };
constexpr RowSpan beam { rows::beam, rows::grid };
constexpr RowSpan afterglow { rows::afterglow, rows::flash };
constexpr RowSpan paper { rows::paperOn, rows::flutter };
constexpr RowSpan color { rows::color, rows::bloom };
constexpr RowSpan earRouting { rows::earSource, rows::earNote + 7 };    // each ear's SOURCE, BAND, CHANNEL, NOTE
constexpr RowSpan earReactions { rows::earRoleA, rows::earSens + 7 };   // each ear's reaction A and sensitivity
constexpr RowSpan earMoreReactions { rows::earRoleB, rows::earChanceC + 7 }; // reactions B, C, amounts, chances
constexpr RowSpan listen { rows::listenOn, rows::listenBar + 7 };
constexpr RowSpan theScreen { rows::bright, rows::zoom };
constexpr RowSpan vaivenAndPad { rows::vaivenOn, rows::mixLock };       // with TEMPO and SCREEN LOCK
constexpr RowSpan lfos { rows::lfoOn, rows::lfoOn + 3 * rows::lfoRows - 1 };
constexpr RowSpan genControls { rows::genDensity, rows::genDetail };    // DENSITY, MOTION, DETAIL
constexpr RowSpan genPick { rows::genSource, rows::genCycle };          // SOURCE, GENERATOR, CYCLE
constexpr RowSpan words { rows::wordsMood, rows::wordsMemory };
constexpr RowSpan efx { rows::efxOn, rows::fxFollow + 3 };
}

namespace oska::glimmora
{
// The catalogue row whose id equals this text exactly, -1 when none has it. Files
// name parameters by id; presets, locks and shores turn them into rows through
// this one lookup (built once on first use, then read from any thread).
int rowOfCatalogueId (const juce::String& id);

// Whether a step may lock a row: every row except the cut switch, rate and length,
// the steps and their chances and pictures, QUIETO, the ears' routing, the LISTEN
// rows with NOTES PICK and the VAIVÉN, tempo and PAD rows.
bool isLockable (int row) noexcept;

// Rows that VAIVÉN never moves: QUIETO, the ears' routing, NOTES PICK and the VAIVÉN
// and PAD rows. They always keep the knob's value, whatever the shores hold. False
// for every other value, rows outside the catalogue too.
bool vaivenNeverMoves (int row) noexcept;

// Rows a shore taken from the knobs or a preset holds no value for, and that a shore
// saved before shores kept three rides never held: those VAIVÉN never moves, THE
// SCREEN, the LFOs, REACT and SOURCE.
bool takenShoreLeavesEmpty (int row) noexcept;

// Whether the pad may move a catalogue row: real and whole-number rows, except the
// cut length, the steps, the ears, LISTEN, NOTES PICK, VAIVÉN and the pad's own rows,
// and of the LFO rows only the three depths.
bool isPadTarget (int row);

// The pad-eligible rows in row order.
std::vector<int> getPadTargetRows();

// The section a catalogue row belongs to in the pad's target menu ("CUT", "DISTORT",
// "EARS", "GENERATOR" ...), empty for rows that belong to none; kept in the module
// table beside each run's module.
juce::String sectionNameOfRow (int row);
}
