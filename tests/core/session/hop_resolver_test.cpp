#include "session_fixture.h"

#include "core/common/locator.h"
#include "core/logic/certificate/certificate_service_logic.h"
#include "core/logic/host/host_service_logic.h"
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
        const SshHop hop = resolver.hopOf(host);
        EXPECT_EQ(hop.password.has_value(), stored.has_value()) << stored.value_or(QStringLiteral("(none)")).toStdString();
        EXPECT_EQ(hop.password.value_or(QStringLiteral("(none)")), stored.value_or(QStringLiteral("(none)")));
    }
}

} // namespace
