// The fixed layout of the page, the page switch and the lists of each page's components.

#include "glimmora/editor/OskaGlimmoraEditor.h"

#include "glimmora/catalogue/Rows.h"
#include "oska/lettering/Mark.h"
#include "oska/padpanel/PadPanel.h"

#include <cmath>

namespace rows = oska::glimmora::rows;
using R = juce::Rectangle<int>;

// The row's raw value is a float, so anything above 0.5 counts as on. layoutPages asks this to
// pick the bounds of the VAIVÉN page and showPage asks it to pick which of that page's controls
// are visible; the two must agree, or a control shows with bounds meant for the other arrangement.
bool OskaGlimmoraEditor::padOn() const
{
    return processor.getRawValue (rows::vaivenPad) > 0.5f;
}

// Sets the bounds of header, modules and pages in fixed pixels, then applies visibility through
// showPage. The side panels come last and may not exist, hence the null checks.
void OskaGlimmoraEditor::layoutContent()
{
    layoutHeader();
    layoutModules();
    layoutPages();
    // Shows the current page again because showPage also settles which VAIVÉN controls are
    // visible, and that may have changed with the layout. The false keeps a mere layout from
    // writing the page to the settings.
    showPage (page, false);

    // Open side panels: a dock grows upward by its rows of seven chips, its foot at 876.
    for (auto* dock : { randomDock.get(), resetDock.get() })
        if (dock != nullptr)
        {
            // Rounds up to whole rows: 7 chips give (7 + 6) / 7 = 1, 8 chips give 14 / 7 = 2, none
            // give 0. With two rows the top is 700 and the height 176, so the foot stays at 876.
            const int r = ((int) dock->chips.size() + 6) / 7;
            dock->setBounds (24, 760 - 30 * r, 600, 116 + 30 * r);
        }
    if (historyPanel != nullptr)
        historyPanel->setBounds (896, 64, 320, 400);
    if (padPanel != nullptr)
        padPanel->setBounds (270, 576, 700, 300);
}

// Works from left to right, each key measured from the one before it, so the order of these lines
// matters: a key placed before its neighbour would read that neighbour's old bounds.
void OskaGlimmoraEditor::layoutHeader()
{
    // The wordmark's painted width; the keys follow it and the wave strip gives way.
    const int m = (int) std::ceil ((oska::mark::wordUnits ("OSKA") + oska::mark::wordUnits ("GLIMMORA")) * 15.0f / 48.0f
                                   + 16.5f);
    nameSpot.setBounds (20, 12, m + 8, 32);
    prevPresetKey.setBounds (m + 38, 16, 24, 26);
    presetsKey.setBounds (prevPresetKey.getRight() + 26, 14, 200, 30);
    nextPresetKey.setBounds (presetsKey.getRight() + 2, 16, 24, 26);
    saveKey.setBounds (nextPresetKey.getRight() + 8, 17, 46, 24);
    startKey.setBounds (saveKey.getRight() + 16, 16, 26, 26);
    recKey.setBounds (startKey.getRight() + 2, 16, 26, 26);
    // The 70 added to the left and the 888 in the width cancel out so that the right edge stays at
    // 958, whatever the wordmark measures. The width comes to 450 - m: with m at 150 the strip
    // runs from 658 to 958.
    waveArea = R (recKey.getRight() + 70, 14, 888 - recKey.getRight(), 32);

    int x = 982;
    // Eight keys of 26 px stand edge to edge from 982 to 1190, just short of skinKey at 1191. A
    // ninth key in this list would land on top of it.
    for (auto* key : std::initializer_list<juce::Component*> { &randomKey, &undoKey, &redoKey, &historyKey, &resetKey,
                                                               &padKey, &midiKey, &helpKey })
    {
        key->setBounds (x, 16, 26, 26);
        x += 26;
    }
    skinKey.setBounds (1191, 16, 26, 26);
}

// Places the modules that stay on screen whatever page is open. The areas are set first because
// many of the bounds below are measured from their edges.
void OskaGlimmoraEditor::layoutModules()
{
    pictureArea = R (24, 64, 760, 520);
    cutArea = R (796, 64, 420, 262);
    colorArea = R (796, 334, 420, 128);
    screenArea = R (796, 470, 420, 114);

    const auto& p = pictureArea;
    projectKey.setBounds (688, 70, 84, 22);
    // This row is chained from right to left with gaps of 8 px: projectKey starts at 688,
    // quietoKey covers 602 to 680 and hearKey 424 to 594. Moving projectKey sideways takes the
    // other two with it.
    quietoKey.setBounds (projectKey.getX() - 86, p.getY() + 6, 78, 22);
    hearKey.setBounds (quietoKey.getX() - 178, p.getY() + 6, 170, 22);
    // 736 by 414 is exactly 16:9. The view ends at 512, which leaves 8 px above the pool strip at
    // 520.
    screenView.setBounds (36, p.getY() + 34, 736, 414);
    addKey.setBounds (36, p.getBottom() - 62, 54, 50);
    poolStrip.setBounds (96, p.getBottom() - 64, 460, 54);
    scrubKnob.setBounds (564, p.getBottom() - 62, 32, 32);
    chaosKnob.setBounds (604, p.getBottom() - 62, 32, 32);
    showBox.setBounds (646, p.getBottom() - 54, 126, 24);

    const auto& c = cutArea;
    cutKey.setBounds (810, 104, 66, 24);
    stepBox.setBounds (884, 104, 72, 24);
    lengthKnob.setBounds (976, 98, 36, 36);
    morphKnob.setBounds (1038, 96, 40, 40);
    driftKnob.setBounds (1106, 98, 36, 36);
    mutateKnob.setBounds (1162, 98, 36, 36);
    orderBox.setBounds (810, 158, 92, 24);
    stutterBox.setBounds (910, 158, 72, 24);
    videoLockBox.setBounds (990, 158, 84, 24);
    morphWayBox.setBounds (1082, 158, c.getRight() - 1140, 24);
    speedKnob.setBounds (c.getRight() - 48, 154, 32, 32);
    stepGrid.setBounds (810, 210, c.getWidth() - 28, 64);

    colorKnob.setBounds (816, 368, 50, 50);
    nightBox.setBounds (886, 368, 100, 22);
    colorMoodBox.setBounds (1000, 368, 120, 22);
    paletteBox.setBounds (886, 402, 100, 22);
    paletteTurnBox.setBounds (1000, 402, 120, 22);
    bloomKnob.setBounds (colorArea.getRight() - 64, 368, 44, 44);

    int i = 0;
    for (auto* k : { &brightKnob, &contrastKnob, &grainKnob, &zoomKnob })
        k->setBounds (816 + 60 * i++, 502, 32, 32);
    screenLockKey.setBounds (1058, 506, 54, 24);
    reactKnob.setBounds (1130, 502, 32, 32);
    meterArea = R (screenArea.getX() + 20, 554, 160, 12);
    tempoKnob.setBounds (screenArea.getRight() - 46, 502, 32, 32);
    // TEMPO is the app's own clock, so the knob is dead inside a host, where the song sets the
    // tempo.
    tempoKnob.setEnabled (processor.isStandalone());

    // REACT's tab stands between EARS and SHAPES although it is page 6.
    const int tabX[kPages] = { 24, 142, 378, 496, 614, 732, 260 };
    // tabX is indexed by page number, not by place on screen, so tabs[6] lands at 260. If kPages
    // grows, tabX needs a new entry too: a missing one is filled with 0 and that tab would sit at
    // the left edge.
    for (int t = 0; t < kPages; ++t)
        tabs[(size_t) t].setBounds (tabX[t], 596, 112, 28);
}

// The pages share one area, so their bounds overlap on purpose and showPage decides what is seen.
// Bounds are set for hidden pages too, which is why switching pages needs no new layout; the
// exception is VAIVÉN, whose bounds depend on padOn().
void OskaGlimmoraEditor::layoutPages()
{
    pageArea = R (24, 632, 1192, 244);
    // Four cards of 292 px with 8 px between them fill the page: 24, 324, 624 and 924, the last
    // one ending at 1216.
    distortArea = R (24, 632, 292, 244);
    beamArea = R (324, 632, 292, 244);
    afterglowArea = R (624, 632, 292, 244);
    paperArea = R (924, 632, 292, 244);

    // LOOK.
    distortKey.setBounds (38, 668, 84, 24);
    int i = 0;
    for (auto* k : { &stretchKnob, &slitKnob, &meltKnob, &tearKnob })
        k->setBounds (40 + 68 * i++, 738, 56, 56);
    beamKey.setBounds (beamArea.getX() + 14, beamArea.getY() + 36, 84, 24);
    i = 0;
    // Four 56 px knobs at a pitch of 68 take 3 * 68 + 56 = 260 px, so starting 130 left of the
    // card's middle centres the row.
    for (auto* k : { &scanKnob, &edgesKnob, &waveKnob, &gridKnob })
        k->setBounds (beamArea.getX() + beamArea.getWidth() / 2 - 130 + 68 * i++, beamArea.getY() + 106, 56, 56);
    afterglowKey.setBounds (afterglowArea.getX() + 14, afterglowArea.getY() + 36, 84, 24);
    const int ac = afterglowArea.getX() + afterglowArea.getWidth() / 2;
    // Three knobs at a pitch of 86 reach from 114 left of the middle to 114 right of it. PAPER's
    // two knobs below keep the same pitch around their own middle.
    glowKnob.setBounds (ac - 114, afterglowArea.getY() + 106, 56, 56);
    burnKnob.setBounds (ac - 28, afterglowArea.getY() + 106, 56, 56);
    flashKnob.setBounds (ac + 58, afterglowArea.getY() + 106, 56, 56);
    paperKey.setBounds (paperArea.getX() + 14, paperArea.getY() + 36, 84, 24);
    patternBox.setBounds (paperArea.getX() + 106, paperArea.getY() + 36, paperArea.getWidth() - 120, 24);
    const int pc = paperArea.getX() + paperArea.getWidth() / 2;
    paperKnob.setBounds (pc - 71, paperArea.getY() + 106, 56, 56);
    flutterKnob.setBounds (pc + 15, paperArea.getY() + 106, 56, 56);

    // EARS.
    earsArea = R (pageArea.getX(), 632, 884, 244);
    listenArea = R (pageArea.getX() + 892, 632, pageArea.getWidth() - 892, 244);
    // One ear's column: (884 - 28) / 8 = 107 px. listenGrid.earColumn in buildEars repeats this
    // formula, so a change here has to be made there as well.
    const int u = (earsArea.getWidth() - 28) / 8;
    // The gap between an ear's three small knobs: the 97 px of the boxes above, less 3 * 26,
    // shared by two gaps. 19 / 2 is cut to 9, so the last knob ends 1 px short of the boxes.
    const int t = (u - 88) / 2;
    for (int e = 0; e < 8; ++e)
    {
        const auto j = (size_t) e;
        const int c = earsArea.getX() + u * e;
        earSource[j].setBounds (c + 14, earsArea.getY() + 52, u - 10, 20);
        earBand[j].setBounds (c + 14, earsArea.getY() + 76, u - 10, 20);
        earRole[j].setBounds (c + 14, earsArea.getY() + 100, u - 10, 20);
        earChannel[j].setBounds (c + 14, earsArea.getY() + 128, 26, 26);
        earNote[j].setBounds (c + t + 40, earsArea.getY() + 128, 26, 26);
        earSens[j].setBounds (c + 2 * t + 66, earsArea.getY() + 128, 26, 26);
    }
    // 8 * 107 - 10 = 846 px, so the grid runs from 38 to 884, from the left edge of the first
    // ear's boxes to the right edge of the last one's.
    listenGrid.setBounds (earsArea.getX() + 14, earsArea.getBottom() - 30, 8 * u - 10, 16);
    listenKey.setBounds (listenArea.getX() + 14, listenArea.getY() + 36, 96, 24);
    listenBarsKnob.setBounds (listenArea.getX() + 54, listenArea.getY() + 86, 40, 40);
    notesPickKnob.setBounds (listenArea.getX() + 174, listenArea.getY() + 86, 40, 40);

    // SHAPES.
    const int x0 = pageArea.getX();
    generatorArea = R (x0, 632, 600, 244);
    const int gr = generatorArea.getRight();
    yoursKey.setBounds (x0 + 14, 666, 72, 24);
    generatorKey.setBounds (x0 + 92, 666, 100, 24);
    bothKey.setBounds (x0 + 198, 666, 64, 24);
    // The width takes off the box's own offset of 274 plus a margin of 14, so it ends 14 px inside
    // the area. wordsKey, growBox and dimensionBox are worked out the same way and line up at 610.
    generatorBox.setBounds (x0 + 274, 666, gr - x0 - 288, 24);
    cycleKey.setBounds (x0 + 14, 698, 72, 24);
    genPoolKey.setBounds (x0 + 92, 698, 72, 24);
    moodBox.setBounds (x0 + 172, 698, 120, 24);
    wordsKey.setBounds (x0 + 300, 698, gr - x0 - 314, 24);
    // The counter is shared with the LOOK rows above and stands at 4 here; without the reset these
    // knobs would start four places too far right.
    i = 0;
    for (auto* k : { &densityKnob, &motionKnob, &detailKnob, &memoryKnob })
        k->setBounds (x0 + 34 + 84 * i++, 740, 40, 40);
    growBox.setBounds (x0 + 394, 760, gr - x0 - 408, 24);
    dimensionBox.setBounds (x0 + 394, 812, gr - x0 - 408, 24);

    // VAIVÉN.
    vaivenArea = R (x0, 632, 600, 244);
    // Read once and kept, so that padLaidOut tells which arrangement the bounds were made for.
    // Flipping the row and calling showPage alone changes what is visible but moves nothing; this
    // method has to run again.
    padLaidOut = padOn();
    vaivenKey.setBounds (x0 + 14, 668, 84, 24);
    routeBox.setBounds (x0 + 106, 668, 110, 24);
    vaivenPadKey.setBounds (x0 + 224, 668, 52, 24);
    keepKey.setBounds (vaivenArea.getRight() - 74, 668, 60, 24);
    if (padLaidOut)
    {
        // The two sliders frame a square of 112 by 112 at the left end of the strip: Y stands
        // beside it, X lies under it. ferryKnob gets no bounds in this branch because showPage
        // hides it in pad mode.
        padYControl.setBounds (x0 + 14, 698, 16, 112);
        vaivenStrip.setBounds (x0 + 34, 698, 552, 112);
        padXControl.setBounds (x0 + 34, 812, 112, 16);
        crossingBox.setBounds (x0 + 194, 816, 80, 22);
        tideKey.setBounds (x0 + 280, 816, 64, 22);
        tideRateBox.setBounds (x0 + 350, 816, 84, 22);
        tideShapeBox.setBounds (x0 + 440, 816, 110, 22);
        // Raises the pad's controls above their siblings. The false leaves the keyboard focus
        // where it is.
        for (auto* c : std::initializer_list<juce::Component*> { &padXControl, &padYControl, &crossingBox, &tideKey,
                                                                 &tideRateBox, &tideShapeBox })
            c->toFront (false);
    }
    else
    {
        vaivenStrip.setBounds (x0 + 14, 702, 572, 56);
        ferryKnob.setBounds (x0 + 18, 772, 44, 44);
        crossingBox.setBounds (x0 + 78, 780, 96, 24);
        tideKey.setBounds (x0 + 190, 780, 64, 24);
        tideRateBox.setBounds (x0 + 262, 780, 110, 24);
        tideShapeBox.setBounds (x0 + 380, 780, 110, 24);
    }

    // LFO.
    lfoArea = R (x0, 632, 804, 244);
    // The columns are 262 px apart and an LFO's controls reach 266 px from the column's start; the
    // next one begins 14 px into its own column, which leaves a gap of 10.
    for (int k = 0; k < 3; ++k)
    {
        const auto j = (size_t) k;
        const int a = lfoArea.getX() + 262 * k;
        lfoKeys[j].setBounds (a + 14, lfoArea.getY() + 36, 52, 24);
        lfoWave[j].setBounds (a + 70, lfoArea.getY() + 36, 84, 24);
        lfoRate[j].setBounds (a + 158, lfoArea.getY() + 36, 66, 24);
        lfoTarget[j].setBounds (a + 14, lfoArea.getY() + 68, 140, 24);
        lfoScopes[j].setBounds (a + 158, lfoArea.getY() + 68, 66, 24);
        lfoDepth[j].setBounds (a + 228, lfoArea.getY() + 40, 38, 38);
    }

    // REACT.
    efxArea = pageArea;
    reactArea = pageArea;
    for (int e = 0; e < 8; ++e)
    {
        const auto j = (size_t) e;
        // The first row leaves 40 px for the heading and the eighth ends at 632 + 40 + 168 + 20 =
        // 860, inside the page's foot at 876.
        const int y = reactArea.getY() + 40 + 24 * e;
        const int rx = reactArea.getX();
        // DO, AMOUNT and CHANCE repeat three times at a pitch of 356 px, for A, B and C.
        earDoA[j].setBounds (rx + 118, y, 150, 20);
        earAmountA[j].setBounds (rx + 276, y, 90, 20);
        earChanceA[j].setBounds (rx + 374, y, 90, 20);
        earDoB[j].setBounds (rx + 474, y, 150, 20);
        earAmountB[j].setBounds (rx + 632, y, 90, 20);
        earChanceB[j].setBounds (rx + 730, y, 90, 20);
        earDoC[j].setBounds (rx + 830, y, 150, 20);
        earAmountC[j].setBounds (rx + 988, y, 90, 20);
        earChanceC[j].setBounds (rx + 1086, y, 90, 20);
    }

    // EFX.
    efxKey.setBounds (efxArea.getX() + 14, efxArea.getY() + 40, 60, 24);
    // (1192 - 104) / 4 = 272 px for a slot. fxType and fxFollow both end 348 px from the slot's
    // start, so their right edges line up.
    const int v = (efxArea.getWidth() - 104) / 4;
    for (int k = 0; k < 4; ++k)
    {
        const auto j = (size_t) k;
        const int b = efxArea.getX() + v * k;
        fxType[j].setBounds (b + 90, efxArea.getY() + 40, v - 14, 24);
        fxAmount[j].setBounds (b + 100, efxArea.getY() + 82, 46, 46);
        fxShape[j].setBounds (b + 172, efxArea.getY() + 86, 38, 38);
        fxFollow[j].setBounds (b + 230, efxArea.getY() + 94, v - 154, 24);
    }
}

// Makes p the current page, lights its tab and shows its components while hiding the rest. An
// index out of range is clamped, so -1 opens page 0. The page is written to the settings only when
// save is true and settings exist.
void OskaGlimmoraEditor::showPage (int p, bool save)
{
    page = juce::jlimit (0, kPages - 1, p);
    for (int k = 0; k < kPages; ++k)
    {
        // dontSendNotification lights the tab without telling its listeners, so setting the state
        // here does not count as a press.
        tabs[(size_t) k].setToggleState (page == k, juce::dontSendNotification);
        // Hidden pages are walked as well as the open one. A component must be listed on one page
        // alone: on two, the later page in this loop would decide whether it shows.
        for (auto* c : pageComponents (k))
            c->setVisible (page == k);
    }

    // Has to follow the loop, which has just made both arrangements visible. ROUTE and FERRY
    // belong to the line, the two pad sliders to the square.
    if (page == vaiven)
    {
        const bool pad = padOn();
        routeBox.setVisible (! pad);
        ferryKnob.setVisible (! pad);
        padXControl.setVisible (pad);
        padYControl.setVisible (pad);
    }

    if (save && settings != nullptr)
        settings->setPage (page);
    content.repaint();
}

// Builds a fresh list of pointers to the editor's own members, so the caller owns nothing. A new
// page control must be added here, or showPage will never hide it and it will lie over the other
// pages. An unknown page gives an empty list.
std::vector<juce::Component*> OskaGlimmoraEditor::pageComponents (int p)
{
    std::vector<juce::Component*> list;
    switch (p)
    {
        case look:
            list = { &distortKey, &stretchKnob, &slitKnob, &meltKnob, &tearKnob, &beamKey, &scanKnob, &edgesKnob,
                     &waveKnob, &gridKnob, &afterglowKey, &glowKnob, &burnKnob, &flashKnob, &paperKey, &paperKnob,
                     &flutterKnob, &patternBox };
            break;
        case ears:
            for (size_t e = 0; e < 8; ++e)
                for (auto* c : std::initializer_list<juce::Component*> { &earSource[e], &earBand[e], &earRole[e],
                                                                         &earChannel[e], &earNote[e], &earSens[e] })
                    list.push_back (c);
            list.insert (list.end(), { &listenGrid, &listenKey, &listenBarsKnob, &notesPickKnob });
            break;
        case shapes:
            list = { &yoursKey, &generatorKey, &bothKey, &generatorBox, &cycleKey, &genPoolKey, &moodBox, &wordsKey,
                     &densityKnob, &motionKnob, &detailKnob, &memoryKnob, &growBox, &dimensionBox };
            break;
        // Lists the controls of the line and of the pad together; showPage then hides the set that
        // is not in use.
        case vaiven:
            list = { &vaivenKey, &routeBox, &vaivenPadKey, &keepKey, &vaivenStrip, &ferryKnob, &crossingBox, &tideKey,
                     &tideRateBox, &tideShapeBox, &padXControl, &padYControl };
            break;
        case lfo:
            for (size_t k = 0; k < 3; ++k)
                list.insert (list.end(), { &lfoKeys[k], &lfoWave[k], &lfoRate[k], &lfoTarget[k], &lfoScopes[k], &lfoDepth[k] });
            break;
        case efx:
            list.push_back (&efxKey);
            for (size_t k = 0; k < 4; ++k)
                list.insert (list.end(), { &fxType[k], &fxAmount[k], &fxShape[k], &fxFollow[k] });
            break;
        case react:
            for (size_t e = 0; e < 8; ++e)
                list.insert (list.end(), { &earDoA[e], &earAmountA[e], &earChanceA[e], &earDoB[e], &earAmountB[e],
                                           &earChanceB[e], &earDoC[e], &earAmountC[e], &earChanceC[e] });
            break;
        default:
            break;
    }
    return list;
}
