/*
 * Fetches the end of the remote shell's history over the session's SSH connection and puts the
 * cleaned commands into the model. load sends one shell command, and onOutput checks, decodes and
 * stores its reply. Whatever goes wrong on the way ends in fail, which may ask the model for
 * another try; m_attempts counts the failures until a readable reply sets it back to zero.
 */
#include "history_loader.h"

#include "core/model/term_model.h"
#include "core/ssh/ssh_connection.h"
#include "core/storage/strict_utf8.h"

#include <QDebug>
#include <QSet>

namespace {

// Has to stay a part of what kCommand echoes when it finds no file, or that message would be
// stored as a command.
const QString kNoHistoryMarker = QStringLiteral("No history file");
const QString kLoaded = QStringLiteral("[历史] 已写入 %1 条去重历史命令");
const QString kNoHistory = QStringLiteral("[历史] 没有找到历史文件");
const QString kFailed = QStringLiteral("[历史] 获取失败: ");
const QString kNotConnected = QStringLiteral("the session has no open SSH connection");
const QString kNotUtf8 = QStringLiteral("the history is not valid UTF-8");
const QLatin1Char kComment('#');

} // namespace

// The first file that exists wins, even when it is empty; the others are then not read.
const QString HistoryLoader::kCommand = QStringLiteral("      if [ -f ~/.bash_history ]; then\n"
                                                       "        tail -n 100 ~/.bash_history\n"
                                                       "      elif [ -f ~/.zsh_history ]; then\n"
                                                       "        tail -n 100 ~/.zsh_history\n"
                                                       "      elif [ -f ~/.ash_history ]; then\n"
                                                       "        tail -n 100 ~/.ash_history\n"
                                                       "      else\n"
                                                       "        echo \"No history file found.\"\n"
                                                       "      fi\n"
                                                       "    ");

HistoryLoader::HistoryLoader(TermModel &model) : m_model(model)
{
}

void HistoryLoader::load()
{
    if (!m_model.sshClient || !m_model.sshClient->isOpen()) {
        fail(kNotConnected);
        return;
    }
    // The callback uses this object, so the loader has to live until the reply is in.
    m_model.sshClient->exec(kCommand, [this](Result<QByteArray> output) { onOutput(output); });
}

void HistoryLoader::onOutput(const Result<QByteArray> &output)
{
    if (!output) {
        fail(output.error());
        return;
    }
    const std::optional<QString> decoded = decodeStrictUtf8(output.value());
    if (!decoded) {
        fail(kNotUtf8);
        return;
    }
    // Reset before the check for an empty history, since having none is a valid answer and not a
    // failure.
    m_attempts = 0;
    const QString text = decoded->trimmed();
    if (text.isEmpty() || text.contains(kNoHistoryMarker)) {
        qInfo().noquote() << kNoHistory;
        return;
    }
    const QStringList commands = distinctCommands(text);
    m_model.history.assign(commands);
    qInfo().noquote() << kLoaded.arg(commands.size());
}

void HistoryLoader::fail(const QString &error)
{
    const bool clientOpen = m_model.sshClient && m_model.sshClient->isOpen();
    // A closed client is neither counted nor retried. Otherwise the failure is counted first, and
    // the one that reaches kMaxAttempts starts no further try. The warning below is written either
    // way.
    if (clientOpen && ++m_attempts < kMaxAttempts)
        m_model.getHistory();
    qWarning().noquote() << kFailed + error;
}

// Walks from the newest line back, so a repeated command keeps its latest place, then turns the
// list round again: "ls", "cd a", "ls" becomes "cd a", "ls".
QStringList HistoryLoader::distinctCommands(const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    QStringList newestFirst;
    QSet<QString> seen;
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        const QString command = line->trimmed();
        // Lines are compared after trimming, so "ls " and "ls" count as one. Skipping "#" also
        // drops the timestamp lines bash can write between commands.
        if (command.isEmpty() || command.startsWith(kComment) || seen.contains(command))
            continue;
        seen.insert(command);
        newestFirst.append(command);
    }
    return QStringList(newestFirst.crbegin(), newestFirst.crend());
}
