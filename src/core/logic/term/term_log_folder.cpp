/*
 * Joins the path as text only; the folder is not created here.
 */
#include "term_log_folder.h"

#include <QDir>
#include <QStandardPaths>

QString TermLogFolder::path()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QStringLiteral("Ovrant/TermLogs"));
}
