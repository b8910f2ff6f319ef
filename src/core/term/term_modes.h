#pragma once

#include "core/term/term_mouse.h"

// The modes the remote program switches with SM/RM and DECSET/DECRST.
struct TermModes
{
    bool autowrap = true;           // DECAWM
    bool originMode = false;        // DECOM: rows count from the top margin
    bool insertMode = false;        // IRM
    bool newlineMode = false;       // LNM: line feed also returns, Enter sends CR LF
    bool cursorVisible = true;      // DECTCEM
    bool applicationCursor = false; // DECCKM
    bool applicationKeypad = false; // DECKPAM
    bool bracketedPaste = false;    // 2004
    bool reverseVideo = false;      // DECSCNM
    bool focusEvents = false;       // 1004
    bool alternateScroll = true;    // 1007: the wheel on the alternate screen sends cursor keys
    TermMouseTracking mouseTracking = TermMouseTracking::Off;
    TermMouseEncoding mouseEncoding = TermMouseEncoding::Default;
};
