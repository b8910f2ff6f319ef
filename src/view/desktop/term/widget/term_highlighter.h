#pragma once

class TermModel;

// Paints the keyword highlight rules over a session's buffer. Empty until the keyword
// highlighting issue fills it.
class TermHighlighter
{
public:
    static void apply(TermModel &) {}
};
