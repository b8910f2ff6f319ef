#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

// Reads an event stream fed in pieces of any size: UTF-8 that may split anywhere, lines ended by
// LF, CRLF or CR (also a CR at the end of one piece and its LF at the start of the next). Each
// empty line completes the pending event, an empty one included; its data lines are joined with
// line feeds, the trailing one removed. Comments and the fields "event", "id", "retry" and any
// unknown field are ignored. An event that no empty line closes is never completed.
class EventStreamReader
{
public:
    // The events completed by this piece, in order.
    QStringList feed(QByteArrayView bytes);

private:
    void takeLine(QStringView line, QStringList &completed);

    QStringDecoder m_decoder{QStringDecoder::Utf8};
    QString m_line;
    QString m_data;
    // The last piece ended in CR: an LF that starts the next one belongs to that break.
    bool m_afterCr = false;
};
