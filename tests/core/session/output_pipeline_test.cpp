#include "capturing_recorder.h"
#include "session_fixture.h"

#include "support/is_ok.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class OutputPipelineTest : public SessionFixture
{
protected:
    void SetUp() override { ASSERT_TRUE(isOk(sshd.start())); }

    SshdFixture sshd;
};

// The shell prints a CJK character in two writes half a second apart, so it reaches the session split across
// two reads; the terminal and the recording both get it whole, in UTF-8 as in a code page.
TEST_F(OutputPipelineTest, CharacterSplitAcrossReadsArrivesWholeOnEveryShellRoad)
{
    struct Case
    {
        const char *encoding;
        const char *firstHalf;
        const char *secondHalf;
    };
    const QList<Case> cases{
        {"utf-8", "\\xe4\\xb8", "\\xad"},
        {"gbk (compatible with GB-2312)", "\\xd6", "\\xd0"},
    };
    const QString shown = QStringLiteral("A中Z");
    for (const Case &road : cases) {
        auto host = std::make_shared<HostModel>(*storeHost(sshd, QString::fromUtf8(road.encoding)));
        host->encoding = QString::fromUtf8(road.encoding);
        TermModel &model = openSession(host);
        model.reConnect(*this);
        ASSERT_TRUE(connects()) << road.encoding;
        const std::shared_ptr<CapturingRecorder> recorder = CapturingRecorder::recordInto(model);
        model.terminal.textInput(QStringLiteral("printf 'A%1'; sleep 0.5; printf '%2Z\\n'\r")
                                     .arg(QLatin1String(road.firstHalf), QLatin1String(road.secondHalf)));
        EXPECT_TRUE(waitFor([&] { return model.terminal.bufferText().contains(shown); })) << road.encoding;
        EXPECT_TRUE(waitFor([&] { return recorder->recorded.contains(shown); }))
            << road.encoding << ": " << recorder->recorded.toStdString();
        EXPECT_FALSE(recorder->recorded.contains(QChar::ReplacementCharacter)) << road.encoding;
        model.close();
    }
    hookErrors.clear();
}

} // namespace
