/*
 * Renames one remote file onto another name through requests on the SftpService, with one shared
 * callback that turns the last reply into the caller's Status. Which path runs depends on whether
 * the server announced the posix-rename extension.
 */
#include "core/ssh/sftp_replace.h"

#include "core/ssh/sftp_service.h"

namespace {

const QString kCannotReplace = QStringLiteral("%1 could not be renamed to %2: %3");

} // namespace

void SftpReplace::run(SftpService &service, const QString &from, const QString &to, std::function<void(Status)> done)
{
    const auto answer = [from, to, done](Result<SftpReply> reply) {
        const Status renamed = SftpService::statusOf(std::move(reply));
        done(renamed ? renamed : Status::failure(kCannotReplace.arg(from, to, renamed.error())));
    };
    if (service.hasExtension(kPosixRename)) {
        service.request(SftpPacket(SftpPacket::Extended).add(QByteArray(kPosixRename)).add(from.toUtf8()).add(to.toUtf8()),
                        answer);
        return;
    }
    SftpService *server = &service;
    // A version 3 rename refuses an existing target, hence the stat first; if the stat fails,
    // whatever the cause, the rename is tried directly and its reply decides.
    service.stat(to, [server, from, to, answer](Result<SftpEntry> existing) {
        const SftpPacket rename = SftpPacket(SftpPacket::Rename).add(from.toUtf8()).add(to.toUtf8());
        if (!existing) {
            server->request(rename, answer);
            return;
        }
        // The reply to the removal is ignored, because the rename sent after it reports the
        // outcome either way.
        server->request(SftpPacket(SftpPacket::Remove).add(to.toUtf8()), [server, rename, answer](const Result<SftpReply> &) {
            server->request(rename, answer);
        });
    });
}
