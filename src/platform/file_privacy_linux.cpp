/*
 * Sets owner-only modes, touching a path only when its permissions differ. A failure is logged and
 * not reported to the caller.
 */
#include "platform/file_privacy.h"

#include <QDebug>
#include <QFile>

namespace {

void restrict(const QString &path, QFileDevice::Permissions permissions)
{
    if (QFile::permissions(path) == permissions)
        return;
    if (!QFile::setPermissions(path, permissions))
        qWarning().noquote() << QStringLiteral("Cannot make %1 private to its owner.").arg(path);
}

} // namespace

void FilePrivacy::restrictFolder(const QString &path)
{
    // Qt repeats the owner's bits as User bits when the owner asks, so both are named for the
    // comparison in restrict to match.
    restrict(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser
                       | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

void FilePrivacy::restrictFile(const QString &path)
{
    restrict(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
}
