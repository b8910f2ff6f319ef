#pragma once

#include <cstdint>

// The lines whose text changed since a listener last took its changes in, by line number
// (droppedLines() + buffer row): every line from firstLine on, or the whole buffer. Colours set
// from outside (setCellColors) and a new theme change no text.
struct TermChangedLines
{
    static constexpr uint64_t kNone = UINT64_MAX;

    bool everything = false;
    uint64_t firstLine = kNone;

    bool isEmpty() const { return !everything && firstLine == kNone; }
    void add(uint64_t line) { firstLine = line < firstLine ? line : firstLine; }
};
