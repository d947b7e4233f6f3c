#include "glimmora/engine/OskaGlimmoraProcessor.h"

#include "glimmora/catalogue/Rows.h"

using namespace oska::glimmora;

namespace
{
constexpr float kSoundThreshold = 0.003f;   // compared with the float peak as it stands
constexpr double kSoundSilenceSeconds = 4.0;
}

// Settles the block's tempo, position, beats per bar and playing state: inside a host
// from its play head; in the standalone application by SYNC start (by hand, the MIDI
// clock or the sound itself), with beats per bar still taken from the play head.
void OskaGlimmoraProcessor::decideTransport (int n, double sr) noexcept
{
    double tempo = 120.0;
    double position = 0.0;
    int beatsPerBar = 4;
    bool isPlaying = false;
    bool outside = true;
    bool reported = false;

    if (auto* head = getPlayHead())
    {
        if (const auto info = head->getPosition())
        {
            if (const auto bpm = info->getBpm())
                tempo = *bpm;
            if (const auto ppq = info->getPpqPosition())
            {
                position = *ppq;
                reported = true;
            }
            if (const auto signature = info->getTimeSignature())
                beatsPerBar = std::max (1, signature->numerator);
            isPlaying = info->getIsPlaying();
        }
    }

    if (isStandalone())
    {
        tempo = blockValues[rows::tempo];

        switch (syncStart.load (std::memory_order_relaxed))
        {
            case 2:
            {
                if (inputPeak > kSoundThreshold)
                {
                    if (! soundRunning && silenceSeconds > kSoundSilenceSeconds)
                        engine.returnToBarOne.exchange (true);
                    soundRunning = true;
                    silenceSeconds = 0.0;
                }
                else
                {
                    silenceSeconds += (double) std::max (0, n) / sr;
                    if (silenceSeconds > kSoundSilenceSeconds)
                        soundRunning = false;
                }
                isPlaying = soundRunning;
                outside = false;
                reported = false;
                break;
            }

            case 1:
                if (midiClock.present())
                    tempo = midiClock.tempo();
                position = midiClock.position (sampleCounter, sr);
                isPlaying = midiClock.running();
                outside = true;
                reported = true;
                break;

            default:
                isPlaying = ! engine.paused.load();
                outside = false;
                reported = false;
                break;
        }
    }

    playing.store (isPlaying, std::memory_order_relaxed);

    transport.tempo = tempo > 1.0 ? tempo : 120.0;
    transport.position = position;
    transport.beatsPerBar = beatsPerBar;
    transport.playing = isPlaying;
    transport.outsidePosition = outside;

    feedPadTempo (reported && outside && isPlaying);

    // The LFOs follow an outside position while it plays.
    if (outside && isPlaying)
        lfoBeatPosition = position;
}

void OskaGlimmoraProcessor::feedPadTempo (bool hasPosition) noexcept
{
    if (padEngine != nullptr)
        padEngine->feedTempo (transport.tempo, transport.position, hasPosition);
}
