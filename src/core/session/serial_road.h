#pragma once

class TermModel;

// A serial host's session: the port named in the host's extra values opened at 8N1, joined to the terminal
// both ways in UTF-8 through the session's output pipeline. A read error or a hung-up line ends the
// session; the port stays with the record until it is closed.
class SerialRoad
{
public:
    static void open(TermModel &model);

private:
    static void wire(TermModel &model);
};
