/*
 * Turns cells into text: blanks become spaces, and right halves add nothing, so wide characters
 * appear once.
 */
#include "vterm_snapshot.h"

QString VtermSnapshot::textOf(const Cell *cells, int count)
{
    QString text;
    for (int col = 0; col < count; ++col) {
        if (cells[col].continuation)
            continue;
        text += cells[col].text.empty() ? QStringLiteral(" ") : QString::fromStdU32String(cells[col].text);
    }
    return text;
}
