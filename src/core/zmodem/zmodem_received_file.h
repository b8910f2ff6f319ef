#pragma once

#include "with_progress.h"
#include "zmodem_file_info.h"
#include "zmodem_file_sink.h"

#include <QString>
#include <QTemporaryFile>

#include <functional>
#include <memory>

// An accepted offer written into a folder. The bytes go to a temporary file beside the target; only the whole
// file, at its end, takes the target's name, so a failed or cancelled receive leaves nothing under it. A
// plain file of that name is replaced; a link or a folder there is left alone and the file gets a free name.
// Failures go to the error hook.
class ZmodemReceivedFile : public ZmodemFileSink
{
public:
    using Print = std::function<void(const QString &text)>;

    static constexpr QStringView kReceivedText{u"\r\nReceived "};

    // Writes the progress line after each chunk when the size is known, and the "Received" text at the end.
    static Result<std::unique_ptr<ZmodemReceivedFile>> create(const QString &folder, const ZmodemFileInfo &info,
                                                              Print print);

    Status write(QByteArrayView chunk) override;
    Status finish() override;

private:
    ZmodemReceivedFile(QString folder, ZmodemFileInfo info, Print print);
    QString targetPath() const;
    Status failed(const QString &what);

    QString m_folder;
    ZmodemFileInfo m_info;
    QString m_shownName;
    Print m_print;
    QTemporaryFile m_file;
    WithProgress m_progress;
};
