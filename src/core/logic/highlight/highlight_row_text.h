#pragma once

#include <QString>
#include <QStringView>

#include <vector>

class TerminalEmulator;

// The text of one buffer row with the cell of every UTF-16 unit, read into buffers that are kept from
// row to row: a highlight pass may read every row of the buffer, and building a new text per row
// costs more than matching it.
class HighlightRowText
{
public:
    // Cells holding no character (never written, right halves of wide characters) give nothing.
    void read(const TerminalEmulator &terminal, int row);

    QStringView text() const { return m_text; }
    // The cell of text()[offset].
    int column(qsizetype offset) const { return m_columns[size_t(offset)]; }

private:
    void append(char32_t ch, int column);

    QString m_text;
    std::vector<int> m_columns;
};
