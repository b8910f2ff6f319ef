/*
 * Runs the last steps of a quit: it reads one setting, uploads first when that setting asks for
 * it, and then calls the exit function. Upload and exit are passed in as functions, and a running
 * flag drops repeated requests.
 */
#include "view/desktop/home/quit_flow.h"

#include "core/http/http_service.h"
#include "core/logic/config/config_service_logic.h"

#include <QCoreApplication>
#include <QDebug>

#include <utility>

namespace {
const QString kUploadFailed = QStringLiteral("The backup upload before quitting failed: %1");
} // namespace

QuitFlow::QuitFlow(ConfigServiceLogic &configs, Upload upload, Exit exit)
    : m_configs(configs), m_upload(std::move(upload)), m_exit(std::move(exit))
{
}

QuitFlow::Upload QuitFlow::defaultUpload()
{
    return [](std::function<void(Status)> done) { HttpService::shared().autoSync(std::move(done)); };
}

QuitFlow::Exit QuitFlow::defaultExit()
{
    return [] { QCoreApplication::exit(0); };
}

void QuitFlow::run()
{
    if (m_running)
        return;
    m_running = true;
    const Result<qint64> syncTime = m_configs.state.values.read(config_key::syncTime);
    // A setting that cannot be read counts as no upload, so the exit still follows.
    if (!syncTime)
        qWarning().noquote() << syncTime.error();
    if (syncTime && syncTime.value() == kSyncBeforeQuit)
        return uploadThenExit();
    finish();
}

void QuitFlow::uploadThenExit()
{
    // The callback keeps a pointer to this object, which must stay alive until the upload reports
    // back.
    m_upload([this](Status uploaded) {
        if (!uploaded)
            qWarning().noquote() << kUploadFailed.arg(uploaded.error());
        finish();
    });
}

void QuitFlow::finish()
{
    // Cleared before the call, so the flow can run again if the exit function returns.
    m_running = false;
    m_exit();
}
