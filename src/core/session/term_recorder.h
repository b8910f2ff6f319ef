#pragma once

#include <QString>
#include <QStringView>

// One recording of a session's output, named <yyyyMMddHHmmss>-<host address>. The recording issue gives it
// its file; until then it keeps its name and lets the text go.
class TermRecorder
{
public:
    explicit TermRecorder(QString name);
    virtual ~TermRecorder() = default;

    const QString &name() const { return m_name; }
    void start();
    // Each piece of decoded output, as the session's pipeline hands it over.
    virtual void write(QStringView text);
    void stop();

private:
    QString m_name;
};
