#include "view/desktop/term/sftp/working_copy_opener.h"

#include "core/common/external_open.h"
#include "core/model/watch_files.h"
#include "view/desktop/term/sftp/sftp_ask_dialog.h"
#include "view/desktop/term/sftp/term_editor.h"

#include <QDebug>
#include <QFileInfo>
#include <QSet>

namespace {

void openWithDefaultProgram(const QString &localPath)
{
    if (Status opened = ExternalOpen::openWithDefaultProgram(localPath); !opened)
        qWarning().noquote() << opened.error();
}

} // namespace

bool WorkingCopyOpener::isExecutableType(const QString &path)
{
    static const QSet<QString> executable{"exe", "com", "bat", "cmd", "msi", "scr", "pif", "ps1", "vbs", "vbe",
                                          "js", "jse", "wsf", "wsh", "hta", "jar", "lnk", "reg", "cpl", "sh"};
    return executable.contains(QFileInfo(path).suffix().toLower());
}

void WorkingCopyOpener::open(QWidget *parent, const QString &localPath, int mode)
{
    if (mode == EditMode::kInternalEditor) {
        auto *editor = new TermEditor(localPath, parent);
        editor->setAttribute(Qt::WA_DeleteOnClose);
        editor->show();
        return;
    }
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
