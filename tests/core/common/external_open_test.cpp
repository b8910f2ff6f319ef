/*
 * Checks which addresses may go to the operating system and how a refusal comes back, with a
 * recording opener standing in for the real one. The fixture hands the opener over to
 * PlatformOpener but keeps the list of calls, which the opener fills by reference. TearDown
 * therefore replaces the opener before that list is destroyed.
 */
#include "core/common/external_open.h"

#include "support/console_capture.h"
#include "platform/platform_opener.h"
#include "support/is_ok.h"

#include <gtest/gtest.h>


namespace {

// Records what would have gone to the operating system; accepts or refuses everything.
class RecordingOpener : public PlatformOpener
{
public:
    RecordingOpener(QStringList &calls, bool accepts) : m_calls(calls), m_accepts(accepts) {}

    Status openFile(const QString &path) override { return record(QStringLiteral("file ") + path); }
    Status openUrl(const QUrl &url) override { return record(QStringLiteral("url ") + url.toString()); }
    Status showInFolder(const QString &path) override { return record(QStringLiteral("folder ") + path); }
    // Calls back before returning, so a test can check the outcome without running an event loop.
    void startProgram(const QString &path, Started started) override { started(record(QStringLiteral("program ") + path)); }

private:
    Status record(const QString &call)
    {
        // Noted before the verdict, so refused requests are listed too.
        m_calls << call;
        return m_accepts ? Status() : Status::failure(QStringLiteral("refused"));
    }

    QStringList &m_calls;
    bool m_accepts;
};

class ExternalOpenTest : public ::testing::Test
{
protected:
    // Each call installs a new opener on the same list; calls recorded under the previous one stay
    // until a test clears them.
    void use(bool accepts) { PlatformOpener::replace(std::make_unique<RecordingOpener>(calls, accepts)); }
    void TearDown() override { PlatformOpener::replace(nullptr); }

    QStringList calls;
};

// Every screen that opens a link asks this one rule; only the preview of a note offers mail.
TEST_F(ExternalOpenTest, OnlyWebAddressesAndOfferedMailOpen)
{
    use(true);
    const struct
    {
        const char *url;
        bool web;
        bool mail;
    } cases[] = {
        {"https://example.com/notice?id=1", true, true},
        {"http://example.com", true, true},
        {"HTTPS://example.com", true, true},
        {"http:relative/page", false, false},
        {"https:///no-host", false, false},
        {"mailto:team@example.com", false, true},
        {"MAILTO:team@example.com", false, true},
        {"mailto:", false, false},
        {"file:///etc/passwd", false, false},
        {"javascript:alert(1)", false, false},
        {"data:text/html,<script>alert(1)</script>", false, false},
        {"ftp://example.com/x", false, false},
        {"ssh://host", false, false},
        {"ovrant://open?host=1", false, false},
        {"C:\\Windows\\System32\\calc.exe", false, false},
        {"relative/page", false, false},
        {"", false, false},
    };
    for (const auto &c : cases) {
        for (const auto links : {ExternalOpen::Links::Web, ExternalOpen::Links::WebAndMail}) {
            const bool opens = links == ExternalOpen::Links::Web ? c.web : c.mail;
            calls.clear();
            const Status status = ExternalOpen::openUrl(QString::fromLatin1(c.url), links);
            EXPECT_EQ(status.ok(), opens) << c.url;
            // The status alone wouldn't show an address that was passed on and then reported as
            // refused; the count does.
            EXPECT_EQ(calls.size(), opens ? 1 : 0) << c.url;
            if (!opens)
                EXPECT_EQ(status.error(), QStringLiteral("无法打开 URL: ") + QString::fromLatin1(c.url));
        }
    }
}

TEST_F(ExternalOpenTest, AUrlNobodyHandlesFailsWithItsText)
{
    use(false);
    // This address passes the rule, so the failure comes from the opener. The message names the
    // address and leaves out the opener's own "refused".
    const Status status = ExternalOpen::openUrl(QStringLiteral("https://example.com/x"));
    EXPECT_EQ(status.error(), QStringLiteral("无法打开 URL: https://example.com/x"));
    use(true);
    EXPECT_TRUE(isOk(ExternalOpen::openUrl(QUrl(QStringLiteral("https://example.com/x")))));
}

TEST_F(ExternalOpenTest, FilesAndProgramsGoToTheOpenerUnchanged)
{
    use(true);
    // Spaces, & and ^ mean something to command shells, so quoting or escaping added on the way
    // would show in the recorded path.
    const QString path = QStringLiteral("/tmp/a & b^c.log");
    EXPECT_TRUE(isOk(ExternalOpen::openWithDefaultProgram(path)));
    EXPECT_TRUE(isOk(ExternalOpen::showInFolder(path)));
    ConsoleCapture console;
    ExternalOpen::startExternalApp(QStringLiteral("/tmp/setup.exe"));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("file ") + path, QStringLiteral("folder ") + path,
                                  QStringLiteral("program /tmp/setup.exe")}));
    EXPECT_EQ(console.lines(), QStringList{QStringLiteral("External app started")});
}

TEST_F(ExternalOpenTest, AProgramThatCannotStartIsOnlyPrinted)
{
    use(false);
    ConsoleCapture console;
    ExternalOpen::startExternalApp(QStringLiteral("/tmp/setup.exe"));
    // The opener's own text reaches the console here, while openWithDefaultProgram() hands its
    // failure back as a status.
    EXPECT_EQ(console.lines(), QStringList{QStringLiteral("Error: refused")});
    EXPECT_FALSE(ExternalOpen::openWithDefaultProgram(QStringLiteral("/tmp/x")).ok());
}

} // namespace
