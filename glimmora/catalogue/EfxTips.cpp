/*
 * Looks up the help text for an EFX type number in a fixed table. The lookup keeps no state
 * between calls, clamps numbers outside the table instead of refusing them, and hands back a new
 * juce::String that the caller owns.
 */
#include "glimmora/catalogue/EfxTips.h"

namespace oska::glimmora
{
juce::String getEfxTip (int type)
{
    // The position in this table is the type number, so 0 is "OFF" and 21 is the "ESTELA" text.
    // Inserting a tip in the middle would shift each later tip onto the wrong type; the pairs in
    // kEfxPairs count types by the same numbers.
    static constexpr const char* kEfxTips[22] = {
        "OFF",
        "DATAMOSH: the old pixels keep moving into the new picture, block by block; SHAPE = block size",
        "SORT: bright pixels run in streaks, as if sorted; SHAPE = down or sideways",
        "BLOCKS: the picture breaks into video blocks, some flat, some from elsewhere; SHAPE = block size",
        "RGB SPLIT: red and blue pulled apart; SHAPE = the direction",
        "TRACKING: a bad tape, rows slipping and a band rolling through; SHAPE = how fast it rolls",
        "CRUSH: fewer colours, dithered, bigger pixels; SHAPE = pixel size",
        "FOLD: the picture creased like paper, one fold, two at more AMOUNT; SHAPE = the angle",
        "REPEAT: the picture in tiles, rows slipping; SHAPE = how many",
        "POLAR: the picture wrapped into a circle; SHAPE = how fast it turns",
        "WARP: a mesh the sound pushes; SHAPE = how fine",
        "SWIRL: the middle twisted; SHAPE = how wide",
        "OSKA: a bulge or a pinch; SHAPE = below half pinches, above half bulges",
        "RIPPLE: rings from the middle; SHAPE = how close",
        "TIME: strips of the picture stop in time, each step new ones; SHAPE = how many",
        "FLOW: the picture melts into the shape of the last clip; SHAPE = how far",
        "STRIPS: this clip and the last one in strips; SHAPE = how many",
        "FEEDBACK: the picture falls into itself, zooming; SHAPE = the turn",
        "FAULT: CORVANE's machine, soft: a band torn sideways, a red / cyan split, now and then a negative, on the hits",
        "LLUVIA: rain on the glass in front of the picture: drops sliding down and leaving trails, each one a small oska turning the picture over, the glass misted between them; the ear it follows makes it pour; SHAPE = small drops .. big ones",
        "NIEBLA: night haze: the lights bloom into halos, fog drifts low across the picture, grain like film shot in the dark; SHAPE = cold halos .. amber ones",
        "ESTELA: the tracer. Whatever moves leaves a trail of itself behind, copy after copy, each fainter, on the beat. AMOUNT = how long the trail lasts; SHAPE = how far apart the copies are (a smear .. separate copies); FOLLOW an ear: a copy drops on each of its hits instead, a strobe trail",
    };
    // The limit 21 is the last index of the 22 entries: type -3 gives "OFF" and type 40 gives the
    // "ESTELA" text. A longer table needs this limit raised together with the array size, or the
    // added tips can't be reached.
    return juce::String::fromUTF8 (kEfxTips[juce::jlimit (0, 21, type)]);
}
}
