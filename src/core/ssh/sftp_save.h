#pragma once

#include "base/result.h"
#include "core/ssh/sftp_entry.h"

#include <QString>

#include <functional>
#include <memory>

class SftpService;

// Saves a local file over a remote one so that only the content changes. A link is followed and its target
// written. The new content goes to a file beside the target that is renamed over it only where that keeps
// what the target was: its owner and group (the new file is checked once made), its mode and its one name;
// elsewhere (a folder the user may not write, a file of another owner, hard links, a server that shows no
// link count) the target is truncated and written in place.
class SftpSave : public std::enable_shared_from_this<SftpSave>
{
public:
    enum class Way { Created, Replaced, InPlace };
    using Done = std::function<void(Result<Way>)>;

    static void run(SftpService &service, const QString &localPath, const QString &remotePath, Done done);

    SftpSave(SftpService &service, QString localPath, Done done);

private:
    void resolved(QString target, bool followed);
    void found(const SftpEntry &existing);
    void counted(quint32 links);
    void madeTemporary(const QByteArray &handle);
    void checkedTemporary(const SftpEntry &made);
    void writeTemporary();
    void replace();
    void writeInPlace();
    void writeTo(const QString &path, std::function<void(Status)> then);
    void dropTemporary(const QString &why);
    void finish(Result<Way> outcome);

    SftpService &m_service;
    QString m_localPath;
    Done m_done;
    QString m_target;
    bool m_followed = false;
    QString m_temporary;
    SftpEntry m_existing;
};
