#pragma once

#include "core/model/api_envelope.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// One e-mail code button: asks the service to mail a code, then stays disabled while its
// counter falls once a second (from 120 the first time, 60 after). A refused request, one with
// no reply, and one whose reply does not come within kReplyLimitS seconds re-enable it at once.
class EmailCodeButtonState : public QObject
{
    Q_OBJECT
public:
    // A source of one tick a second; the tests drive it by hand.
    class Clock
    {
    public:
        virtual ~Clock() = default;
        virtual void start(std::function<void()> tick) = 0;
        virtual void stop() = 0;
    };
    using Reply = std::function<void(std::optional<ApiEnvelope>)>;
    using Send = std::function<void(const QString &email, Reply reply)>;

    static constexpr int kFirstCount = 120;
    static constexpr int kLaterCount = 60;
    static constexpr int kReplyLimitS = 30;
    static constexpr char kIdleLabel[] = "获取验证码";
    static constexpr char kCountingSuffix[] = " 秒后重试";
    static constexpr char kFailedTitle[] = "获取失败";
    static constexpr char kNoEmail[] = "请输入邮箱";
    static constexpr char kNoReply[] = "未能连接到服务，请稍后重试";
    static constexpr int kToastMs = 3000;

    // By default a 1 s timer and UserApi::sendEmailCode.
    explicit EmailCodeButtonState(std::unique_ptr<Clock> clock = {}, Send send = {});
    ~EmailCodeButtonState() override;

    // The button's press with the text of its e-mail field.
    void press(const QString &email);

    bool isEnabled() const { return !m_waiting; }
    QString label() const;
    int counter() const { return m_counter; }

signals:
    void changed();

private:
    void answered(std::optional<ApiEnvelope> reply);
    void tick();
    void giveUp();

    std::unique_ptr<Clock> m_clock;
    Send m_send;
    int m_counter = kFirstCount;
    bool m_waiting = false;
    bool m_counting = false;
    int m_secondsWaited = 0;
    // Raised by each press and give-up: a late reply to an earlier one is dropped.
    int m_request = 0;
};
