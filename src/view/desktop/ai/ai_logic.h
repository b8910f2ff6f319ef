#pragma once

#include "core/http/ai_api.h"
#include "view/desktop/ai/ai_state.h"

#include <QStringView>
#include <QUrl>

// The assistant's controller. QtCore only: the panel's buttons, the side menu's entry and the
// terminal act through it. The arrows either move the panel to the other side or, pointing off
// the side it is on, push it out.
class AiLogic
{
public:
    // Where the answer would be, once the stream has given up.
    static constexpr QStringView kNoAnswer = u"未能获取回答：暂时无法连接在线服务，请稍后重试。";

    // The online service's address of the registered client, or the product's own.
    AiLogic();
    explicit AiLogic(const QUrl &baseUrl, AiRetryDelay retryDelay = AiRetryDelay());

    AiState &state() { return m_state; }

    void toggleVisible() { m_state.visible.set(!m_state.visible.value()); }
    void hide() { m_state.visible.set(false); }

    // Shows the panel and starts streaming the answer into a new assistant message of its own,
    // while earlier answers go on filling theirs.
    void sendMessage(const QString &question);

    void pressLeftArrow();
    void pressRightArrow();

private:
    void addToAnswer(qsizetype index, const QString &data, bool replace);

    AiState m_state;
    AiApi m_api;
};
