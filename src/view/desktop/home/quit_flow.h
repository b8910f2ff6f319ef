#pragma once

#include "base/result.h"

#include <functional>

class ConfigServiceLogic;

// What follows a confirmed quit: the last backup upload when the settings ask for it, then the
// end of the process. Its failure is only printed: quitting must not hang on the network.
class QuitFlow
{
public:
    using Upload = std::function<void(std::function<void(Status)> done)>;
    using Exit = std::function<void()>;

    // The choice "软件关闭前": back up when the program closes.
    static constexpr qint64 kSyncBeforeQuit = 1;

    QuitFlow(ConfigServiceLogic &configs, Upload upload, Exit exit);

    // Upload (the HTTP service's backup) and exit (ending the event loop with 0).
    static Upload defaultUpload();
    static Exit defaultExit();

    // True from the confirmation until the exit.
    bool isRunning() const { return m_running; }
    void run();

private:
    void uploadThenExit();
    void finish();

    ConfigServiceLogic &m_configs;
    Upload m_upload;
    Exit m_exit;
    bool m_running = false;
};
