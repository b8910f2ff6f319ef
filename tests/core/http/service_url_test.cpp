/*
 * Checks the two jobs of ServiceUrl: deciding whether a URL belongs to the service, and building
 * request URLs from a base, a path and query values. Both tests are tables, and a new rule is best
 * added as a row with its expected result.
 */
#include "core/http/service_url.h"

#include <gtest/gtest.h>

TEST(ServiceUrlTest, HoldsOnlyUrlsOfItsOriginBelowItsPath)
{
    const ServiceUrl service(QUrl("https://api.example.com/v1"));
    // Scheme, host, port and path all count. Port 443 is the default for https and the host
    // ignores case, so "API.example.com:443" is held. The path is matched by whole segments:
    // "/v1x" merely begins with the same characters, and "/v1/../admin" really leads to "/admin".
    const struct
    {
        const char *url;
        bool held;
    } cases[] = {
        {"https://api.example.com/v1", true},
        {"https://api.example.com/v1/", true},
        {"https://api.example.com/v1/user?x=1", true},
        {"https://API.example.com:443/v1/user", true},
        {"https://api.example.com/v1x", false},
        {"https://api.example.com/v", false},
        {"https://api.example.com/", false},
        {"https://api.example.com/v1/../admin", false},
        {"http://api.example.com/v1/user", false},
        {"https://api.example.com:8443/v1/user", false},
        {"https://api.example.com.evil.test/v1/user", false},
        {"https://evil.test/v1/user", false},
        {"https://evil.test/https://api.example.com/v1", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(service.contains(QUrl(c.url)), c.held) << c.url;
    EXPECT_TRUE(ServiceUrl(QUrl("https://api.example.com")).contains(QUrl("https://api.example.com/any/path")));
}

TEST(ServiceUrlTest, JoinsPathsAndQueries)
{
    const struct
    {
        const char *base;
        QString path;
        // QVariantMap sorts by key, which is why current comes before keyword in the expected URL
        // although the row names keyword first.
        QVariantMap query;
        const char *url;
    } cases[] = {
        {"https://api.example.com", "/user", {}, "https://api.example.com/user"},
        {"https://api.example.com/", "user", {}, "https://api.example.com/user"},
        {"https://api.example.com/v1/", "//user", {}, "https://api.example.com/v1/user"},
        {"https://api.example.com", "https://cdn.test/a.exe", {}, "https://cdn.test/a.exe"},
        {"https://api.example.com", "/command/page", {{"keyword", "a b&c=d+"}, {"current", 2}},
         "https://api.example.com/command/page?current=2&keyword=a%20b%26c%3Dd%2B"},
        {"https://api.example.com", "/user/email-code?lang=zh", {{"email", "a@b.c"}},
         "https://api.example.com/user/email-code?lang=zh&email=a%40b.c"},
        {"https://api.example.com", "/synV2/remove/" + ServiceUrl::segment("a/b?c#d"), {},
         "https://api.example.com/synV2/remove/a%2Fb%3Fc%23d"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const Result<QUrl> url = ServiceUrl(QUrl(c.base)).resolve(c.path, c.query);
        ASSERT_TRUE(url) << url.error().toStdString();
        // Compares the encoded bytes, because the escapes matter: an unescaped & or + in a value
        // would change how the query is read, and the slash in a segment has to stay %2F.
        EXPECT_EQ(url.value().toEncoded(), c.url);
    }
}
