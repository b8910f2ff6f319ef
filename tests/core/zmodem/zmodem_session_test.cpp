/*
 * Runs transfers through a whole session: a shell on a test SSH server, with commands typed into
 * the terminal as a user would. SetUp connects, waits for the shell and moves it to the remote
 * folder, so each test can name remote files without a path. A test then sets the shared pickers,
 * types sz or rz, waits for a message or a file, and uses shellAnswers to show that the terminal
 * works as a shell again.
 */
#include "../session/session_fixture.h"
#include "../ssh/ssh_test_context.h"
#include "test_pickers.h"
#include "core/common/locator.h"
#include "core/session/session_services.h"
#include "support/is_ok.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int kTransferMs = 120000;
constexpr int kAnswerMs = 3000;
// With 3000 ms for each try, the shell has about a minute to answer.
constexpr int kAnswerTries = 20;

// Fills whole 32-bit words, so size must be a multiple of 4; otherwise the last one to three bytes
// would stay unset.
QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Enough for paths without a single quote, which would end the shell string early.
QString quoted(const QString &path)
{
    return QLatin1Char('\'') + path + QLatin1Char('\'');
}

class ZmodemSessionTest : public SessionFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(isOk(sshd.start()));
        ASSERT_TRUE(remote.isValid() && local.isValid());
        SshTestContext::shareWithLoginUser(remote.path());
        // The shell's login user may not be the one running the tests, and needs write and enter
        // rights for rz to create files here.
        QFile::setPermissions(remote.path(), QFile::permissions(remote.path()) | QFile::WriteOther | QFile::ExeOther);
        SessionServices &services = Locator::get<SessionServices>();
        // Set before the session is opened. Both services share one object, so asked counts folder
        // and file questions together.
        services.zmodemFolderPicker = pickers;
        services.zmodemFilePicker = pickers;
        pickers->folder = local.path();
        TermModel &model = openSession(storeHost(sshd, QStringLiteral("zmodem")));
        model.reConnect(*this);
        ASSERT_TRUE(connects()) << printed().join(QString()).toStdString();
        // Wait for a shell that runs commands, since the cd below is typed only once and would not
        // be repeated.
        ASSERT_TRUE(shellAnswers());
        run(QStringLiteral("cd ") + quoted(remote.path()));
    }

    void run(const QString &command) { session().terminal.textInput(command + QLatin1Char('\r')); }

    // The shell runs commands again: an echo typed until its output shows (what arrives while a cancelled
    // transfer drains is dropped, so one try may not be seen).
    bool shellAnswers()
    {
        for (int attempt = 0; attempt < kAnswerTries; ++attempt) {
            // The typed line holds the formula and only the shell's output holds the result, so
            // the echo of the typing cannot match: the first try types $((1*1000+7)) and looks for
            // m1007. A new number each time keeps older output from counting.
            const int mark = ++m_marks * 1000 + 7;
            run(QStringLiteral("echo m$((%1*1000+7))").arg(m_marks));
            if (waitFor([&] { return session().terminal.bufferText().contains(QStringLiteral("m%1").arg(mark)); },
                        kAnswerMs))
                return true;
        }
        return false;
    }

    // The text must equal one whole printed entry, line breaks included. Entries of earlier
    // transfers count as well.
    bool printedText(const QString &text, int timeoutMs = kTransferMs)
    {
        return waitFor([&] { return printed().contains(text); }, timeoutMs);
    }

    QString remoteFile(const QString &name) const { return QDir(remote.path()).filePath(name); }
    QString localFile(const QString &name) const { return QDir(local.path()).filePath(name); }
    QStringList localNames() const
    {
        return QDir(local.path()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    // Polls the file itself, since the remote folder is on the same machine and rz may still be
    // writing.
    bool remoteHas(const QString &name, const QByteArray &bytes)
    {
        return waitFor([&] { return readAll(remoteFile(name)) == bytes; }, kTransferMs);
    }

    SshdFixture sshd;
    QTemporaryDir remote;
    QTemporaryDir local;
    std::shared_ptr<TestPickers> pickers = std::make_shared<TestPickers>();

private:
    int m_marks = 0;
};

TEST_F(ZmodemSessionTest, ReceivesOneFileThenThreeWhileTypingIsDropped)
{
    const QList<std::pair<QString, QByteArray>> batch{
        {QStringLiteral("big.bin"), randomBytes(1 << 20, 3)}, {QStringLiteral("zero"), {}}, {QStringLiteral("c.txt"), "c\n"}};
    ASSERT_TRUE(writeFile(remoteFile(QStringLiteral("one.txt")), "one\n"));
    for (const auto &[name, bytes] : batch)
        ASSERT_TRUE(writeFile(remoteFile(name), bytes));

    run(QStringLiteral("sz one.txt"));
    ASSERT_TRUE(printedText(QStringLiteral("\r\nReceived one.txt\r\n")));
    EXPECT_TRUE(shellAnswers());
    EXPECT_EQ(readAll(localFile(QStringLiteral("one.txt"))), "one\n");

    // Holding the answer keeps the transfer open at a known point, so the typing below surely
    // falls inside it.
    pickers->hold = true;
    run(QStringLiteral("sz big.bin zero c.txt"));
    ASSERT_TRUE(waitFor([&] { return bool(pickers->held); }));
    EXPECT_TRUE(session().terminal.bufferText().contains(QStringLiteral("rz")));
    // If the shell ever ran this, the screen would show typed-42; the typed text alone does not
    // contain that.
    run(QStringLiteral("echo typed-$((6*7))"));
    // Release the hold before answering, so that any later question is answered at once.
    pickers->hold = false;
    pickers->held(local.path());
    ASSERT_TRUE(printedText(QStringLiteral("\r\nReceived c.txt\r\n")));
    EXPECT_TRUE(shellAnswers());
    for (const auto &[name, bytes] : batch)
        EXPECT_EQ(readAll(localFile(name)), bytes) << name.toStdString();
    EXPECT_EQ(localNames(), (QStringList{"big.bin", "c.txt", "one.txt", "zero"}));
    EXPECT_EQ(pickers->asked, 2) << "the folder is asked once per batch";
    EXPECT_TRUE(printed().contains(QStringLiteral("\r\nReceived zero\r\n")));
    EXPECT_TRUE(printed().contains(QStringLiteral("\r\033[Kbig.bin: 100.0%")));
    EXPECT_FALSE(session().terminal.bufferText().contains(QStringLiteral("typed-42")));
    EXPECT_FALSE(session().terminal.bufferText().contains(QStringLiteral("OO")));
    // Binary data leaking into the terminal would mostly be invalid UTF-8 and show as replacement
    // characters.
    EXPECT_FALSE(session().terminal.bufferText().contains(QChar::ReplacementCharacter));
}

TEST_F(ZmodemSessionTest, SendsAFileResumesFromTheReceiversOffsetAndHearsARejection)
{
    const QByteArray bytes = randomBytes(5000, 5);
    pickers->file = localFile(QStringLiteral("up.bin"));
    ASSERT_TRUE(writeFile(*pickers->file, bytes));
    run(QStringLiteral("rz"));
    EXPECT_TRUE(remoteHas(QStringLiteral("up.bin"), bytes));
    EXPECT_TRUE(printedText(QStringLiteral("\r\033[Kup.bin: 100.0%\r\n")));
    EXPECT_TRUE(shellAnswers());

    // A receiver that already has the first 2048 bytes (rz -r keeps whole KiB) asks for the rest only.
    pickers->file = localFile(QStringLiteral("res.bin"));
    ASSERT_TRUE(writeFile(*pickers->file, bytes));
    ASSERT_TRUE(writeFile(remoteFile(QStringLiteral("res.bin")), bytes.first(2048)));
    // Read and write for everyone, so that rz can append to a file the test created.
    QFile::setPermissions(remoteFile(QStringLiteral("res.bin")), QFileDevice::Permissions(0x6666));
    const qsizetype before = printed().size();
    run(QStringLiteral("rz -r"));
    EXPECT_TRUE(remoteHas(QStringLiteral("res.bin"), bytes));
    EXPECT_TRUE(shellAnswers());
    const QStringList resumed = printed().mid(before);
    // Only the 2952 bytes sent now are counted out of 5000, hence 59.0% although the file is
    // complete.
    EXPECT_EQ(resumed.last(), QStringLiteral("\r\033[Kres.bin: 59.0%")) << resumed.join(u'|').toStdString();

    // A receiver told to protect its files skips one it has.
    pickers->file = localFile(QStringLiteral("up.bin"));
    // up.bin is still in the remote folder from the first transfer, so the receiver refuses it.
    run(QStringLiteral("rz -p"));
    EXPECT_TRUE(printedText(QStringLiteral("\r\nRejected up.bin")));
    EXPECT_TRUE(shellAnswers());
}

TEST_F(ZmodemSessionTest, TwentyMegabytesArriveWithTheSameSha256)
{
    const QByteArray bytes = randomBytes(20 << 20, 20);
    ASSERT_TRUE(writeFile(remoteFile(QStringLiteral("twenty.bin")), bytes));
    run(QStringLiteral("sz twenty.bin"));
    ASSERT_TRUE(printedText(QStringLiteral("\r\nReceived twenty.bin\r\n")));
    // A mismatch prints two short hashes and not 20 MiB of data.
    EXPECT_EQ(QCryptographicHash::hash(readAll(localFile(QStringLiteral("twenty.bin"))), QCryptographicHash::Sha256),
              QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
    EXPECT_TRUE(shellAnswers());
}

// Names as sz -f offers them, each landing as one safe name in the folder; a link already there is replaced
// by nothing and followed by nothing.
TEST_F(ZmodemSessionTest, HostileOfferedNamesLandAsOneSafeNameInsideTheFolder)
{
    ASSERT_TRUE(QDir(remote.path()).mkpath(QStringLiteral("sub/etc")));
    const QList<std::pair<QString, QString>> cases{
        {QStringLiteral("../x"), QStringLiteral("x")},
        {remoteFile(QStringLiteral("sub/etc/y")), QStringLiteral("y (1)")},
        {QStringLiteral("../a:b"), QStringLiteral("a_b")},
        {QStringLiteral("../CON"), QStringLiteral("_CON")},
        {QStringLiteral("../c\nd"), QStringLiteral("c_d")},
    };
    QStringList offered;
    for (const auto &[name, stored] : cases) {
        // Each file holds its own offered name, which later proves which source ended up under
        // which stored name. filePath returns an absolute name unchanged.
        ASSERT_TRUE(writeFile(QDir(remoteFile(QStringLiteral("sub"))).filePath(name), name.toUtf8()));
        // A raw newline would submit the command line early, so printf makes it in the shell; the
        // double quotes keep the name one argument.
        offered << (name.contains(u'\n') ? QStringLiteral("\"$(printf '../c\\nd')\"") : quoted(name));
    }
    QTemporaryDir outside;
    const QString victim = QDir(outside.path()).filePath(QStringLiteral("victim"));
    ASSERT_TRUE(writeFile(victim, "keep"));
    // The name y is now taken by a link out of the folder. The incoming y must become "y (1)", and
    // the link's target must keep its contents.
    ASSERT_TRUE(QFile::link(victim, localFile(QStringLiteral("y"))));

    run(QStringLiteral("cd sub && sz -f ") + offered.join(u' ') + QStringLiteral("; cd .."));
    ASSERT_TRUE(printedText(QStringLiteral("\r\nReceived ../c?d\r\n")));
    EXPECT_TRUE(shellAnswers());
    for (const auto &[name, stored] : cases)
        EXPECT_EQ(readAll(localFile(stored)), name.toUtf8()) << stored.toStdString();
    EXPECT_EQ(readAll(victim), "keep");
    // Five received files and the link make six entries.
    EXPECT_EQ(localNames().size(), cases.size() + 1) << localNames().join(u'|').toStdString();
}

TEST_F(ZmodemSessionTest, CancelsFromEitherSideLeaveNoFileAndTheShellAnswers)
{
    struct Case
    {
        const char *name;
        QString command;
        bool fromHere;
    };
    // A file of one letter: what a cancelled send leaves in the shell's line cannot run as a command.
    const QByteArray bytes(64 << 20, 'z');
    ASSERT_TRUE(writeFile(remoteFile(QStringLiteral("long.bin")), bytes));
    // The file to send lives outside the local folder, so that folder can be checked for being
    // empty after every case.
    QTemporaryDir sources;
    pickers->file = QDir(sources.path()).filePath(QStringLiteral("long.bin"));
    ASSERT_TRUE(writeFile(*pickers->file, bytes));
    // rz gets a folder of its own, because long.bin already exists in the remote folder.
    ASSERT_TRUE(QDir(remote.path()).mkpath(QStringLiteral("in")));
    QFile::setPermissions(remoteFile(QStringLiteral("in")), QFileDevice::Permissions(0x7777));
    // Each program leaves its process id, so only this test's program is killed.
    const QString pidFile = remoteFile(QStringLiteral("pid"));
    // exec replaces the inner shell but keeps its process id, so the number written by echo is
    // that of sz.
    const QString receive = QStringLiteral("sh -c 'echo $$ > %1; exec sz long.bin'").arg(pidFile);
    // The parentheses confine the cd to a subshell, and the next case starts in the remote folder
    // again.
    const QString send = QStringLiteral("(cd in && sh -c 'echo $$ > %1; exec rz')").arg(pidFile);
    const QList<Case> cases{
        {"receive, cancelled here", receive, true},
        {"receive, sz killed", receive, false},
        {"send, cancelled here", send, true},
        {"send, rz killed", send, false},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        const qsizetype before = printed().size();
        run(test.command);
        // Several new messages show that data is moving, so the cancel hits a running transfer and
        // not its start.
        ASSERT_TRUE(waitFor([&] { return printed().size() > before + 3; }));
        if (test.fromHere)
            session().terminal.textInput(QStringLiteral("\x03"));
        else
            SshTestContext::exec(*session().sshClient, QStringLiteral("kill -TERM \"$(cat %1)\"").arg(pidFile));
        // Whatever a killed receiver left of the line is wiped before the shell is asked.
        EXPECT_TRUE(shellAnswers());
        session().terminal.textInput(QStringLiteral("\x03"));
        EXPECT_TRUE(shellAnswers());
        EXPECT_TRUE(localNames().isEmpty()) << localNames().join(u'|').toStdString();
        EXPECT_FALSE(printed().mid(before).contains(QStringLiteral("\r\nReceived long.bin\r\n")));
    }
}

TEST_F(ZmodemSessionTest, OutputThatOnlyLooksLikeAStartReachesTheTerminal)
{
    // printf turns \030 into the escape byte, which leaves nothing on screen, so the expected text
    // lacks it. The last candidate has 13 hex digits and then a q where the fourteenth should be.
    run(QStringLiteral("printf 'x**B0y**\\030B00z**\\030B0100000023be5q\\n'"));
    EXPECT_TRUE(waitFor([&] { return session().terminal.bufferText().contains(QStringLiteral("x**B0y**B00z**B0100000023be5q")); }));
    EXPECT_TRUE(shellAnswers());
    EXPECT_EQ(pickers->asked, 0);
}

TEST_F(ZmodemSessionTest, CancelledPickersEndTheTransferAtOnce)
{
    ASSERT_TRUE(writeFile(remoteFile(QStringLiteral("one.txt")), "one\n"));
    pickers->folder.reset();
    pickers->file.reset();
    const qsizetype before = printed().size();
    run(QStringLiteral("sz one.txt"));
    // Wait for the question first, so that the shell is not asked before the transfer has begun.
    ASSERT_TRUE(waitFor([&] { return pickers->asked == 1; }));
    EXPECT_TRUE(shellAnswers());
    run(QStringLiteral("rz"));
    ASSERT_TRUE(waitFor([&] { return pickers->asked == 2; }));
    EXPECT_TRUE(shellAnswers());
    // A cancelled picker prints no message at all, for either direction.
    EXPECT_EQ(printed().size(), before);
    EXPECT_TRUE(localNames().isEmpty());
}

TEST_F(ZmodemSessionTest, ClosingTheSessionWhileAPickerIsOpenIsSafe)
{
    ASSERT_TRUE(writeFile(remoteFile(QStringLiteral("one.txt")), "one\n"));
    pickers->hold = true;
    run(QStringLiteral("sz one.txt"));
    ASSERT_TRUE(waitFor([&] { return bool(pickers->held); }));
    session().close();
    // The answer comes after the session has closed: the callback must cope with that and create
    // no file.
    pickers->held(local.path());
    EXPECT_TRUE(localNames().isEmpty());
}

} // namespace
