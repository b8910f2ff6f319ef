#include "session_fixture.h"

#include "core/common/locator.h"
#include "core/logic/certificate/certificate_service_logic.h"
#include "core/logic/host/host_service_logic.h"
#include "core/model/term_model.h"
#include "core/session/hop_resolver.h"

#include <gtest/gtest.h>

namespace {

class HopResolverTest : public SessionFixture
{
};

// Whatever password the host stores is what the login offers, an empty one included; none stored, none offered.
TEST_F(HopResolverTest, HopCarriesTheStoredPasswordAsItIs)
{
    const HopResolver resolver(Locator::get<HostServiceLogic>(), Locator::get<CertificateServiceLogic>());
    const std::optional<QString> passwords[] = {std::nullopt, QString(QLatin1String("")), QStringLiteral("secret")};
    for (const std::optional<QString> &stored : passwords) {
        HostModel host;
        host.password = stored;
        const Result<SshHop> resolved = resolver.hopOf(host);
        ASSERT_TRUE(resolved.ok());
        const SshHop &hop = resolved.value();
        EXPECT_EQ(hop.password.has_value(), stored.has_value()) << stored.value_or(QStringLiteral("(none)")).toStdString();
        EXPECT_EQ(hop.password.value_or(QStringLiteral("(none)")), stored.value_or(QStringLiteral("(none)")));
    }
}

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
        // The jump host is stored again: the session reads it from the repository.
        jump->port = c.jumpPort;
        storeHost(jump);
        target->port = c.targetPort;
        target->jumpHostIds = c.chained ? std::optional(QStringList{jump->id}) : std::nullopt;
        TermModel &model = openSession(target);
        model.reConnect(*this);
        // Refused before any network wait, so the attempt may be over already.
        ASSERT_TRUE(waitFor([&] { return model.status.value() == TermStatus::Disconnected; }));
        ASSERT_FALSE(printed().isEmpty());
        EXPECT_TRUE(printed().last().startsWith(QStringLiteral("Connection Failed: port ")))
            << printed().join(QString()).toStdString();
        EXPECT_TRUE(printed().last().contains(QStringLiteral("outside 1-65535")));
    }
    EXPECT_EQ(sshd.log().count(QStringLiteral("Accepted publickey")), 0);
}

} // namespace
