#pragma once

#include "base/result.h"
#include "core/logic/term/term_log_folder.h"

#include <QFileInfo>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

// The recordings on disk: listing them and reading one, and what a recording's file name tells.
class TermLogManager
{
public:
    using Read = std::function<void(Result<QString> text)>;

    // The ".log" files directly in the folder, newest first (full paths in descending order); the
    // folder is created when missing.
    static QList<QFileInfo> getLogFiles(const QString &folder = TermLogFolder::path());
    // Reads and decodes the file as strict UTF-8 away from the UI thread; `done` runs on the
    // event loop afterwards, unless `context` is gone by then.
    static void readLogFile(const QString &path, QObject *context, Read done);

    // "yyyy-MM-dd HH:mm:ss" from the 14 digits before the first hyphen, else the whole name.
    static QString dateText(const QString &fileName);
    // What lies between the first and the second hyphen, without ".log"; empty without a hyphen.
    static QString addressText(const QString &fileName);
};
