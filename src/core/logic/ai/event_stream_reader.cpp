/*
 * Decodes each piece, cuts it into lines and passes every finished line to takeLine(), which
 * collects data until an empty line completes the event. The decoder, the unfinished line, the
 * pending data and the CR flag carry over between calls, so pieces must arrive in stream order.
 */
#include "core/logic/ai/event_stream_reader.h"

namespace {
constexpr QStringView kDataField = u"data";
}

QStringList EventStreamReader::feed(QByteArrayView bytes)
{
    const QString text = m_decoder.decode(bytes);
    QStringList completed;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Without this skip, "a\r" followed by a piece "\n" would yield an extra empty line and
        // complete an event too early.
        if (c == u'\n' && m_afterCr && i == start && m_line.isEmpty()) {
            m_afterCr = false;
            start = i + 1;
            continue;
        }
        m_afterCr = false;
        if (c != u'\n' && c != u'\r')
            continue;
        m_line.append(QStringView(text).sliced(start, i - start));
        takeLine(m_line, completed);
        m_line.clear();
        if (c == u'\r') {
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            else
                m_afterCr = i + 1 == text.size();
        }
        start = i + 1;
    }
    m_line.append(QStringView(text).sliced(start));
    return completed;
}

void EventStreamReader::takeLine(QStringView line, QStringList &completed)
{
    if (line.isEmpty()) {
        if (m_data.endsWith(u'\n'))
            m_data.chop(1);
        completed.append(m_data);
        m_data.clear();
        return;
    }
    // A comment starts with the colon, so its field name is empty and is skipped. A bare "data"
    // has no colon; qMin then slices at 4, adding an empty data line.
    const qsizetype colon = line.indexOf(u':');
    const QStringView field = colon < 0 ? line : line.first(colon);
    if (field != kDataField)
        return;
    // Everything after "data:", a leading blank included.
    m_data.append(line.sliced(qMin(line.size(), kDataField.size() + 1)));
    m_data.append(u'\n');
}
