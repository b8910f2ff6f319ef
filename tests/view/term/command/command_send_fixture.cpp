#include "command_send_fixture.h"

#include "core/common/locator.h"
#include "core/term/terminal_emulator.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {
constexpr int kQuietMs = 700;
constexpr int kStartMs = 10000;
}

void CommandSendFixture::SetUp()
{
    ASSERT_TRUE(m_files.isValid());
    // The sessions log in as the test account, whose shell writes the capture files here.
    QFile::setPermissions(m_files.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    ASSERT_TRUE(sshd.start().ok());
    logic = &Locator::put<TermLogic>([](const QString &) {});
    settle();
}

void CommandSendFixture::TearDown()
{
    for (TermMap *pane : {&state().mainTerms, &state().splitTerms})
        for (const QString &id : pane->ids())
            logic->closeTerm(id);
    settle();
}

std::shared_ptr<TermModel> CommandSendFixture::openCapture(int pane, const QString &file, bool bracketed, const QString &encoding)
{
    std::shared_ptr<HostModel> host = storeHost(sshd, QStringLiteral("h%1").arg(++m_hosts));
    // Stored again: the session reads its host from the repository.
    host->encoding = encoding;
    storeHost(host);
    std::shared_ptr<TermModel> model = logic->createTerm(host, pane);
    // A UTF-8 session also reads its uname and folder first, which a typed command must not cut off.
    const bool utf8 = encoding == QStringLiteral("utf-8");
    const bool ready = waitFor([&] {
        return model->hasShell && model->status.value() == TermStatus::Connected && !model->terminal.bufferText().trimmed().isEmpty() &&
               (!utf8 || (model->monitor.uname.value() != QStringLiteral("-") && model->currentDirectory.value() != QStringLiteral("/")));
    });
    EXPECT_TRUE(ready) << "no shell";
    const QString mode = bracketed ? QStringLiteral("h") : QStringLiteral("l");
    model->terminal.textInput(QStringLiteral("stty raw -echo; printf '\\033[?2004%1'; exec cat > '%2'\r").arg(mode, path(file)));
    EXPECT_TRUE(waitFor([&] { return QFileInfo::exists(path(file)) && model->terminal.bracketedPaste() == bracketed; }, kStartMs))
        << "the capture did not start";
    // The shell's own output settles before the test sends.
    QTest::qWait(200);
    return model;
}

QByteArray CommandSendFixture::captured(const QString &file, qsizetype size) const
{
    QFile capture(path(file));
    waitFor([&] { return QFileInfo(path(file)).size() >= size; }, 10000);
    if (!capture.open(QIODevice::ReadOnly))
        return {};
    return capture.readAll();
}

bool CommandSendFixture::staysAt(const QString &file, qsizetype size) const
{
    return !waitFor([&] { return QFileInfo(path(file)).size() != size; }, kQuietMs);
}
