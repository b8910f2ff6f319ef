/*
 * Covers three parts of a terminal session: the state a new TermModel starts with, the order in
 * which login prompts are asked and answered, and the cleaning of a shell history file. The prompt
 * tests replace the dialog with ScriptedPrompter, which holds each question open until the test
 * answers it. That lets them look at the state between two prompts without an event loop.
 */
#include "../logic/logic_fixture.h"
#include "core/logic/forward/forward_service_logic.h"
#include "core/model/term_model.h"
#include "core/session/history_loader.h"
#include "core/session/keyboard_interactive_handler.h"
#include "core/term/terminal_emulator.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class TermModelTest : public LogicFixture
{
};

// The record starts with the status Connected while the client, the serial port, the recorder and
// the timer are still null. Code that uses them therefore cannot go by the status alone.
TEST_F(TermModelTest, NewRecordStartsDisconnectedFromNothing)
{
    auto owned = std::make_unique<TerminalEmulator>(80, 24, 1000);
    // Taken before the move, after which owned is null. It shows later that the model holds this
    // very emulator.
    TerminalEmulator *terminal = owned.get();
    // Declared before the model, so it is destroyed after it, and the controller pointer stays
    // valid for the model's whole life.
    QObject controller;
    auto host = std::make_shared<HostModel>();
    TermModel model(std::move(owned), host, QStringLiteral("session-1"), &controller);
    EXPECT_EQ(model.id, QStringLiteral("session-1"));
    EXPECT_EQ(&model.terminal, terminal);
    EXPECT_EQ(model.host, host);
    EXPECT_EQ(model.terminalController, &controller);
    EXPECT_EQ(model.status.value(), TermStatus::Connected);
    EXPECT_FALSE(model.isRecording.value());
    EXPECT_EQ(model.history.size(), 0);
    EXPECT_EQ(model.currentDirectory.value(), QStringLiteral("/"));
    const TermMonitor &monitor = model.monitor;
    EXPECT_EQ(monitor.uptimeText.value(), QStringLiteral("-"));
    EXPECT_EQ(monitor.uname.value(), QStringLiteral("-"));
    EXPECT_EQ(model.sftp.sftpPathController.value(), QStringLiteral("/"));
    EXPECT_TRUE(monitor.selectedInterface.value().isEmpty());
    EXPECT_EQ(monitor.tick, 0);
    EXPECT_EQ(monitor.memory.value(), MemoryModel());
    EXPECT_FALSE(monitor.cpu.value().has_value());
    EXPECT_TRUE(monitor.cpuHistory.value().isEmpty() && model.sftp.sftpFiles.value().isEmpty());
    EXPECT_TRUE(monitor.topProcesses.value().processes.isEmpty() && monitor.network.value().networkStat.isEmpty()
                && monitor.fileSystem.value().fsSize.isEmpty());
    EXPECT_EQ(model.sshClient, nullptr);
    EXPECT_FALSE(model.hasShell || model.hasSftp);
    EXPECT_EQ(model.serialPort, nullptr);
    EXPECT_EQ(monitor.monitorTimer, nullptr);
    EXPECT_EQ(model.recorder, nullptr);
    EXPECT_FALSE(model.logName.has_value());
    // The application's one tunnel repository, whoever registered it first.
    EXPECT_EQ(&model.forwards.forwardService, &Locator::get<ForwardServiceLogic>());
}

// Answers each prompt from a script (nothing = cancelled), one at a time, and keeps what it was asked.
class ScriptedPrompter : public KeyboardInteractivePrompter
{
public:
    explicit ScriptedPrompter(QList<std::optional<QString>> script) : m_script(std::move(script)) {}

    // Only stores the callback and returns, as a dialog does that is still open. There is room for
    // one open question; a second ask before the answer would replace the first callback.
    void ask(const KeyboardInteractiveRequest::Prompt &prompt, Answer answer) override
    {
        asked.append(prompt.text);
        pending = std::move(answer);
    }
    // Closes the open dialog with the next scripted answer.
    void answerNext()
    {
        // The callback is moved out and the slot cleared before the call, because answering can
        // lead straight to ask() for the next prompt, which fills the slot again. Clearing it
        // afterwards would throw that new question away. The script needs an answer left for each
        // call.
        Answer answer = std::move(pending);
        pending = {};
        answer(m_script.takeFirst());
    }

    QStringList asked;
    Answer pending;

private:
    QList<std::optional<QString>> m_script;
};

// The first prompt is cancelled and the second answered with "x". The result is an empty string
// and "x": a cancelled prompt keeps its place, so the answers still line up with the prompts.
TEST(KeyboardInteractiveHandlerTest, AsksEachPromptAfterTheOneBeforeWasAnswered)
{
    auto prompter = std::make_shared<ScriptedPrompter>(QList<std::optional<QString>>{std::nullopt, QStringLiteral("x")});
    const KeyboardInteractiveHandler handler(prompter);
    KeyboardInteractiveRequest request{QStringLiteral("name"), QStringLiteral("instruction"),
                                       {{QStringLiteral("Password: "), false}, {QStringLiteral("Code: "), true}}};
    std::optional<QStringList> answers;
    handler.answer(request, [&](QStringList given) { answers = given; });
    // The second prompt must not be shown yet, though the request already holds both.
    EXPECT_EQ(prompter->asked, QStringList{QStringLiteral("Password: ")});
    prompter->answerNext();
    EXPECT_EQ(prompter->asked, (QStringList{QStringLiteral("Password: "), QStringLiteral("Code: ")}));
    // Nothing may be delivered until the last prompt is answered.
    EXPECT_FALSE(answers.has_value());
    prompter->answerNext();
    EXPECT_EQ(answers, (QStringList{QString(), QStringLiteral("x")}));
}

// The completion has to run inside answer() itself, since the check follows directly. An empty
// list is expected, which differs from no answer at all.
TEST(KeyboardInteractiveHandlerTest, RequestWithoutPromptsIsAnsweredAtOnceWithoutAsking)
{
    auto prompter = std::make_shared<ScriptedPrompter>(QList<std::optional<QString>>{});
    std::optional<QStringList> answers;
    KeyboardInteractiveHandler(prompter).answer({}, [&](QStringList given) { answers = given; });
    EXPECT_EQ(answers, QStringList());
    EXPECT_TRUE(prompter->asked.isEmpty());
}

// A repeated command keeps its last position, so ls, cd /tmp, ls, top becomes cd /tmp, ls, top.
// Lines starting with # and blank lines are left out, and surrounding spaces are cut, so "  pwd  "
// becomes "pwd".
TEST(HistoryLoaderTest, KeepsEachCommandAtItsLatestUseWithoutCommentsOrBlanks)
{
    struct Case
    {
        QString file;
        QStringList commands;
    };
    // In the last case the line with a time in front is kept whole. It therefore differs from the
    // plain ls and both stay in the list.
    const QList<Case> cases{
        {QStringLiteral("ls\ncd /tmp\nls\ntop"), {QStringLiteral("cd /tmp"), QStringLiteral("ls"), QStringLiteral("top")}},
        {QStringLiteral("#1700000000\nls\n#1700000001\n  pwd  \n\n"), {QStringLiteral("ls"), QStringLiteral("pwd")}},
        {QStringLiteral(": 1700000000:0;ls\nls"), {QStringLiteral(": 1700000000:0;ls"), QStringLiteral("ls")}},
    };
    for (const Case &history : cases)
        EXPECT_EQ(HistoryLoader::distinctCommands(history.file), history.commands) << history.file.toStdString();
}

} // namespace
