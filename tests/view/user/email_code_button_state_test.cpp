/*
 * Exercises the countdown and reply handling of the code button's state without real time or
 * network. The fixture hands the state a clock and a sender that only record what they are given;
 * the test then plays the passing seconds with ticks() and the service with answer(). Both need a
 * press first, because the press is what supplies the callbacks they invoke.
 */
#include "core/common/toast.h"
#include "view/desktop/user/email_code_button_state.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Ticks by hand; started tells whether a timer runs.
class HandClock : public EmailCodeButtonState::Clock
{
public:
    // Holds references to the fixture's variables because the state owns the clock: the test can
    // still read the running flag after the state and its clock are destroyed.
    explicit HandClock(std::function<void()> &tick, bool &started) : m_tick(tick), m_started(started) {}
    void start(std::function<void()> tick) override
    {
        m_tick = std::move(tick);
        m_started = true;
    }
    // Only the flag changes; the stored callback stays, so a test must read the flag to learn that
    // the timer stopped.
    void stop() override { m_started = false; }

private:
    std::function<void()> &m_tick;
    bool &m_started;
};

class EmailCodeButtonStateTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        Toast::setHandler([this](const QString &title, const QString &message, Toast::Kind, int) {
            toasts.append(title + u'/' + message);
        });
    }
    // The handler captures the fixture, so it has to be removed before the fixture goes away.
    void TearDown() override { Toast::setHandler({}); }

    // Each state built here shares the fixture's tick, flag and pending reply, so a test works
    // with one at a time.
    std::unique_ptr<EmailCodeButtonState> make()
    {
        return std::make_unique<EmailCodeButtonState>(std::make_unique<HandClock>(tick, running),
                                                      [this](const QString &email, EmailCodeButtonState::Reply reply) {
                                                          sent.append(email);
                                                          pending = std::move(reply);
                                                      });
    }
    void answer(std::optional<ApiEnvelope> reply)
    {
        // The reply is taken out and the slot emptied before the call, so a press made from inside
        // the reply could store a new one without losing it.
        EmailCodeButtonState::Reply taken = std::move(pending);
        pending = {};
        taken(std::move(reply));
    }
    static ApiEnvelope envelope(const char *json) { return ApiEnvelope::fromBody(QByteArray(json)); }
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            tick();
    }

    std::function<void()> tick;
    bool running = false;
    EmailCodeButtonState::Reply pending;
    QStringList sent;
    QStringList toasts;
};

} // namespace

TEST_F(EmailCodeButtonStateTest, CountsDownFrom120ThenFrom60)
{
    auto button = make();
    EXPECT_EQ(button->label(), QStringLiteral("获取验证码"));
    button->press(QStringLiteral("a@x"));
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->label(), QStringLiteral("120 秒后重试"));
    answer(envelope(R"({"success":true})"));
    struct Step
    {
        int ticks;
        const char *label;
        bool enabled;
    };
    // Steps add up: 1 tick leads from 120 to 119, 118 more to 1, one to 0, and the 121st enables
    // the button. Zero is thus shown for a full tick.
    const Step steps[] = {
        {1, "119 秒后重试", false}, {118, "1 秒后重试", false}, {1, "0 秒后重试", false}, {1, "获取验证码", true}};
    for (const Step &step : steps) {
        ticks(step.ticks);
        EXPECT_EQ(button->label(), QString::fromUtf8(step.label));
        EXPECT_EQ(button->isEnabled(), step.enabled) << step.label;
    }
    EXPECT_FALSE(running);
    button->press(QStringLiteral("a@x"));
    EXPECT_EQ(button->label(), QStringLiteral("60 秒后重试"));
    answer(envelope(R"({"success":true})"));
    // The second round starts at 60, so 60 ticks reach 0 and one more enables the button.
    ticks(61);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(sent, (QStringList{"a@x", "a@x"}));
}

TEST_F(EmailCodeButtonStateTest, EveryFailureReenablesTheButton)
{
    struct Case
    {
        const char *name;
        std::function<void(EmailCodeButtonStateTest &)> fail;
        const char *toast;
    };
    const Case cases[] = {
        {"refused", [](auto &t) { t.answer(envelope(R"({"success":false,"message":"发送太频繁"})")); },
         "获取失败/发送太频繁"},
        {"no reply", [](auto &t) { t.answer(std::nullopt); }, "获取失败/未能连接到服务，请稍后重试"},
        {"stalled", [](auto &t) { t.ticks(EmailCodeButtonState::kReplyLimitS); }, "获取失败/未能连接到服务，请稍后重试"},
    };
    for (const Case &each : cases) {
        toasts.clear();
        auto button = make();
        button->press(QStringLiteral("a@x"));
        // Copied before the failure, because answer() moves the pending reply out. It serves below
        // as a second reply in the first two cases and as a late one in the stalled case.
        const EmailCodeButtonState::Reply late = pending;
        each.fail(*this);
        EXPECT_TRUE(button->isEnabled()) << each.name;
        EXPECT_FALSE(running) << each.name;
        // Back at 120, so a failed attempt does not count as the first round and shorten the next
        // wait to 60.
        EXPECT_EQ(button->counter(), 120) << each.name;
        EXPECT_EQ(toasts, QStringList{QString::fromUtf8(each.toast)}) << each.name;
        // A reply after giving up (or a second one) changes nothing.
        late(envelope(R"({"success":true})"));
        EXPECT_TRUE(button->isEnabled()) << each.name;
    }
}

TEST_F(EmailCodeButtonStateTest, AnEmptyAddressSendsNothing)
{
    auto button = make();
    button->press(QString());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(toasts, QStringList{QStringLiteral("获取失败/请输入邮箱")});
}

TEST_F(EmailCodeButtonStateTest, AReplyAfterTheButtonIsGoneIsDropped)
{
    auto button = make();
    button->press(QStringLiteral("a@x"));
    EmailCodeButtonState::Reply reply = pending;
    button.reset();
    EXPECT_FALSE(running) << "the page's timer stops with it";
    // The call itself is the check: it must return without touching the destroyed state.
    reply(envelope(R"({"success":true})"));
}
