#pragma once

#include "platform/platform_opener.h"

#include <QStringList>

// Notes the programs it is asked to start and the addresses it is asked to open, and starts and
// opens none.
class RecordingOpener : public PlatformOpener
{
public:
    explicit RecordingOpener(QStringList &started) : m_started(started) {}

    void startProgram(const QString &path, Started started) override
    {
        m_started.append(path);
        started(Status());
    }
    Status openUrl(const QUrl &url) override
    {
        m_started.append(url.toString());
        return {};
    }

private:
    QStringList &m_started;
};
