// The assistant panel while an answer streams in: 4,000 events, about 20 KB of Chinese Markdown
// (headings, lists, code blocks) over 10 seconds from the fake online service on loopback. Prints
// the longest gap between two beats of a 16 ms UI timer and whether the bubble ends with exactly
// the text sent. Usage: ai_bench.
#include "support/fake_online_service.h"
#include "view/desktop/ai/ai_logic.h"
#include "view/desktop/ai/ai_message_entry.h"
#include "view/desktop/ai/ai_message_list.h"
#include "view/desktop/ai/ai_page.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

namespace {

// 4,000 events over 10,000 ms make 400 a second, so a feeder tick of 10 ms sends about four.
constexpr int kEvents = 4000;
constexpr int kStreamMs = 10000;
constexpr int kBeatMs = 16;
constexpr int kTickMs = 10;
constexpr qsizetype kTargetBytes = 20 * 1024;

int fail(const char *message)
{
    std::fprintf(stderr, "ai_bench: %s\n", message);
    return 1;
}

// Sections are added until the UTF-8 size reaches the target, so the answer runs over by less than
// one section. The size is taken in bytes because a Chinese character is one QString unit but
// three bytes.
QString markdownAnswer()
{
    const QString section = QStringLiteral(
        "## 第%1节：查看系统状态\n\n"
        "使用下面的命令可以快速了解服务器的运行情况，包括内存、磁盘和网络。\n\n"
        "- 查看内存：`free -h`\n"
        "- 查看磁盘：`df -h`\n"
        "- 查看负载：**uptime**\n\n"
        "```bash\n"
        "top -b -n 1 | head -n 20\n"
        "ss -tlnp\n"
        "```\n\n");
    QString text;
    for (int i = 1; text.toUtf8().size() < kTargetBytes; ++i)
        text += section.arg(i);
    return text;
}

// The answer cut into kEvents pieces, each one event whose data lines give the piece back.
QList<QByteArray> eventsOf(const QString &answer)
{
    QList<QByteArray> events;
    // The division drops its remainder and the last piece takes all that is left: ten characters
    // in four pieces would give 2, 2, 2 and 4. The text has no surrogate pairs, so a cut between
    // two QString units never splits a character.
    const qsizetype step = answer.size() / kEvents;
    for (int i = 0; i < kEvents; ++i) {
        const qsizetype from = i * step;
        const QString piece = i + 1 == kEvents ? answer.mid(from) : answer.mid(from, step);
        QByteArray event;
        for (const QString &line : piece.split(u'\n'))
            event += "data:" + line.toUtf8() + "\n";
        // The blank line ends the event. A piece "a\nb" becomes two data lines and then this empty
        // one.
        events.append(event + "\n");
    }
    return events;
}

} // namespace

int main(int argc, char *argv[])
{
    // The platform is read when QApplication is constructed, so it is set before; a value from the
    // environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FakeOnlineService service;
    if (!service.isListening())
        return fail("the fake online service does not listen");
    // Queued before the message is sent, so that the request finds a reply that stays open for the
    // feeder to write to.
    service.ai().enqueue(FakeOnlineAi::held());
    AiLogic logic(service.baseUrl());
    AiPage page(logic);
    page.resize(380, 760);
    page.show();

    const QString answer = markdownAnswer();
    const QList<QByteArray> events = eventsOf(answer);
    logic.sendMessage(QStringLiteral("如何查看系统状态？"));
    QDeadlineTimer connected(10000);
    // The stream must be open before the clock starts, or the connection's set-up would count
    // towards the worst gap.
    while (service.ai().heldCount() == 0 && !connected.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (service.ai().heldCount() == 0)
        return fail("the stream was never opened");
    FakeOnlineAiStream &stream = service.ai().held(0);

    QElapsedTimer clock;
    clock.start();
    qint64 lastBeat = 0;
    qint64 worstGap = 0;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        // The gap includes the timer's own interval, so a smooth run shows about 16 ms and not 0.
        // Beats at 16, 32 and 80 ms give 48.
        worstGap = std::max(worstGap, now - lastBeat);
        lastBeat = now;
    });
    beat.start(kBeatMs);

    qsizetype sent = 0;
    QTimer feeder;
    feeder.setTimerType(Qt::PreciseTimer);
    QObject::connect(&feeder, &QTimer::timeout, [&] {
        // The number due follows the clock and not the ticks, so a late tick catches up in one
        // chunk. At 10 ms it is 10 * 4000 / 10000 + 1 = 5, and the minimum stops it at the last
        // event.
        const qsizetype due = std::min<qsizetype>(events.size(), clock.elapsed() * events.size() / kStreamMs + 1);
        QByteArray chunk;
        for (; sent < due; ++sent)
            chunk += events.at(sent);
        stream.send(chunk);
        if (sent == events.size()) {
            feeder.stop();
            stream.end();
        }
    });
    feeder.start(kTickMs);

    AiMessageList &list = *page.messages();
    const auto shown = [&] { return list.entries().size() == 3 && list.entries().at(2)->message() == answer; };
    QDeadlineTimer deadline(kStreamMs * 6);
    while (!(sent == events.size() && shown()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    beat.stop();
    // The text must match both in the logic's state and in the list's entry. A mismatch still
    // prints the figures, then gives exit code 1.
    const bool exact = logic.state().messages.at(2).message == answer && shown();

    std::printf("ai_events: %d events\n", int(events.size()));
    std::printf("ai_answer_bytes: %d bytes\n", int(answer.toUtf8().size()));
    std::printf("ai_stream_time: %lld ms\n", clock.elapsed());
    std::printf("ai_worst_frame: %lld ms\n", worstGap);
    std::printf("ai_final_text_exact: %d bool\n", exact ? 1 : 0);
    return exact ? 0 : 1;
}
