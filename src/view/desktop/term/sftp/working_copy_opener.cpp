/*
 * Chooses between the internal editor and the system's default program for a local file, and asks
 * first where either choice has a cost. The internal route test-decodes the content before an
 * editor is built; the system route looks only at the file name's suffix. The questions are opened
 * without blocking, so open can return before the user has answered and the rest happens in the
 * dialogs' signal handlers.
 */
#include "view/desktop/term/sftp/working_copy_opener.h"

#include "core/common/external_open.h"
#include "core/logic/edit/editable_text.h"
#include "core/model/watch_files.h"
#include "view/desktop/term/sftp/sftp_ask_dialog.h"
#include "view/desktop/term/sftp/term_editor.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSet>

namespace {

void openWithDefaultProgram(const QString &localPath)
{
    if (Status opened = ExternalOpen::openWithDefaultProgram(localPath); !opened)
        qWarning().noquote() << opened.error();
}

} // namespace

// Only the last suffix counts, in any letter case: "a.txt.EXE" is executable, "run.sh.txt" is not,
// and neither is a name without a suffix.
bool WorkingCopyOpener::isExecutableType(const QString &path)
{
    static const QSet<QString> executable{"exe", "com", "bat", "cmd", "msi", "scr", "pif", "ps1", "vbs", "vbe",
                                          "js", "jse", "wsf", "wsh", "hta", "jar", "lnk", "reg", "cpl", "sh"};
    return executable.contains(QFileInfo(path).suffix().toLower());
}

void WorkingCopyOpener::open(QWidget *parent, const QString &localPath, int mode, const QByteArray &sessionCodePage)
{
    if (mode != EditMode::kInternalEditor)
        return openWithSystem(parent, localPath);
    // A file that cannot be read goes to the editor as well, which reports the failure itself. The
    // test uses the same decoder and code page as the editor, so both reach the same verdict.
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly) || EditableText::decode(file.readAll(), sessionCodePage))
        return openInEditor(parent, localPath, sessionCodePage);
    auto *ask = new SftpAskDialog({QString::fromUtf8(kNotTextTitle), QString::fromUtf8(kNotText).arg(QFileInfo(localPath).fileName()),
                                   QString(), QString::fromUtf8(kReadOnly), QString::fromUtf8(kSystemProgram)},
                                  parent);
    ask->setAttribute(Qt::WA_DeleteOnClose);
    // Any way of closing it other than the system program's button leaves the file for reading only.
    auto system = std::make_shared<bool>(false);
    QObject::connect(ask, &SftpAskDialog::confirmed, ask, [ask, system, parent = QPointer<QWidget>(parent), localPath] {
        *system = true;
        ask->close();
        // A file of an executable type brings up a second question here.
        openWithSystem(parent, localPath);
    });
    QObject::connect(ask, &QDialog::finished, ask, [system, parent = QPointer<QWidget>(parent), localPath, sessionCodePage] {
        if (parent && !*system)
            openInEditor(parent, localPath, sessionCodePage);
    });
    ask->open();
}

void WorkingCopyOpener::openInEditor(QWidget *parent, const QString &localPath, const QByteArray &sessionCodePage)
{
    auto *editor = new TermEditor(localPath, sessionCodePage, parent);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->show();
}

// For an executable type nothing is launched unless the dialog is confirmed; dismissing it ends
// the request.
void WorkingCopyOpener::openWithSystem(QWidget *parent, const QString &localPath)
{
    if (!isExecutableType(localPath))
        return openWithDefaultProgram(localPath);
    auto *ask = new SftpAskDialog({QString::fromUtf8(kAskTitle), QString::fromUtf8(kAskText).arg(QFileInfo(localPath).fileName()),
                                   QString(), QStringLiteral("取消"), QStringLiteral("确定")},
                                  parent);
    ask->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(ask, &SftpAskDialog::confirmed, ask, [ask, localPath] {
        ask->close();
        openWithDefaultProgram(localPath);
    });
    ask->open();
}
