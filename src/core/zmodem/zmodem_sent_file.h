#pragma once

#include "with_progress.h"
#include "zmodem_file_source.h"

#include <QFile>
#include <QString>

#include <functional>
#include <memory>

// A local file read for a receiver from its offset on, with the progress line after each chunk; the total
// counts this transfer's bytes only, against the whole file's size. Failures go to the error hook.
class ZmodemSentFile : public ZmodemFileSource
{
public:
    using Print = std::function<void(const QString &text)>;

    static Result<std::unique_ptr<ZmodemSentFile>> open(const QString &path, qint64 offset, qint64 size, Print print);

    Result<QByteArray> read(qsizetype maxBytes) override;

private:
    ZmodemSentFile(const QString &path, qint64 size, Print print);

    QFile m_file;
    QString m_shownName;
    qint64 m_size;
    Print m_print;
    WithProgress m_progress;
};
