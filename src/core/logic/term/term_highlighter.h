#pragma once

class TermModel;

// Paints the keyword highlight rules over a session's whole buffer; the session runs it once per
// frame while its output changes. The pass paints nothing.
class TermHighlighter
{
public:
    static void apply(TermModel &) {}
};
