#include "../logic/logic_fixture.h"
#include "core/logic/forward/forward_service_logic.h"
#include "core/model/term_model.h"
#include "core/session/data_written_sink.h"
#include "core/session/history_loader.h"
#include "core/session/keyboard_interactive_handler.h"
#include "core/session/recording_listener.h"
#include "core/term/terminal_emulator.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class TermModelTest : public LogicFixture
{
};

TEST_F(TermModelTest, NewRecordStartsDisconnectedFromNothing)
{
    TerminalEmulator terminal(80, 24, 1000);
    QObject controller;
    auto host = std::make_shared<HostModel>();
    TermModel model(terminal, host, QStringLiteral("session-1"), &controller);
    EXPECT_EQ(model.id, QStringLiteral("session-1"));
    EXPECT_EQ(&model.terminal, &terminal);
    EXPECT_EQ(model.host, host);
    EXPECT_EQ(model.terminalController, &controller);
    EXPECT_EQ(model.status.value(), TermModel::kConnected);
    EXPECT_FALSE(model.isRecording.value());
    EXPECT_EQ(model.history.size(), 0);
    EXPECT_EQ(model.currentDirectory.value(), QStringLiteral("/"));
    EXPECT_EQ(model.uptimeText.value(), QStringLiteral("-"));
    EXPECT_EQ(model.uname.value(), QStringLiteral("-"));
    EXPECT_EQ(model.sftpPathController.value(), QStringLiteral("/"));
    EXPECT_TRUE(model.selectedInterface.value().isEmpty());
    EXPECT_EQ(model.tick, 0);
    EXPECT_EQ(model.memory.value(), MemoryModel());
    EXPECT_FALSE(model.cpu.value().has_value());
    EXPECT_TRUE(model.cpuHistory.value().isEmpty() && model.sftpFiles.value().isEmpty());
    EXPECT_TRUE(model.topProcesses.value().processes.isEmpty() && model.network.value().interfaces.isEmpty()
                && model.fileSystem.value().fileSystems.isEmpty());
    EXPECT_EQ(model.sshClient, nullptr);
    EXPECT_FALSE(model.hasShell || model.hasSftp);
    EXPECT_EQ(model.serialPort, nullptr);
    EXPECT_EQ(model.monitorTimer, nullptr);
    EXPECT_EQ(model.recorder, nullptr);
    EXPECT_FALSE(model.logName.has_value());
    // The application's one tunnel repository, whoever registered it first.
    EXPECT_EQ(&model.forwardService, &Locator::get<ForwardServiceLogic>());
}

class CountingSink : public DataWrittenSink
{
public:
    void add(const QStringList &event) override { events.append(event); }
    QList<QStringList> events;
};

TEST_F(TermModelTest, RecordingStartsUnderTheTimeAndAddressOfTheHost)
{
    TerminalEmulator terminal(80, 24, 1000);
    auto host = std::make_shared<HostModel>();
    host->ipAddress = QStringLiteral("10.0.0.5");
    TermModel model(terminal, host, QStringLiteral("s"), nullptr);
    model.stopTermLog();
    EXPECT_FALSE(model.isRecording.value());
    model.startTermLog();
    EXPECT_TRUE(model.isRecording.value());
    ASSERT_TRUE(model.logName.has_value());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{14}-10\\.0\\.0\\.5$")).match(*model.logName).hasMatch());
    model.stopTermLog();
    EXPECT_FALSE(model.isRecording.value());
}

// Each chunk is announced with an empty event, except one that cannot be recorded because it is not UTF-8 by itself.
TEST_F(TermModelTest, RecordingListenerAnnouncesChunksItCouldRecord)
{
    struct Case
    {
        bool recording;
        QByteArray chunk;
        bool announced;
    };
    const QList<Case> cases{
        {false, "plain", true},
        {false, "\xE4\xB8", true},
        {true, "\x1b[31mred\x1b[0m", true},
        {true, "\xE4\xB8", false},
    };
    TerminalEmulator terminal(80, 24, 1000);
    TermModel model(terminal, std::make_shared<HostModel>(), QStringLiteral("s"), nullptr);
    for (const Case &chunk : cases) {
        CountingSink sink;
        if (chunk.recording)
            model.startTermLog();
        else
            model.stopTermLog();
        RecordingListener(model, sink).onChunk(chunk.chunk);
        EXPECT_EQ(sink.events, chunk.announced ? QList<QStringList>{QStringList()} : QList<QStringList>())
            << chunk.chunk.toStdString();
    }
    EXPECT_EQ(hookErrors.size(), 1);
    hookErrors.clear();
}

// Answers each prompt from a script (nothing = cancelled), one at a time, and keeps what it was asked.
class ScriptedPrompter : public KeyboardInteractivePrompter
{
public:
    explicit ScriptedPrompter(QList<std::optional<QString>> script) : m_script(std::move(script)) {}

    void ask(const KeyboardInteractiveRequest::Prompt &prompt, Answer answer) override
    {
        asked.append(prompt.text);
        pending = std::move(answer);
    }
    // Closes the open dialog with the next scripted answer.
    void answerNext()
    {
        Answer answer = std::move(pending);
        pending = {};
        answer(m_script.takeFirst());
    }

    QStringList asked;
    Answer pending;

private:
    QList<std::optional<QString>> m_script;
};

TEST(KeyboardInteractiveHandlerTest, AsksEachPromptAfterTheOneBeforeWasAnswered)
{
    auto prompter = std::make_shared<ScriptedPrompter>(QList<std::optional<QString>>{std::nullopt, QStringLiteral("x")});
    const KeyboardInteractiveHandler handler(prompter);
    KeyboardInteractiveRequest request{QStringLiteral("name"), QStringLiteral("instruction"),
                                       {{QStringLiteral("Password: "), false}, {QStringLiteral("Code: "), true}}};
    std::optional<QStringList> answers;
    handler.answer(request, [&](QStringList given) { answers = given; });
    EXPECT_EQ(prompter->asked, QStringList{QStringLiteral("Password: ")});
    prompter->answerNext();
    EXPECT_EQ(prompter->asked, (QStringList{QStringLiteral("Password: "), QStringLiteral("Code: ")}));
    EXPECT_FALSE(answers.has_value());
    prompter->answerNext();
    EXPECT_EQ(answers, (QStringList{QString(), QStringLiteral("x")}));
}

TEST(KeyboardInteractiveHandlerTest, RequestWithoutPromptsIsAnsweredAtOnceWithoutAsking)
{
    auto prompter = std::make_shared<ScriptedPrompter>(QList<std::optional<QString>>{});
    std::optional<QStringList> answers;
    KeyboardInteractiveHandler(prompter).answer({}, [&](QStringList given) { answers = given; });
    EXPECT_EQ(answers, QStringList());
    EXPECT_TRUE(prompter->asked.isEmpty());
}

TEST(HistoryLoaderTest, KeepsEachCommandAtItsLatestUseWithoutCommentsOrBlanks)
{
    struct Case
    {
        QString file;
        QStringList commands;
    };
    const QList<Case> cases{
        {QStringLiteral("ls\ncd /tmp\nls\ntop"), {QStringLiteral("cd /tmp"), QStringLiteral("ls"), QStringLiteral("top")}},
        {QStringLiteral("#1700000000\nls\n#1700000001\n  pwd  \n\n"), {QStringLiteral("ls"), QStringLiteral("pwd")}},
        {QStringLiteral(": 1700000000:0;ls\nls"), {QStringLiteral(": 1700000000:0;ls"), QStringLiteral("ls")}},
    };
    for (const Case &history : cases)
        EXPECT_EQ(HistoryLoader::distinctCommands(history.file), history.commands) << history.file.toStdString();
}

} // namespace
