#pragma once

#include <memory>

class DataWrittenSink;
class SshRoad;
class TermModel;

// Where a session's connection attempts start and its connection ends. One attempt at a time: a call while
// one is under way does nothing (a hanging attempt ends by its time-out or by close()). A new attempt first
// closes the whole earlier connection, so two shells never feed one terminal.
class SessionConnector
{
public:
    explicit SessionConnector(TermModel &model);
    ~SessionConnector();

    void reConnect(DataWrittenSink &dataWritten);
    void close();

private:
    void connect(DataWrittenSink &dataWritten);

    TermModel &m_model;
    bool m_attempting = false;
    std::unique_ptr<SshRoad> m_road;
};
