#pragma once

namespace oska::glimmora::rows
{
// The catalogue rows the reaction engine and the VAIVÉN walk read from the block values. Families of
// rows (one per ear or per step) give their first row; the index is added to it.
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
constexpr int vaivenPad = 134;
constexpr int vaivenPadX = 135;
constexpr int vaivenPadY = 136;
constexpr int morphWay = 181;
constexpr int earRoleB = 184;
constexpr int earRoleC = 192;
constexpr int earAmountA = 200;
constexpr int earAmountB = 208;
constexpr int earAmountC = 216;
constexpr int earChanceA = 224;
constexpr int earChanceB = 232;
constexpr int earChanceC = 240;

constexpr int stepPicture = 248;     // steps 1..16; 17..32 at stepPicture17
constexpr int show = 264;
constexpr int scrub = 265;
constexpr int chaos = 266;
constexpr int stepAction17 = 268;
constexpr int stepChance17 = 284;
constexpr int stepPicture17 = 300;
}
