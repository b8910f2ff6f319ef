/*
 * Checks that a session's log file holds the decoded output and that a failed start is reported.
 * No server is involved: the tests open the output pipeline themselves and write bytes into it,
 * and the recorder's file is read back after the session ends.
 */
#include "session_fixture.h"

#include "core/logic/term/term_log_folder.h"
#include "core/session/term_output_pipeline.h"
#include "core/session/term_recorder.h"
#include "core/session/utf8_stream_decoder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class SessionRecordingTest : public SessionFixture
{
protected:
    // The host is never stored, as nothing connects; each call opens a new session.
    TermModel &model()
    {
        auto host = std::make_shared<HostModel>();
        host->id = QStringLiteral("h");
        host->ipAddress = QStringLiteral("10.0.0.5");
        return openSession(host);
    }

    static QString recorded(const TermModel &session)
    {
        // A file that cannot be opened reads as empty text, which fails the comparison instead of
        // stopping the test.
        QFile file(session.recorder->filePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

// A character split between two reads is recorded whole, as the terminal shows it.
TEST_F(SessionRecordingTest, RecordsTheDecodedOutputUntilTheSessionEndsOrCloses)
{
    const QList<std::pair<const char *, std::function<void(TermModel &)>>> endings{
        {"disconnect", [](TermModel &m) { m.markEnded(); }},
        {"close", [](TermModel &m) { m.close(); }},
    };
    for (const auto &[what, end] : endings) {
        TermModel &session = model();
        session.startTermLog();
        ASSERT_TRUE(session.isRecording.value()) << what;
        ASSERT_TRUE(session.logName->endsWith(QStringLiteral("-10.0.0.5"))) << what;
        session.output().open(std::make_unique<Utf8StreamDecoder>(), nullptr, {});
        // Ends after two of the three bytes of 中; the next write brings ad, so a recorder fed raw
        // chunks decoded one by one would not give "A中Z".
        session.output().write("A\xe4\xb8");
        session.output().write("\xad" "Z");
        // Must come before the file is read, since ending the session is what closes the recorder.
        end(session);
        EXPECT_FALSE(session.isRecording.value()) << what;
        EXPECT_FALSE(session.recorder->isOpen()) << what;
        EXPECT_EQ(recorded(session), QStringLiteral("A中Z")) << what;
        QFile::remove(session.recorder->filePath());
    }
}

TEST_F(SessionRecordingTest, ARecorderWithoutItsFileShowsAsNotRecordingAndSaysWhy)
{
    // A file where the recordings folder should be: it cannot be created.
    QDir().mkpath(QFileInfo(TermLogFolder::path()).path());
    QFile blocker(TermLogFolder::path());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    TermModel &session = model();
    session.startTermLog();
    EXPECT_FALSE(session.isRecording.value());
    // Fatal, because front() below needs an entry.
    ASSERT_EQ(hookErrors.size(), 1);
    EXPECT_TRUE(hookErrors.front().contains(TermLogFolder::path())) << hookErrors.front().toStdString();
    hookErrors.clear();
}

} // namespace
