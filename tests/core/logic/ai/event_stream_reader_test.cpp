/*
 * Checks that EventStreamReader turns the bytes of an event stream into the same events however
 * the network cuts them. feed() takes the next piece and returns the events completed by it, and
 * the reader keeps unfinished lines and events for the following call.
 */
#include "core/logic/ai/event_stream_reader.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char *name;
    QByteArray stream;
    QStringList events;
};

// One reader takes all the pieces, so whatever is left over from one must carry into the next.
QStringList readInPieces(QList<QByteArrayView> pieces)
{
    EventStreamReader reader;
    QStringList events;
    for (QByteArrayView piece : pieces)
        events += reader.feed(piece);
    return events;
}

// Every stream is read whole, split in two at every byte offset, and one byte at a time: line
// breaks and UTF-8 sequences cut anywhere read the same.
TEST(EventStreamReaderTest, ReadsTheSameEventsHoweverTheStreamIsSplit)
{
    // Each data line adds its value and a line feed, and the closing empty line removes the last
    // one: "data:a", "data:b" gives "a\nb", and a bare "data" before "data:z" gives "\nz". Text
    // after the last empty line yields no event.
    const Case cases[] = {
        {"blank after the colon belongs to the value", "data: a\n\ndata: b\n\n", {" a", " b"}},
        {"two data lines join with one line feed, the trailing one removed", "data:a\ndata:b\n\n", {"a\nb"}},
        {"markdown over lines keeps its breaks", "data:# 标题\ndata:\ndata:- 一\ndata:- 二\n\n",
         {"# 标题\n\n- 一\n- 二"}},
        {"CRLF line ends", "data:x\r\n\r\ndata:y\r\n\r\n", {"x", "y"}},
        {"CR line ends", "data:x\r\rdata:y\r\r", {"x", "y"}},
        {"mixed line ends", "data:x\r\n\rdata:y\n\r\n", {"x", "y"}},
        {"a line that is only data has an empty value", "data\ndata:z\n\n", {"\nz"}},
        {"comments and ignored fields change nothing", ": ping\nevent: message\nid: 7\nretry: 100\ndata:k\n\n", {"k"}},
        {"unknown fields are ignored", "{\"success\":false}\nfoo: bar\ndata:k\n\n", {"k"}},
        {"two empty lines hand on an empty event", "data:q\n\n\n", {"q", ""}},
        {"an event never closed is dropped", "data:done\n\ndata:lost", {"done"}},
        {"a closed line without its empty line is dropped", "data:done\n\ndata:lost\n", {"done"}},
        {"multi-byte text", "data: 你好，世界 😀\n\n", {" 你好，世界 😀"}},
        {"nothing", "", {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(readInPieces({c.stream}), c.events) << c.name << " (whole)";
        // Both ends are included, so an empty first piece and an empty last piece are tried too.
        for (qsizetype at = 0; at <= c.stream.size(); ++at) {
            const QByteArrayView whole(c.stream);
            EXPECT_EQ(readInPieces({whole.first(at), whole.sliced(at)}), c.events) << c.name << " split at " << at;
        }
        QList<QByteArrayView> bytes;
        for (qsizetype i = 0; i < c.stream.size(); ++i)
            bytes.append(QByteArrayView(c.stream).sliced(i, 1));
        EXPECT_EQ(readInPieces(bytes), c.events) << c.name << " (byte by byte)";
    }
}

TEST(EventStreamReaderTest, ACarriageReturnEndingOnePieceAndALineFeedStartingTheNextAreOneBreak)
{
    EventStreamReader reader;
    EXPECT_EQ(reader.feed("data:a\r"), QStringList());
    EXPECT_EQ(reader.feed("\n"), QStringList());
    // Had the LF counted as a second break, the event would already be complete.
    EXPECT_EQ(reader.feed("data:b\r"), QStringList());
    // The first LF completes the CRLF after "data:b"; the CRLF that follows is the empty line that
    // closes the event.
    EXPECT_EQ(reader.feed("\n\r\n"), QStringList{"a\nb"});
}

} // namespace
