#pragma once

#include "../../../core/session/session_fixture.h"

#include "support/sshd_fixture.h"
#include "view/desktop/term/term_logic.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// Sessions of the session manager to the test sshd whose shells end in `stty raw -echo; cat > FILE`,
// so a test reads exactly the bytes that reached the remote side, with or without bracketed paste.
class CommandSendFixture : public SessionFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    TermState &state() { return logic->state; }
    // A session in the pane, made active, whose remote side captures into the named file.
    std::shared_ptr<TermModel> openCapture(int pane, const QString &file, bool bracketed,
                                           const QString &encoding = QStringLiteral("utf-8"));
    // What the file holds once it has at least `size` bytes (empty when it never gets there).
    QByteArray captured(const QString &file, qsizetype size) const;
    // Whether the file stays at its size for a while: nothing more arrives.
    bool staysAt(const QString &file, qsizetype size) const;
    QString path(const QString &file) const { return m_files.filePath(file); }

    SshdFixture sshd;
    TermLogic *logic = nullptr;

private:
    QTemporaryDir m_files;
    int m_hosts = 0;
};
