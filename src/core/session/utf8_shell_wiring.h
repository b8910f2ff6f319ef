#pragma once

#include "zmodem_stage.h"

#include <QObject>

class DataWrittenSink;
class SshConnection;
class TermModel;

// The shell of a UTF-8 session joined to its terminal: output through the ZMODEM stage into the session's
// output pipeline, each chunk announced with an empty event; typed bytes through the stage to the shell.
class Utf8ShellWiring : public QObject
{
    Q_OBJECT

public:
    Utf8ShellWiring(TermModel &model, SshConnection &client, DataWrittenSink &dataWritten);
    ~Utf8ShellWiring() override;

    void onOutput(const QByteArray &chunk);

private:
    TermModel &m_model;
    ZmodemStage m_stage;
};
