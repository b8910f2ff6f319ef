/*
 * Runs a code request through three states: idle, waiting for the reply (m_waiting) and counting
 * down (m_waiting and m_counting). One clock serves both busy states: tick() first measures the
 * wait for the reply, then lowers the counter. A refusal, a missing reply and a timeout all end in
 * answered(), which returns to idle.
 */
#include "view/desktop/user/email_code_button_state.h"

#include "core/common/toast.h"
#include "core/http/user_api.h"

#include <QPointer>
#include <QTimer>

namespace {
constexpr int kTickMs = 1000;

class TimerClock : public EmailCodeButtonState::Clock
{
public:
    void start(std::function<void()> tick) override
    {
        // Drops the callback of the previous start; otherwise each restart would add another and a
        // second would count more than once.
        m_timer.disconnect();
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(tick));
        m_timer.start(kTickMs);
    }
    void stop() override { m_timer.stop(); }

private:
    QTimer m_timer;
};

void sendCode(const QString &email, EmailCodeButtonState::Reply reply)
{
    UserApi::sendEmailCode({{QStringLiteral("email"), email}}, std::move(reply));
}

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}
} // namespace

EmailCodeButtonState::EmailCodeButtonState(std::unique_ptr<Clock> clock, Send send)
    : m_clock(clock ? std::move(clock) : std::make_unique<TimerClock>()), m_send(send ? std::move(send) : sendCode)
{
}

EmailCodeButtonState::~EmailCodeButtonState()
{
    // The tick callbacks hold a plain pointer to this object, so the clock must not fire any more.
    m_clock->stop();
}

QString EmailCodeButtonState::label() const
{
    return m_waiting ? QString::number(m_counter) + text(kCountingSuffix) : text(kIdleLabel);
}

void EmailCodeButtonState::press(const QString &email)
{
    if (m_waiting)
        return;
    if (email.isEmpty())
        return Toast::show(text(kFailedTitle), text(kNoEmail), Toast::Kind::Error, kToastMs);
    m_waiting = true;
    m_counting = false;
    m_secondsWaited = 0;
    // State and clock are set before the send, so a reply given during the call finds m_waiting
    // true and is not dropped.
    const int request = ++m_request;
    emit changed();
    m_clock->start([this] { tick(); });
    m_send(email, [alive = QPointer<EmailCodeButtonState>(this), request](std::optional<ApiEnvelope> reply) {
        if (alive && alive->m_request == request)
            alive->answered(std::move(reply));
    });
}

void EmailCodeButtonState::answered(std::optional<ApiEnvelope> reply)
{
    // Drops a second reply to the same request: an accepted one has set m_counting, a refused one
    // has cleared m_waiting.
    if (!m_waiting || m_counting)
        return;
    if (reply && reply->success()) {
        // No changed() here: the label has shown the full count since the press. A refusal leaves
        // m_counter alone, so the next try starts from the same number.
        m_counting = true;
        // The countdown's seconds run from the reply.
        m_clock->stop();
        m_clock->start([this] { tick(); });
        return;
    }
    Toast::show(text(kFailedTitle), reply ? reply->message() : text(kNoReply), Toast::Kind::Error, kToastMs);
    m_clock->stop();
    m_waiting = false;
    emit changed();
}

void EmailCodeButtonState::tick()
{
    if (!m_counting) {
        if (++m_secondsWaited >= kReplyLimitS)
            giveUp();
        return;
    }
    // Zero is shown for a second too: from 120, the 120th tick shows 0 and the 121st enables the
    // button and sets 60 for the next round.
    if (m_counter < 1) {
        m_waiting = false;
        m_counting = false;
        m_counter = kLaterCount;
        m_clock->stop();
    } else {
        --m_counter;
    }
    emit changed();
}

void EmailCodeButtonState::giveUp()
{
    // Press 1 that times out makes the number 2, so its late reply no longer matches. answered()
    // then treats the timeout as no reply.
    ++m_request;
    answered(std::nullopt);
}
