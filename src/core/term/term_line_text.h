#pragma once

#include <QList>
#include <QString>

// The text of one buffer row with the column of every UTF-16 unit, for mapping a match back to cells.
struct TermLineText
{
    QString text;
    QList<int> columns; // columns[i] is the cell of text[i]

    // First offset at or after the cell; text.size() when the cell and all after it give no text.
    int offsetOf(int column) const
    {
        int offset = 0;
        while (offset < columns.size() && columns[offset] < column)
            ++offset;
        return offset;
    }
};
