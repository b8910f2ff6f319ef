/*
 * Records terminal text to a log file, replacing screen-clearing sequences with a readable marker.
 * start() opens the file, write() splits the text into plain stretches and markers, and append()
 * puts each into the QFile and arms the flush timer. The file counts as open only while m_sink is
 * set, and stop() flushes before letting go of it. Failures go to the error hook and are not
 * returned to the writer.
 */
#include "term_recorder.h"

#include "core/common/error_hook.h"
#include "core/logic/term/term_log_folder.h"

#include <QDebug>
#include <QDir>
#include <QRegularExpression>

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

const QRegularExpression &clearSequence()
{
    // Matches ESC c, and ESC [ with optional digits and semicolons ending in H, f or J: ESC[2J and
    // ESC[10;5H match, the colour change ESC[31m does not.
    static const QRegularExpression sequence(QStringLiteral("(\\x1b\\[[0-9;]*[HfJ]|\\x1bc)"));
    return sequence;
}

} // namespace

QString TermRecorder::recordingName(const QDateTime &startTime, const QString &address)
{
    // The trailing plus folds a run of forbidden characters into one underscore, so "fe80::1"
    // becomes "fe80_1".
    static const QRegularExpression unsafe(QStringLiteral("[<>:\"/\\\\|?*\\x{0}-\\x{1F}\\x{7F}]+"));
    QString segment = QString(address).replace(unsafe, QStringLiteral("_"));
    return startTime.toString(QStringLiteral("yyyyMMddHHmmss")) + u'-' + segment;
}

TermRecorder::TermRecorder(QString name, QString folder)
    : m_name(std::move(name)), m_folder(folder.isEmpty() ? TermLogFolder::path() : std::move(folder))
{
    m_flushTimer.setSingleShot(true);
    m_flushTimer.setInterval(kFlushMs);
    m_flushTimer.callOnTimeout([this] { flush(); });
}

TermRecorder::~TermRecorder()
{
    stop();
}

QString TermRecorder::filePath() const
{
    return QDir(m_folder).filePath(m_name + QStringLiteral(".log"));
}

bool TermRecorder::start()
{
    // Starting again ends the recording in progress first, so its buffered text is flushed before
    // the file is reopened.
    stop();
    if (!QDir().mkpath(m_folder)) {
        ErrorHook::report(QStringLiteral("TermRecorder: cannot create the folder ") + m_folder);
        return false;
    }
    auto sink = std::make_unique<QFile>(filePath());
    // An existing file of another owner's making is narrowed too before anything is added to it.
    if (!sink->open(QIODevice::WriteOnly | QIODevice::Append, kOwnerOnly) || !sink->setPermissions(kOwnerOnly)) {
        ErrorHook::report(QStringLiteral("TermRecorder: cannot open ") + sink->fileName() + QStringLiteral(": ") +
                          sink->errorString());
        return false;
    }
    // Taken over only after both the open and the permission change succeeded; on the failure
    // paths the local pointer closes the file and isOpen() stays false.
    m_sink = std::move(sink);
    qDebug().noquote() << "TermRecorder: started for" << m_name;
    return true;
}

// Only the clearing sequences become the marker; the output around them is kept in place, and
// sequences that follow each other share one marker.
void TermRecorder::write(QStringView text)
{
    if (!isOpen())
        return;
    // Both forms of the pattern begin with ESC, so text without one skips the regular expression.
    if (!text.contains(u'\x1b')) {
        append(text);
        return;
    }
    // End of the last match. For "ab", ESC[H, ESC[2J, "cd": "ab" is appended, both sequences
    // gather in run, and after the loop one marker listing both is written, then "cd".
    qsizetype written = 0;
    QStringList run;
    QRegularExpressionMatchIterator matches = clearSequence().globalMatch(text);
    const auto flushRun = [&] {
        if (run.isEmpty())
            return;
        QString list = run.join(QStringLiteral(", "));
        // ESC is spelled out as visible characters, otherwise replaying the marker would clear the
        // screen after all.
        list.replace(u'\x1b', QStringLiteral("\\x1b"));
        append(kMarkerStart);
        append(list);
        append(kMarkerEnd);
        run.clear();
    };
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // Text between two matches ends the run, so its marker must be written before that text to
        // keep the order.
        if (match.capturedStart() > written) {
            flushRun();
            append(text.sliced(written, match.capturedStart() - written));
        }
        run.append(match.captured());
        written = match.capturedEnd();
    }
    flushRun();
    append(text.sliced(written));
}

void TermRecorder::stop()
{
    if (!m_sink)
        return;
    // The flush must come while m_sink is still set, since flush() does nothing without it.
    m_flushTimer.stop();
    flush();
    m_sink->close();
    m_sink.reset();
    qDebug().noquote() << "TermRecorder: stopped for" << m_name;
}

void TermRecorder::append(QStringView text)
{
    if (text.isEmpty())
        return;
    // Callers must have checked isOpen(), as m_sink is used here unchecked.
    if (m_sink->write(text.toUtf8()) < 0)
        return reportFailure();
    // A running timer is not restarted: pieces at 0, 400 and 900 ms are all flushed at 1000 ms.
    if (!m_flushTimer.isActive())
        m_flushTimer.start();
}

void TermRecorder::flush()
{
    if (m_sink && !m_sink->flush())
        reportFailure();
}

// Told once: a full disk would otherwise report every chunk.
void TermRecorder::reportFailure()
{
    if (m_writeFailed)
        return;
    m_writeFailed = true;
    ErrorHook::report(QStringLiteral("TermRecorder: cannot write ") + m_sink->fileName() + QStringLiteral(": ") +
                      m_sink->errorString());
}
