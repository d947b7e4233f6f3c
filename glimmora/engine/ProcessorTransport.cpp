#include "glimmora/engine/OskaGlimmoraProcessor.h"

#include "glimmora/catalogue/Rows.h"

using namespace oska::glimmora;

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

        switch (sync.start())
        {
            case SyncSettings::sound:
            {
                bool backToBarOne = false;
                isPlaying = soundStart.follow (inputPeak, n, sr, backToBarOne);
                if (backToBarOne)
                    engine.returnToBarOne.exchange (true);
                outside = false;
                reported = false;
                break;
            }

            case SyncSettings::midiClock:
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
        lfos.setBeatPosition (position);
}

void OskaGlimmoraProcessor::feedPadTempo (bool hasPosition) noexcept
{
    if (padEngine != nullptr)
        padEngine->feedTempo (transport.tempo, transport.position, hasPosition);
}
