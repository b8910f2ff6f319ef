/*
 * Feeds tables of literal inputs to two translations of release data: a download URL becomes a
 * local file name, and a reply body, read through ApiEnvelope::fromBody(), becomes an optional
 * release. A row holds the input and the expected result, so a new case needs no further test
 * code.
 */
#include "core/logic/configs/installer_file_name.h"
#include "core/logic/configs/version_reply.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

TEST(InstallerFileName, IsOnePlainSegmentOfTheUrl)
{
    // Escaped separators count as separators: "..%2F..%2Fevil.exe" leaves only "evil.exe". The
    // query is dropped, and ":" and "*" each become "_". An empty name, one of dots alone or a
    // device name gives the fallback, and "lpt1.exe" shows that an extension does not change that.
    const struct
    {
        const char *url;
        const char *name;
    } cases[] = {
        {"https://x.com/dl/Ovrant-2.1.2.exe", "Ovrant-2.1.2.exe"},
        {"https://x.com/dl/Ovrant%20Setup.exe?sig=1", "Ovrant Setup.exe"},
        {"https://x.com/dl/..%2F..%2Fevil.exe", "evil.exe"},
        {"https://x.com/dl/..%5C..%5Cevil.exe", "evil.exe"},
        {"https://x.com/dl/a%3Ab%2A.exe", "a_b_.exe"},
        {"https://x.com/dl/", "Ovrant-installer.exe"},
        {"https://x.com", "Ovrant-installer.exe"},
        {"https://x.com/dl/..", "Ovrant-installer.exe"},
        {"https://x.com/dl/...", "Ovrant-installer.exe"},
        {"https://x.com/dl/CON", "Ovrant-installer.exe"},
        {"https://x.com/dl/lpt1.exe", "Ovrant-installer.exe"},
        {"https://x.com/dl/console.exe", "console.exe"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(InstallerFileName::of(QUrl(QString::fromUtf8(c.url))), QString::fromUtf8(c.name));
    }
}

TEST(VersionReply, NamesAReleaseOnlyWithAWholeNumberAndATextUrl)
{
    const struct
    {
        const char *body;
        // Empty where the body must give no release, as for 20.5 or the text "20".
        std::optional<qint64> number;
    } cases[] = {
        {R"({"success":true,"data":{"versNum":20,"downUrl":"https://x/a.exe","note":"n"}})", 20},
        {R"({"success":true,"data":{"versNum":20,"downUrl":"https://x/a.exe"}})", 20},
        {R"({"success":true,"data":{"versNum":"20","downUrl":"https://x/a.exe"}})", {}},
        {R"({"success":true,"data":{"versNum":20.5,"downUrl":"https://x/a.exe"}})", {}},
        {R"({"success":true,"data":{"versNum":20,"downUrl":7}})", {}},
        {R"({"success":true,"data":{"versNum":20}})", {}},
        {R"({"success":true,"data":[20]})", {}},
        {R"({"success":true})", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        const std::optional<VersionReply> release = VersionReply::from(ApiEnvelope::fromBody(c.body));
        // Checked before the numbers, because *c.number may be read only when it holds a value.
        ASSERT_EQ(release.has_value(), c.number.has_value());
        if (release)
            EXPECT_EQ(release->versNum, *c.number);
    }
}
