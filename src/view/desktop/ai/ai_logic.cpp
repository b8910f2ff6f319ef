/*
 * Turns a question into two list entries and feeds the streamed reply into the second. sendMessage
 * appends both, shows the panel and connects the stream's signals to addToAnswer, which rewrites
 * that entry and asks the list to scroll. The arrow handlers touch only the visible and onRight
 * flags, and the views react to those.
 */
#include "view/desktop/ai/ai_logic.h"

#include "core/common/locator.h"
#include "core/http/ai_stream.h"
#include "core/http/http_service.h"

#include <memory>

namespace {
QUrl serviceUrl()
{
    if (HttpService *service = Locator::find<HttpService>())
        return service->client().service().base();
    return HttpService::defaultBaseUrl();
}
}

AiLogic::AiLogic() : AiLogic(serviceUrl()) {}

AiLogic::AiLogic(const QUrl &baseUrl, AiRetryDelay retryDelay) : m_api(baseUrl, retryDelay) {}

void AiLogic::sendMessage(const QString &question)
{
    m_state.messages.append({AiMessage::kUserRole, question});
    m_state.messages.append({AiMessage::kAiRole, QString()});
    // The callbacks keep an index, which stays right because messages are only appended. With just
    // the welcome message present, the question lands at 1 and its answer at 2; a second question
    // leaves both where they are.
    const qsizetype answer = m_state.messages.size() - 1;
    m_state.visible.set(true);
    AiStream *stream = m_api.ask(question);
    // After a retry the next event starts the answer over.
    auto restart = std::make_shared<bool>(false);
    QObject::connect(stream, &AiStream::retrying, stream, [restart] { *restart = true; });
    QObject::connect(stream, &AiStream::eventReceived, stream, [this, answer, restart](const QString &data) {
        addToAnswer(answer, data, std::exchange(*restart, false));
    });
    // Below what came before a break, or alone in a bubble that stayed empty.
    QObject::connect(stream, &AiStream::failed, stream, [this, answer] {
        const bool empty = m_state.messages.at(answer).message.isEmpty();
        addToAnswer(answer, empty ? kNoAnswer.toString() : QStringLiteral("\n\n") + kNoAnswer.toString(), false);
    });
}

void AiLogic::addToAnswer(qsizetype index, const QString &data, bool replace)
{
    // An empty piece changes nothing unless it replaces, when it has to clear the old text.
    if (!data.isEmpty() || replace) {
        AiMessage message = m_state.messages.at(index);
        message.message = replace ? data : message.message + data;
        m_state.messages.replace(index, std::move(message));
    }
    m_state.scrollToEnd.refresh();
}

void AiLogic::pressLeftArrow()
{
    if (m_state.onRight.value())
        return m_state.onRight.set(false);
    hide();
}

void AiLogic::pressRightArrow()
{
    if (m_state.onRight.value())
        return hide();
    m_state.onRight.set(true);
}
