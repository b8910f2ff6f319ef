#pragma once

// A pointer event over the screen as the remote program may ask to hear it.
enum class TermMouseButton { None, Left, Middle, Right, WheelUp, WheelDown };
enum class TermMouseAction { Press, Release, Move };

// DECSET 9, 1000, 1002, 1003: which pointer events a program hears.
enum class TermMouseTracking { Off, X10, Normal, ButtonEvent, AnyEvent };
// DECSET 1005, 1006, 1015: how a report is written; Default is xterm's byte encoding.
enum class TermMouseEncoding { Default, Utf8, Sgr, Urxvt };
