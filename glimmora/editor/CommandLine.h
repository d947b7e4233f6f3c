#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The standalone application's command line, read into a plan that the editor carries out
// on top of the restored state: generators, GROW, the page, values by id, factory presets and
// the pictures and videos of paths beginning with "~" or "/". What the command line can't use
// is collected into one status text; nothing on it runs or expands anything.
namespace oska::glimmora
{
class EditorDoor;

// One change asked for, in the order written: a row set in its own units (already in its
// range), or a factory preset loaded.
struct CommandLineStep
{
    enum class Kind { setRow, loadPreset };

    Kind kind = Kind::setRow;
    int row = -1;
    double value = 0.0;
    int preset = -1;
};

struct CommandLinePlan
{
    std::vector<CommandLineStep> steps;       // "--gen", "--grow", "--set" and "--preset", in order
    int page = -1;                            // the last "--page", 0..6; -1 for none (the saved page stays)
    juce::StringArray paths;                  // existing folders and picture or video files, full paths, in order
    juce::Array<juce::File> generatorClips;   // one pool clip per generator named, numbered from 1 in order
    juce::StringArray ignored;                // each argument (with its option) that was ignored, as written
};

// Reads the program's arguments after its path, as the application gets them, with the home
// folder that a leading "~" stands for. At each argument the first rule that applies:
// - "--gen" NAME: every generator whose name equals NAME in any case, with or without its
//   accents, becomes a pool clip and GENERATOR is set to it;
// - "--grow" N: GROW set to N, a whole number;
// - "--page" N: the page N, a whole number, 0..6;
// - "--set" ID VALUE: the row whose id is exactly ID set to VALUE in its own units;
// - "--preset" NAME: every factory preset of that name (any case, with or without accents);
// - a path beginning with "~" or "/": a folder, or a picture or video file, joins the pool;
// - anything else is ignored.
// A number followed by other characters reads as that number; a value that is not a finite
// number ("abc", "nan", "inf", "1e400") changes nothing and is ignored. An option without its
// argument is ignored as a word of its own; a path naming nothing, a device, a FIFO or a file
// that is no picture or video is ignored. Paths are compared exactly, never ignoring case.
CommandLinePlan readCommandLine (const juce::StringArray& arguments, const juce::File& home);

// The pool the plan opens: the paths' pictures and videos (folders walked as the pool walks a
// drop), then the generator clips, of which the first 64 are kept.
struct PoolOpening
{
    juce::Array<juce::File> files;
    int leftOut = 0;   // what did not fit
};
PoolOpening poolOpeningOf (const CommandLinePlan& plan);

// Whether opening the files replaces the pool: not when there are none, nor when they are the
// pool's own files, path for path exactly, in the same order.
bool opensNewPool (const juce::Array<juce::File>& files, const juce::Array<juce::File>& pool);

// The undo step's label for it: "POOL  OPENED 3 FILES".
juce::String poolOpenedLabel (int files);

// The one status text of what the command line could not do, empty when it did everything:
// "COMMAND LINE  |  IGNORED: --set glw 3, --gen FOO  |  THE POOL HOLDS 64: 2 LEFT OUT".
// The ignored arguments are shown as written, each cut to a readable length with its control
// characters as "?", the first few and how many more.
juce::String commandLineReport (const CommandLinePlan& plan, const PoolOpening& opening);

// Carries the plan out through the door, on top of the restored state: each row that changes
// by more than 1e-6 in a gesture of its own and each preset loaded, in the order written; then
// the pool opened as one undo step ("POOL  OPENED n FILES") unless it is the pool as it stands.
// Returns the plan's status text (empty when it did everything). The page is the editor's to
// show. Message thread.
juce::String applyCommandLine (EditorDoor& door, const CommandLinePlan& plan);
}
