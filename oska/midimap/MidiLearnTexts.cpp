// What the status line says about MIDI controls and MIDI learn.

#include "oska/midimap/MidiMap.h"

namespace oska
{
// Names a link's control for the status line: notes by name, NRPNs and CCs by number, each with
// its channel. The mode is mentioned for CC links alone, since a plain absolute CC needs no
// remark.
juce::String MidiMap::describeControl (const Link& link)
{
    const auto channel = "  ch " + juce::String (link.channel);

    if (link.source == NOTE)
    {
        static const char* const kNames[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
        juce::String name;
        // Note 60 gives 60 % 12 = 0 and 60 / 12 - 2 = 3, so "C3"; note 0 is "C-2". A number
        // outside 0..127 leaves the name empty rather than reading past the table.
        if (link.number >= 0 && link.number <= 127)
            name << kNames[link.number % 12] << (link.number / 12 - 2);
        return "NOTE " + name + channel;
    }

    if (link.source == NRPN)
        return "NRPN " + juce::String (link.number) + channel;

    auto text = "CC " + juce::String (link.number) + channel;
    if (link.mode >= 1 && link.mode <= 3)
        text << "  ENDLESS";
    else if (link.mode == 4)
        text << "  14-BIT";
    return text;
}

juce::String MidiMap::learnedLinkText (const juce::String& targetName, const Link& link)
{
    return "MIDI  |  " + targetName + "  <  " + describeControl (link);
}

MidiMap::Host MidiMap::hostFamily (bool standalone)
{
    if (standalone)
        return Host::STANDALONE;
    return juce::PluginHostType().isAbletonLive() ? Host::LIVE : Host::OTHER;
}

// Meant to be polled while learning. Each of the two hints is given at most once per armLearn,
// which resets the flags and takes the counts compared here.
MidiMap::LearnHint MidiMap::nextLearnHint (juce::uint32 nowMs)
{
    if (learnTarget.load() < 0)
        return LearnHint::NONE;

    if (! keyHintGiven && notesRefused.load() != notesRefusedAtArm)
    {
        keyHintGiven = true;
        return LearnHint::KEY;
    }

    // Unsigned difference: the millisecond counter wraps after 49 days.
    if (! waitHintGiven && (juce::uint32) (nowMs - learnStartMs) >= hintDelayMs)
    {
        waitHintGiven = true;
        // midiSeen counts non-empty buffers whatever they hold, so BUSY says that something
        // arrived, not that a control was moved.
        return midiSeen.load() == midiSeenAtArm ? LearnHint::SILENT : LearnHint::BUSY;
    }

    return LearnHint::NONE;
}

juce::String MidiMap::learnHintText (LearnHint hint, const juce::String& productName, int listeningChannel, Host host)
{
    switch (hint)
    {
        case LearnHint::KEY:
            return "MIDI LEARN  |  THAT WAS A KEY  |  MOVE A KNOB OR FADER  |  ESC LETS GO";
        case LearnHint::BUSY:
            return "MIDI LEARN  |  MIDI ARRIVES, NO KNOB YET  |  MOVE A KNOB, FADER OR BUTTON  |  ESC LETS GO";
        // SILENT alone goes on below, where its text depends on the channel setting and the host.
        case LearnHint::SILENT:
            break;
        case LearnHint::NONE:
        default:
            return {};
    }

    // A single listening channel is the likelier cause of silence, so it is named before any
    // advice about the host. A value outside 1..kChannels falls through to that advice.
    if (listeningChannel >= 1 && listeningChannel <= kChannels)
        return "MIDI LEARN  |  NOTHING ON CHANNEL " + juce::String (listeningChannel)
             + "  |  MIDI SETTINGS > LISTENS ON > OMNI HEARS ALL";

    auto shortName = productName.trim();
    if (shortName.startsWithIgnoreCase ("OSKA "))
        shortName = shortName.substring (5).trim();
    shortName = shortName.toUpperCase();

    juce::String advice;
    switch (host)
    {
        case Host::STANDALONE: advice = "TURN YOUR CONTROLLER ON IN AUDIO / MIDI SETTINGS"; break;
        case Host::LIVE:       advice = "LIVE: ARMED MIDI TRACK, MIDI TO > THIS TRACK > " + shortName; break;
        case Host::OTHER:
        default:               advice = "CHECK YOUR CONTROLLER SENDS TO THIS TRACK"; break;
    }

    return "MIDI LEARN  |  NO MIDI REACHES " + shortName + "  |  " + advice;
}
}
