/*
 * Wires a ZMODEM engine to the handlers that deal with its file offers and requests, and forwards
 * shell and user bytes to that engine.
 */
#include "zmodem_stage.h"

#include "session_services.h"
#include "core/common/locator.h"

namespace {

ZmodemFileHandlers handlers(ZmodemStage::Print print)
{
    const SessionServices *services = Locator::find<SessionServices>();
    // Without registered services the handlers get null pickers.
    if (!services)
        return ZmodemFileHandlers(std::move(print), nullptr, nullptr);
    return ZmodemFileHandlers(std::move(print), services->zmodemFolderPicker, services->zmodemFilePicker);
}

} // namespace

// The engine's callbacks capture this and use m_handlers, which is declared first and so is built
// before the engine and destroyed after it.
ZmodemStage::ZmodemStage(Pass toTerminal, Pass toShell, Print print)
    : m_handlers(handlers(std::move(print))),
      m_engine(std::move(toTerminal), std::move(toShell),
               [this](std::shared_ptr<ZmodemIncomingOffer> offer) { m_handlers.handleFileOffer(offer); },
               [this](std::shared_ptr<ZmodemFileRequest> request) { m_handlers.handleFileRequest(request); })
{
}

void ZmodemStage::fromShell(QByteArrayView chunk)
{
    m_engine.fromShell(chunk);
}

void ZmodemStage::fromUser(QByteArrayView bytes)
{
    m_engine.fromUser(bytes);
}
