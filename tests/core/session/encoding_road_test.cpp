/*
 * Checks a session's encoding in both directions against a live SSH server. Sessions are opened on
 * copies of one stored host that differ in their encoding. For output, the remote shell prints raw
 * bytes that must show as the right text; for input, typed text goes to od on the server, and its
 * hex dump is read back and compared. The events collected along the way show what the sessions
 * announced.
 */
#include "session_fixture.h"

#include "../ssh/ssh_test_context.h"
#include "core/common/term_encodings.h"
#include "core/ssh/ssh_connection.h"
#include "support/is_ok.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The bytes serve both ways: they are what the remote printf sends and what od must report once
// the text is typed.
struct Sample
{
    const char *encoding;
    QByteArray bytes;
    QString text;
};

// One character per encoding whose bytes differ from its UTF-8 form, so a wrong codec shows.
const QList<Sample> kSamples{
    {"utf-8", "\xE4\xB8\xAD", QStringLiteral("中")},
    {"gbk (compatible with GB-2312)", "\xD6\xD0\xCE\xC4", QStringLiteral("中文")},
    {"KOI8", "\xC1", QStringLiteral("а")},
    {"KOI8-R", "\xC1", QStringLiteral("а")},
    {"KOI8-U", "\xA4", QStringLiteral("є")},
    {"Big5", "\xA4\xA4", QStringLiteral("中")},
    {"cp-850", "\x82", QStringLiteral("é")},
    {"Latin 1 / ISO 8859-1", "\xE9", QStringLiteral("é")},
    {"Latin 2 / ISO 8859-2", "\xB1", QStringLiteral("ą")},
    {"Latin 3 / ISO 8859-3", "\xB1", QStringLiteral("ħ")},
    {"Latin 4 / ISO 8859-4", "\xB1", QStringLiteral("ą")},
    {"Latin 5 / ISO 8859-5", "\xD0", QStringLiteral("а")},
    {"Latin 6 / ISO 8859-6", "\xC7", QStringLiteral("ا")},
    {"Latin 7 / ISO 8859-7", "\xE1", QStringLiteral("α")},
    {"Latin 8 / ISO 8859-8", "\xE0", QStringLiteral("א")},
    {"Latin 9 / ISO 8859-9", "\xFD", QStringLiteral("ı")},
    {"Latin 10 / ISO 8859-10", "\xB1", QStringLiteral("ą")},
    {"Latin 11 / ISO 8859-11", "\xA1", QStringLiteral("ก")},
    {"Latin 13 / ISO 8859-13", "\xE0", QStringLiteral("ą")},
    {"Latin 14 / ISO 8859-14", "\xA1", QStringLiteral("Ḃ")},
    {"Latin 15 / ISO 8859-15", "\xA4", QStringLiteral("€")},
    {"Latin 16 / ISO 8859-16", "\xA4", QStringLiteral("€")},
    {"Windows-1250 / cp-1250", "\xB9", QStringLiteral("ą")},
    {"Windows-1251 / cp-1251", "\xE0", QStringLiteral("а")},
    {"Windows-1252 / cp-1252", "\x80", QStringLiteral("€")},
    {"Windows-1253 / cp-1253", "\xE1", QStringLiteral("α")},
    {"Windows-1254 / cp-1254", "\xFD", QStringLiteral("ı")},
    {"Windows-1256 / cp-1256", "\xC7", QStringLiteral("ا")},
};

// Keeps the typed command in plain ASCII, so that it does not depend on the encoding under test:
// the byte E9 is typed as \xe9 and becomes a byte only in the remote printf. Without the quint8
// cast, a byte from 0x80 up could turn negative and give more than two digits.
QString printfEscapes(const QByteArray &bytes)
{
    QString escaped;
    for (const char byte : bytes)
        escaped += QStringLiteral("\\x%1").arg(quint8(byte), 2, 16, QLatin1Char('0'));
    return escaped;
}

// What `od -An -tx1` prints for the bytes and the line feed after them, blanks aside.
QByteArray odDigits(const QByteArray &bytes)
{
    // For the single byte E9 this gives "e90a", in lower case as od prints it.
    return (bytes + '\n').toHex();
}

class EncodingRoadTest : public SessionFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(isOk(sshd.start()));
        ASSERT_TRUE(folder.isValid());
        SshTestContext::shareWithLoginUser(folder.path());
        // The remote shell creates its dump files here and may run as a different user, so others
        // need the right to write.
        QFile::setPermissions(folder.path(), QFile::permissions(folder.path()) | QFile::WriteOther);
        base = storeHost(sshd, QStringLiteral("encodings"));
    }

    TermModel &sessionIn(const char *encoding)
    {
        // A copy, so that setting the encoding changes neither the stored base nor the sessions
        // opened before.
        auto host = std::make_shared<HostModel>(*base);
        host->encoding = QString::fromUtf8(encoding);
        return openSession(host);
    }

    SshdFixture sshd;
    QTemporaryDir folder;
    std::shared_ptr<HostModel> base;
};

// Every name of the table, each in a session of its own against one server: the shell's bytes show as the
// encoding's text, and the same text typed in reaches the server as those bytes.
TEST_F(EncodingRoadTest, EveryEncodingOfTheTableDecodesOutputAndEncodesInput)
{
    // Fails when the table gains an entry that has no sample, instead of leaving it untested.
    ASSERT_EQ(kSamples.size(), qsizetype(TermEncodings::kEntries.size()));
    QList<TermModel *> sessions;
    // Starts the sessions in one loop and waits for them in the next, so their connections can
    // overlap instead of adding up.
    for (const Sample &sample : kSamples) {
        sessions << &sessionIn(sample.encoding);
        sessions.last()->reConnect(*this);
    }
    for (qsizetype index = 0; index < kSamples.size(); ++index) {
        const Sample &sample = kSamples.at(index);
        TermModel &model = *sessions.at(index);
        SCOPED_TRACE(sample.encoding);
        ASSERT_TRUE(waitFor([&] { return model.status.value() == TermStatus::Connected && model.hasSftp; }));
        // The echo of the command shows the escapes, not the characters, so only printf's decoded
        // output can match. The brackets make sure that nothing is added or lost around the text.
        EXPECT_TRUE(typeAndSee(model, QStringLiteral("printf '<%1>\\n'\r").arg(printfEscapes(sample.bytes)),
                               QLatin1Char('<') + sample.text + QLatin1Char('>')))
            << model.terminal.bufferText().toStdString();

        const QString path = folder.filePath(QStringLiteral("typed%1").arg(index));
        // The shell joins the two quoted parts into od-ready, while the echoed command still shows
        // the quotes between them. A match therefore means that sh is running and that what is
        // typed next goes to od.
        ASSERT_TRUE(typeAndSee(model, QStringLiteral("sh -c 'echo od-''ready; exec od -An -tx1 > %1'\r").arg(path),
                               QStringLiteral("od-ready\n")));
        // The terminal turns Return into a line feed, and Ctrl+D on the empty line after it ends
        // od's input. That line feed is the 0a that odDigits() adds.
        model.terminal.textInput(sample.text + QStringLiteral("\r\x04"));
        QByteArray typed;
        // The redirect creates the file before od has written to it, so an empty result means try
        // again. Reading it through exec keeps the dump out of the session's own decoding. For D6
        // D0 CE C4, the blanks are removed to leave "d6d0cec40a".
        EXPECT_TRUE(waitFor([&] {
            const Result<QByteArray> od = SshTestContext::exec(*model.sshClient, QStringLiteral("cat ") + path);
            typed = od ? od.value().simplified().replace(' ', QByteArray()) : QByteArray();
            return !typed.isEmpty();
        }));
        EXPECT_EQ(typed, odDigits(sample.bytes));
    }
    const bool utf8Events = std::any_of(events.begin(), events.end(), [](const QStringList &e) { return e.isEmpty(); });
    const bool codePageEvents = std::any_of(events.begin(), events.end(), [](const QStringList &e) { return e.size() == 2; });
    EXPECT_TRUE(utf8Events && codePageEvents);
}

TEST_F(EncodingRoadTest, CodePageSessionsAnnounceTheirTextAndRunNoMonitor)
{
    TermModel &model = sessionIn("Big5");
    model.reConnect(*this);
    ASSERT_TRUE(connects());
    EXPECT_TRUE(typeAndSee(model, QStringLiteral("printf 'big\\xa4\\xa4five\\n'\r"), QStringLiteral("big中five")));
    // A code-page session's event holds two entries, the session id and the decoded text.
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [&](const QStringList &event) {
        return event.size() == 2 && event.first() == model.id && event.last().contains(QStringLiteral("big中five"));
    }));
    EXPECT_EQ(model.monitor.monitorTimer, nullptr);
    EXPECT_EQ(model.monitor.uname.value(), QStringLiteral("-"));
    // A character Big5 cannot hold is not sent at all.
    model.terminal.textInput(QStringLiteral("echo x€y\r"));
    // Acts as a marker: its text comes after whatever the line before it put on the screen, so
    // "xy" can then be ruled out without a timed wait. "xy" is what would show if only the euro
    // sign had been dropped and the rest sent.
    EXPECT_TRUE(typeAndSee(model, QStringLiteral("echo after\r"), QStringLiteral("after\n")));
    EXPECT_FALSE(model.terminal.bufferText().contains(QStringLiteral("xy")));
    hookErrors.clear();
}

} // namespace
