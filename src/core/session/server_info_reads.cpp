/*
 * Runs one command each for the server's system line and its starting folder and stores the output
 * in the model. The callbacks hold the model by reference, so it must still exist when the output
 * arrives. A failed uname is only logged, while defaultPath() reports every outcome through
 * ErrorHook::deliver().
 */
#include "server_info_reads.h"

#include "core/common/error_hook.h"
#include "core/model/term_model.h"
#include "core/ssh/ssh_connection.h"
#include "core/storage/strict_utf8.h"

#include <QDebug>

namespace {

const QString kNotConnected = QStringLiteral("the session has no SSH connection");
const QString kNotUtf8 = QStringLiteral("the output of %1 is not valid UTF-8");
const QString kUnameFailed = QStringLiteral("uname failed: ");

} // namespace

const QString ServerInfoReads::kUnameCommand = QStringLiteral("uname -a");
const QString ServerInfoReads::kPwdCommand = QStringLiteral("pwd");

void ServerInfoReads::uname(TermModel &model)
{
    if (!model.sshClient) {
        qWarning().noquote() << kUnameFailed + kNotConnected;
        return;
    }
    model.sshClient->exec(kUnameCommand, [&model](Result<QByteArray> output) {
        if (!output) {
            qWarning().noquote() << kUnameFailed + output.error();
            return;
        }
        // Decoded leniently, so bad bytes become replacement characters, unlike the path below,
        // which has to be exact.
        model.monitor.uname.set(QString::fromUtf8(output.value()));
    });
}

void ServerInfoReads::defaultPath(TermModel &model, std::function<void(Status)> done)
{
    if (!model.sshClient) {
        ErrorHook::deliver(done, Status::failure(kNotConnected));
        return;
    }
    model.sshClient->exec(kPwdCommand, [&model, done](Result<QByteArray> output) {
        if (!output) {
            ErrorHook::deliver(done, Status::failure(output.error()));
            return;
        }
        const std::optional<QString> text = decodeStrictUtf8(output.value());
        if (!text) {
            ErrorHook::deliver(done, Status::failure(kNotUtf8.arg(kPwdCommand)));
            return;
        }
        // Trimming removes the line break pwd prints. The folder is set before done hears of the
        // success, so the receiver can already read it.
        model.currentDirectory.set(text->trimmed());
        ErrorHook::deliver(done, {});
    });
}
