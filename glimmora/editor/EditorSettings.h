#pragma once

#include "glimmora/look/Skin.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace oska::glimmora
{
// The editor's own settings file, apart from the shell's: the page, the skin, what the
// picture hears, the help column, the scale and the RANDOM and RESET docks' states. A value
// that is missing or out of its range reads as its default or the nearest value in range;
// nothing is reported. The file is checked before the framework parses it (a damaged one is
// kept aside whole and the editor starts with the defaults), and every writer saves it at
// once through the one writer of the user's files, so a full disk never cuts it short.
// Message thread.
class EditorSettings
{
public:
    // The keys, and the stored name of the whole system's sound.
    static constexpr const char* pageKey = "page";
    static constexpr const char* skinKey = "skin2";
    static constexpr const char* hearKey = "hear";
    static constexpr const char* hearNameKey = "hearName";
    static constexpr const char* helpKey = "help";
    static constexpr const char* scaleKey = "scale";
    static constexpr const char* randomKey = "random";
    static constexpr const char* resetKey = "reset";

    // A text value longer than this can be no page's, name's or dock's: it reads as its default.
    static constexpr int maxTextLength = 1024;
    // A file larger than this is no settings file of the editor's.
    static constexpr size_t maxFileBytes = 4 * 1024 * 1024;

    // "OSKA GLIMMORA.settings" in "Ombrel Works" in the user's application data folder.
    static juce::File defaultFile();

    explicit EditorSettings (const juce::File& file = defaultFile());
    ~EditorSettings();

    int page() const;                  // 0..6, default 0
    Skin skin() const;                 // 0 OSKA, 1 NOCTURNO, any other number ABISAL (the default)
    juce::String hear() const;         // "input" (default), "mac" (the whole system) or an application's id
    juce::String hearName() const;     // default "THE SYSTEM"
    bool help() const;                 // default true
    double scale() const;              // 0.5..1.75, default 1.0
    juce::String random() const;       // the RANDOM dock's state, default empty
    juce::String reset() const;        // the RESET dock's state, default empty

    // Each sets its key (in range) and saves the file when that changed it. False when the
    // file could not be written: the value is kept and goes with the next save.
    bool setPage (int page);
    bool setSkin (Skin skin);
    bool setHear (const juce::String& source, const juce::String& name);
    bool setHelp (bool open);
    bool setScale (double scale);
    bool setRandom (const juce::String& state);
    bool setReset (const juce::String& state);

    const juce::File& getFile() const noexcept;

    // The readings of stored texts, as the getters apply them.
    static int pageOf (const juce::String& stored);
    static Skin skinOf (const juce::String& stored);
    static double scaleOf (const juce::String& stored);
    static bool helpOf (const juce::String& stored);
    static juce::String textOf (const juce::String& stored, const juce::String& fallback);

private:
    bool save();

    juce::File file;
    std::unique_ptr<juce::PropertiesFile> properties;

    JUCE_DECLARE_NON_COPYABLE (EditorSettings)
};
}
