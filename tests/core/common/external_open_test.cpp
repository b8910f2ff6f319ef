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
    void startProgram(const QString &path, Started started) override { started(record(QStringLiteral("program ") + path)); }

private:
    Status record(const QString &call)
    {
        m_calls << call;
        return m_accepts ? Status() : Status::failure(QStringLiteral("refused"));
    }

    QStringList &m_calls;
    bool m_accepts;
};

class ExternalOpenTest : public ::testing::Test
{
protected:
    void use(bool accepts) { PlatformOpener::replace(std::make_unique<RecordingOpener>(calls, accepts)); }
    void TearDown() override { PlatformOpener::replace(nullptr); }

    QStringList calls;
};

TEST_F(ExternalOpenTest, ServiceLinksOpenOnlyAsWebAddresses)
{
    use(true);
    const struct
    {
        const char *url;
        bool opened;
    } cases[] = {
        {"https://example.com/notice?id=1", true},
        {"http://example.com", true},
        {"HTTPS://example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/x", false},
        {"C:\\Windows\\System32\\calc.exe", false},
        {"", false},
    };
    for (const auto &c : cases) {
        calls.clear();
        const Status status = ExternalOpen::openServiceUrl(QString::fromLatin1(c.url));
        EXPECT_EQ(status.ok(), c.opened) << c.url;
        EXPECT_EQ(calls.size(), c.opened ? 1 : 0) << c.url;
        if (!c.opened)
            EXPECT_EQ(status.error(), QStringLiteral("无法打开 URL: ") + QString::fromLatin1(c.url));
    }
}

TEST_F(ExternalOpenTest, AUrlNobodyHandlesFailsWithItsText)
{
    use(false);
    const Status status = ExternalOpen::openUrl(QStringLiteral("mailto:team@example.com"));
    EXPECT_EQ(status.error(), QStringLiteral("无法打开 URL: mailto:team@example.com"));
    use(true);
    EXPECT_TRUE(isOk(ExternalOpen::openUrl(QStringLiteral("mailto:team@example.com"))));
}

TEST_F(ExternalOpenTest, FilesAndProgramsGoToTheOpenerUnchanged)
{
    use(true);
    const QString path = QStringLiteral("/tmp/a & b^c.log");
    EXPECT_TRUE(isOk(ExternalOpen::openWithDefaultProgram(path)));
    ConsoleCapture console;
    ExternalOpen::startExternalApp(QStringLiteral("/tmp/setup.exe"));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("file ") + path, QStringLiteral("program /tmp/setup.exe")}));
    EXPECT_EQ(console.lines(), QStringList{QStringLiteral("External app started")});
}

TEST_F(ExternalOpenTest, AProgramThatCannotStartIsOnlyPrinted)
{
    use(false);
    ConsoleCapture console;
    ExternalOpen::startExternalApp(QStringLiteral("/tmp/setup.exe"));
    EXPECT_EQ(console.lines(), QStringList{QStringLiteral("Error: refused")});
    EXPECT_FALSE(ExternalOpen::openWithDefaultProgram(QStringLiteral("/tmp/x")).ok());
}

} // namespace
