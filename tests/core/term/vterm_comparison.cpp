/*
 * Compares two terminal snapshots and describes the first difference in words, or returns nothing
 * when they agree. vtermFirstDifference goes from size to cells, cursor, screen mode and replies,
 * and ends with scrollback, stopping at the first mismatch. Cells are judged by same, which is the
 * place where strictness counts, and written out by the describe functions.
 */
#include "vterm_comparison.h"

#include <QStringList>

namespace {

QString describe(const VtermSnapshot::Color &color)
{
    switch (color.kind) {
    case VtermSnapshot::Color::Kind::Default:
        return QStringLiteral("default");
    case VtermSnapshot::Color::Kind::Indexed:
        return QStringLiteral("index %1").arg(color.value);
    case VtermSnapshot::Color::Kind::Rgb:
        // Six hex digits with leading zeros, so 0x00ff10 reads #00ff10.
        return QStringLiteral("#%1").arg(color.value, 6, 16, QLatin1Char('0'));
    }
    return {};
}

QString describe(const VtermSnapshot::Cell &cell)
{
    if (cell.continuation)
        return QStringLiteral("(right half of a wide character)");
    if (cell.staleHalf)
        return QStringLiteral("(stale half of a wide character, where any blank is taken)");
    QStringList parts;
    QStringList codes;
    // At least four digits each, joined by plus signs below: an e with an acute mark reads
    // U+0065+U+0301, which shows marks that are hard to see in the row text.
    for (char32_t c : cell.text)
        codes << QStringLiteral("U+%1").arg(uint32_t(c), 4, 16, QLatin1Char('0')).toUpper();
    parts << (cell.text.empty() ? QStringLiteral("blank") : codes.join(QLatin1Char('+')));
    parts << QStringLiteral("width %1").arg(cell.width);
    parts << QStringLiteral("fg %1").arg(describe(cell.fg));
    parts << QStringLiteral("bg %1").arg(describe(cell.bg));
    // Names appear just for the flags that are set, which keeps the message short.
    const std::pair<bool, const char *> flags[] = {
        {cell.bold, "bold"}, {cell.italic, "italic"}, {cell.blink, "blink"},
        {cell.reverse, "reverse"}, {cell.strike, "strike"},
    };
    for (const auto &[on, name] : flags) {
        if (on)
            parts << QLatin1String(name);
    }
    if (cell.underline != 0)
        parts << QStringLiteral("underline %1").arg(cell.underline);
    return parts.join(QStringLiteral(", "));
}

// A printed space is text and so not blank, though it looks the same on screen.
bool isBlank(const VtermSnapshot::Cell &cell)
{
    return cell.text.empty() && !cell.continuation;
}

// An erased or shifted-in cell takes only the pen's background in xterm and here, the whole pen in
// libvterm. A stale half is only ever marked in a lenient snapshot.
bool same(const VtermSnapshot::Cell &ours, const VtermSnapshot::Cell &reference, VtermStrictness strictness)
{
    // Colours are not looked at here: whatever background our blank has is accepted. Text or a
    // right half in its place is still a difference.
    if (reference.staleHalf)
        return isBlank(ours);
    // With a red pen on a blue background, libvterm's erased cell keeps both colours and ours just
    // the blue; they pass as equal. A different background still fails, and strict mode compares
    // every field.
    if (strictness == VtermStrictness::Lenient && isBlank(ours) && isBlank(reference))
        return ours.bg == reference.bg;
    return ours == reference;
}

std::optional<QString> firstCellDifference(const VtermSnapshot &ours, const VtermSnapshot &reference,
                                           VtermStrictness strictness)
{
    // Uses our size for both snapshots, so the caller must have found the sizes equal.
    for (int row = 0; row < ours.rows; ++row) {
        for (int col = 0; col < ours.cols; ++col) {
            const VtermSnapshot::Cell &a = ours.cell(row, col);
            const VtermSnapshot::Cell &b = reference.cell(row, col);
            if (same(a, b, strictness))
                continue;
            // The four strings go in through a single arg call, which fills them in one pass.
            // Given one by one, a "%5" in a row's text would be taken for a place marker.
            return QStringLiteral("cell at row %1, column %2\n  ours:     %3\n  libvterm: %4\n"
                                  "  row ours:     \"%5\"\n  row libvterm: \"%6\"")
                .arg(row).arg(col).arg(describe(a), describe(b), ours.rowText(row), reference.rowText(row));
        }
    }
    return std::nullopt;
}

// Works on its own copy. Rows are compared without their trailing spaces, so the two engines may
// pad a row to different lengths.
QString withoutTrailingBlanks(QString line)
{
    qsizetype end = line.size();
    while (end > 0 && line[end - 1] == QLatin1Char(' '))
        --end;
    line.truncate(end);
    return line;
}

// An engine with a full scrollback has dropped its oldest rows, so only the newest rows of both count.
std::optional<QString> firstScrollbackDifference(const VtermSnapshot &oursShot,
                                                 const VtermSnapshot &referenceShot)
{
    const QStringList &ours = oursShot.scrollback;
    const QStringList &reference = referenceShot.scrollback;
    const auto full = [](const VtermSnapshot &shot) {
        return shot.scrollback.size() == shot.scrollbackLimit;
    };
    // Counts may differ when either side is full, because that side may have dropped rows the
    // other still has. When neither is full, a different count is a difference in itself.
    if (ours.size() != reference.size() && !full(oursShot) && !full(referenceShot))
        return QStringLiteral("scrollback rows: ours %1, libvterm %2").arg(ours.size()).arg(reference.size());
    const qsizetype common = std::min(ours.size(), reference.size());
    // Counts from the end, as the newest rows are the ones both have. With 1000 rows against 1003,
    // the first pair is index 999 and index 1002, and the oldest three of the longer list are
    // never looked at.
    for (qsizetype i = 1; i <= common; ++i) {
        const QString a = withoutTrailingBlanks(ours[ours.size() - i]);
        const QString b = withoutTrailingBlanks(reference[reference.size() - i]);
        if (a != b)
            return QStringLiteral("scrollback row %1 from the newest\n  ours:     \"%2\"\n  libvterm: \"%3\"")
                .arg(i).arg(a, b);
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> vtermFirstDifference(const VtermSnapshot &ours, const VtermSnapshot &reference,
                                            VtermStrictness strictness)
{
    // Must come before the cells, which are addressed by row and column in both snapshots.
    if (ours.rows != reference.rows || ours.cols != reference.cols)
        return QStringLiteral("size: ours %1x%2, libvterm %3x%4")
            .arg(ours.cols).arg(ours.rows).arg(reference.cols).arg(reference.rows);
    // Cells come before the cursor because a wrong cell shows more directly what went wrong than
    // the cursor position that may follow from it.
    if (auto cell = firstCellDifference(ours, reference, strictness))
        return cell;
    if (ours.cursorRow != reference.cursorRow || ours.cursorCol != reference.cursorCol)
        return QStringLiteral("cursor: ours row %1 column %2, libvterm row %3 column %4")
            .arg(ours.cursorRow).arg(ours.cursorCol).arg(reference.cursorRow).arg(reference.cursorCol);
    if (ours.cursorVisible != reference.cursorVisible)
        return QStringLiteral("cursor visible: ours %1, libvterm %2")
            .arg(ours.cursorVisible)
            .arg(reference.cursorVisible);
    if (ours.altScreen != reference.altScreen)
        return QStringLiteral("alternate screen: ours %1, libvterm %2")
            .arg(ours.altScreen)
            .arg(reference.altScreen);
    // Replies are made printable, since they usually hold escape bytes that would garble the
    // message.
    if (ours.replies != reference.replies)
        return QStringLiteral("replies: ours \"%1\", libvterm \"%2\"")
            .arg(vtermPrintable(ours.replies), vtermPrintable(reference.replies));
    // The alternate screen hides our scrollback, so it is compared on the main screen only.
    if (ours.altScreen)
        return std::nullopt;
    // Reached when all else agrees, so a scrollback message means that the visible screens match.
    return firstScrollbackDifference(ours, reference);
}

QString vtermPrintable(QByteArrayView bytes)
{
    QString out;
    for (QChar c : QString::fromUtf8(bytes)) {
        // Escape gets its short form and other control characters two hex digits: a carriage
        // return becomes \x0d. Text beyond ASCII passes through as it is.
        if (c == QChar(0x1b))
            out += QStringLiteral("\\e");
        else if (c < QChar(0x20) || c == QChar(0x7f))
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}
