/*
 * Checks two start-up decisions from tables: which variables make a run diagnostic, and what
 * becomes of the saved source when the editor opens. The first rule takes a lookup function, so
 * each case's map stands in for the real environment. The second takes a diagnostic flag, given
 * here as a plain bool, so the two rules are tested apart.
 */
#include "glimmora/editor/HearAtStart.h"

#include <gtest/gtest.h>

#include <map>

using namespace oska::glimmora;

TEST (HearAtStart, WhichVariablesMarkADiagnosticRun)
{
    struct Case { std::map<juce::String, juce::String> set; bool diagnostic; };
    const Case cases[] = {
        { {}, false },
        { { { "GLIMMORA_PAGE_SHOT", "/tmp/shots" } }, true },
        { { { "GLIMMORA_SNAPSHOTS", "/tmp/s" } }, true },
        { { { "GLIMMORA_REC_CHECK", "1" } }, true },
        { { { "GLIMMORA_INIT_PURE", "1" } }, true },
        { { { "GLIMMORA_LAYOUT_CHECK", "1" } }, true },
        { { { "GLIMMORA_LOCK_CHECK", "1" }, { "GLIMMORA_INIT_CHECK", "1" }, { "OSKA_WINDOW_CHECK", "1" } }, false },
        { { { "GLIMMORA_PAGE_SHOT", "" } }, false },            // set but empty
        { { { "glimmora_page_shot", "1" } }, false },           // names are exact
    };
    for (const auto& c : cases)
    {
        juce::StringArray asked;
        const bool diagnostic = isDiagnosticRun ([&] (const juce::String& name)
        {
            asked.add (name);
            const auto found = c.set.find (name);
            // A name missing from the map reads as an empty string, so unset and set-but-empty
            // look alike to the rule.
            return found != c.set.end() ? found->second : juce::String();
        });
        EXPECT_EQ (diagnostic, c.diagnostic) << (c.set.empty() ? juce::String ("nothing") : c.set.begin()->first);
        if (c.set.count ("GLIMMORA_SNAPSHOTS") > 0)
        {
            // Exactly one name asked means GLIMMORA_SNAPSHOTS is looked up first and its non-empty
            // value ends the search.
            EXPECT_EQ (asked, juce::StringArray ("GLIMMORA_SNAPSHOTS")) << "stops at the first";
        }
    }
}

TEST (HearAtStart, WhatTheEditorDoesWithTheSavedSource)
{
    struct Case { bool tap, standalone, diagnostic; const char* saved; HearAtStart expected; };
    // tap outranks the other flags: the last row is diagnostic and not standalone, either of which
    // gives keep when tap is false, yet it expects showSaved.
    const Case cases[] = {
        { false, true, false, "mac", HearAtStart::restore },
        { false, true, false, "org.videolan.vlc", HearAtStart::restore },
        { false, true, false, "input", HearAtStart::keep },
        { false, true, true, "mac", HearAtStart::keep },        // a diagnostic run
        { false, false, false, "mac", HearAtStart::keep },      // inside a host
        { true, false, true, "input", HearAtStart::showSaved }, // already playing: any wrapper, any run
    };
    for (const auto& c : cases)
        EXPECT_EQ (hearAtStart (c.tap, c.standalone, c.diagnostic, c.saved), c.expected) << c.saved;
}
