#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringView>
#include <QTimer>

#include <memory>

// One recording of a session's output, named <yyyyMMddHHmmss>-<host address>, appended to
// <name>.log in the recordings folder. Output that clears or resets the screen is written as a
// visible marker line, so a replay never wipes what came before. Output is gathered in memory and
// reaches the file within kFlushMs of its arrival, and at stop.
class TermRecorder
{
public:
    static constexpr int kFlushMs = 1000;
    static constexpr QStringView kMarkerStart{u"\n\u23F9\uFE0F ---- 清屏/重置命令触发（检测到控制序列: "};
    static constexpr QStringView kMarkerEnd{u"）----\n\n"};

    // The recording's name: the local time as yyyyMMddHHmmss, "-" and the address as one file-name
    // segment (no separators, no characters a file name cannot hold).
    static QString recordingName(const QDateTime &startTime, const QString &address);

    // `folder` empty: the recordings folder under the user's Documents folder.
    explicit TermRecorder(QString name, QString folder = {});
    virtual ~TermRecorder();
    TermRecorder(const TermRecorder &) = delete;
    TermRecorder &operator=(const TermRecorder &) = delete;

    const QString &name() const { return m_name; }
    QString filePath() const;
    // Opens the file for appending, readable and writable by its owner only. A failure goes to the
    // error hook and leaves the recorder closed.
    bool start();
    bool isOpen() const { return m_sink && m_sink->isOpen(); }
    // Each piece of decoded output, as the session's pipeline hands it over; dropped while closed.
    virtual void write(QStringView text);
    void stop();

private:
    void append(QStringView text);
    void flush();
    void reportFailure();

    QString m_name;
    QString m_folder;
    std::unique_ptr<QFile> m_sink;
    // Started by the first output after a flush, so a steady stream is flushed once per period.
    QTimer m_flushTimer;
    bool m_writeFailed = false;
};
