#include "session_fixture.h"

#include "core/model/term_model.h"

#include <gtest/gtest.h>

namespace {

using HopResolverTest = SessionFixture;

// Cut to 16 bits, a stored port of 65536 + p would reach whatever listens on p; -1 would reach 65535.
TEST_F(HopResolverTest, PortsOutsideTheRangeFailTheAttemptBeforeAnythingConnects)
{
    SshdFixture sshd;
    ASSERT_TRUE(sshd.start().ok());
    const std::shared_ptr<HostModel> jump = storeHost(sshd, QStringLiteral("jump"));
    const std::shared_ptr<HostModel> target = storeHost(sshd, QStringLiteral("target"));
    const qint64 wrapped = sshd.port() + 65536;
    const struct
    {
        const char *name;
        qint64 jumpPort;
        qint64 targetPort;
        bool chained;
    } cases[] = {
        {"target wraps onto the server", sshd.port(), wrapped, false},
        {"negative target port", sshd.port(), -1, false},
        {"target port 0", sshd.port(), 0, false},
        {"jump host wraps onto the server", wrapped, sshd.port(), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        jump->port = c.jumpPort;
        target->port = c.targetPort;
        target->jumpHostIds = c.chained ? std::optional(QStringList{jump->id}) : std::nullopt;
        TermModel &model = openSession(target);
        model.reConnect(*this);
        // Refused before any network wait, so the attempt may be over already.
        ASSERT_TRUE(waitFor([&] { return model.status.value() == TermModel::kDisconnected; }));
        ASSERT_FALSE(printed().isEmpty());
        EXPECT_TRUE(printed().last().startsWith(QStringLiteral("Connection Failed: port ")))
            << printed().join(QString()).toStdString();
        EXPECT_TRUE(printed().last().contains(QStringLiteral("outside 1-65535")));
    }
    EXPECT_EQ(sshd.log().count(QStringLiteral("Accepted publickey")), 0);
}

} // namespace
