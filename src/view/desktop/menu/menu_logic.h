#pragma once

#include "core/http/notice_api.h"
#include "view/desktop/menu/menu_state.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>

// The side menu's controller. QtCore only, header-only: the online service's client in the
// core library selects entries too.
class MenuLogic
{
public:
    MenuState &state() { return m_state; }

    // Any key is taken, also one that no entry has.
    void selectMenu(const QString &key) { m_state.selectedKey.set(key); }
    void setHover(std::optional<QString> key) { m_state.hoverKey.set(std::move(key)); }

    // A refused request or none at all keeps the notice shown so far. done, when given, runs
    // once the request is over.
    void loadNotice(std::function<void()> done = {})
    {
        NoticeApi::getNew([this, done = std::move(done)](std::optional<ApiEnvelope> reply) {
            if (reply && reply->success()) {
                const QJsonValue data = reply->data();
                m_state.notice.set(data.isObject() ? std::optional(data.toObject()) : std::nullopt);
            }
            if (done)
                done();
        });
    }

private:
    MenuState m_state;
};
