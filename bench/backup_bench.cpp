// The encrypted cloud backup of a large library beside curl: 5,000 hosts, 5,000 commands and
// 1,000 notes (about 15 MB of bundle) uploaded to the fake online service and restored into a
// second data folder, while a timer on the UI thread measures its longest gap. curl posts the
// same body to the same service. Usage: backup_bench
#include "bench_peers.h"
#include "core/common/locator.h"
#include "core/common/scrypt_key.h"
#include "core/common/snackbar_notice.h"
#include "core/common/toast.h"
#include "core/http/cloud_sync.h"
#include "core/http/http_service.h"
#include "core/logic/command/command_service_logic.h"
#include "core/logic/config/config_service_logic.h"
#include "core/logic/host/host_service_logic.h"
#include "core/logic/notes/notes_service_logic.h"
#include "core/logic/user/user_service_logic.h"
#include "core/model/record_adapters.h"
#include "core/storage/store_engine.h"
#include "core/storage/store_helper.h"
#include "platform/data_protection.h"
#include "support/fake_online_service.h"
#include "support/temp_data_folder.h"
#include "view/desktop/home/app_startup.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QMutex>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

constexpr int kHosts = 5000;
constexpr int kCommands = 5000;
constexpr int kNotes = 1000;
// The prompt on both machines answers with this one password, so the second can open what the
// first encrypted. The derivation timed on its own uses it too.
const QString kPassword = QStringLiteral("bench backup password");

int fail(const QString &why)
{
    std::fprintf(stderr, "backup_bench: %s\n", qPrintable(why));
    return 1;
}

// Handles events in slices of up to 5 ms between checks. The condition is asked once more at the
// end, so one that came true in the last slice still counts as met.
bool waitUntil(const std::function<bool()> &ready, int timeoutMs = 600000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!ready() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return ready();
}

// The longest time the UI thread's event loop left a 5 ms timer waiting.
class StallMeter
{
public:
    StallMeter()
    {
        // restart() returns the time since the previous tick and begins the next measurement in
        // one step.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_clock.restart());
        });
    }
    void start()
    {
        // Clearing the maximum lets one meter serve both the upload and the restore without
        // carrying the first figure over.
        m_longest = 0;
        m_clock.start();
        m_timer.start(5);
    }
    qint64 stop()
    {
        m_timer.stop();
        // A block that lasts until stop() has had no tick to record it, so the time since the last
        // tick counts too. With ticks at 5 and 10 ms and a stop at 90, the result is 80.
        return std::max(m_longest, m_clock.elapsed());
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

// The fake service on a thread of its own, so its parsing of the large bodies is not counted
// as the client's stall; everything on it runs on that thread.
class ServiceThread : public QThread
{
public:
    void run() override
    {
        // Built here and not in the constructor, because a QThread object itself belongs to the
        // thread that made it. It lives on this stack, so pointers to it hold until exec()
        // returns.
        FakeOnlineService fake;
        {
            // The account is written under the same lock as the pointer, so whoever has seen
            // waitReady() return can read both.
            QMutexLocker lock(&m_mutex);
            m_fake = &fake;
            m_account = fake.accounts().add(QStringLiteral("bench"), QStringLiteral("pw"), QStringLiteral("b@x"));
            m_ready.wakeAll();
        }
        exec();
    }
    FakeOnlineService *waitReady()
    {
        // The loop covers a service that was ready before the wait began, as well as a wake-up
        // without cause.
        QMutexLocker lock(&m_mutex);
        while (!m_fake)
            m_ready.wait(&m_mutex);
        return m_fake;
    }
    // Takes no lock, so call it only after waitReady(); the account is not written again after
    // that.
    QJsonObject account() const { return m_account; }
    // Runs `read` on the service's thread and waits for it.
    void onService(const std::function<void(FakeOnlineService &)> &read)
    {
        // The fake service is the context object, so the call is queued to its thread. The caller
        // blocks until it has run, which keeps the captured reference valid. Calling this from the
        // service's own thread would deadlock.
        QMetaObject::invokeMethod(m_fake, [this, &read] { read(*m_fake); }, Qt::BlockingQueuedConnection);
    }

private:
    QMutex m_mutex;
    QWaitCondition m_ready;
    FakeOnlineService *m_fake = nullptr;
    QJsonObject m_account;
};

// One installation: its data folder, store and services on the fake service, signed in.
class Machine
{
public:
    // The services are reached through the process-wide Locator, so only one Machine may exist at
    // a time. That is why main gives each a block of its own.
    Machine(const QUrl &url, const QJsonObject &account) : m_protection(m_folder.filePath(QStringLiteral("keys")))
    {
        registerRecordAdapters(m_engine.registry(), m_protection);
        Locator::put<StoreHelper>(m_engine, m_folder.path(), QString()).initStore();
        AppStartup::registerServices(url);
        // The prompt is answered at once with the bench password, so neither the backup nor the
        // restore waits for a user.
        HttpService::shared().cloudSync().setPasswordPrompt([](auto answer) { answer({kPassword, kPassword}); });
        // The repositories open their collections in queued steps; a few thousand turns finish them.
        for (int turn = 0; turn < 4000; ++turn)
            QCoreApplication::processEvents();
        // Empty means no answer yet, which a plain Status could not tell from success.
        std::optional<Status> stored;
        Locator::get<UserServiceLogic>().addUser(UserModel::fromJson(account).value(),
                                                 [&stored](Status status) { stored = status; });
        waitUntil([&stored] { return stored.has_value(); });
        // A constructor has no result to return, so callers check this flag; it stays false after
        // a timeout as well as after a refusal.
        signedIn = stored && stored->ok();
    }
    ~Machine()
    {
        // The Locator lets go of the services before the engine they work on closes. Closing
        // reports through a callback, so the event loop runs until then, and only afterwards are
        // the engine and its folder destroyed.
        Locator::reset();
        bool closed = false;
        m_engine.close([&closed] { closed = true; });
        waitUntil([&closed] { return closed; });
    }

    // Turns an operation that reports through a callback into a blocking call, with the event loop
    // still running so that the stall timer can tick. No answer in time becomes a failure.
    Status run(const std::function<void(CloudSync::Finished)> &start)
    {
        std::optional<Status> outcome;
        start([&outcome](Status status) { outcome = status; });
        waitUntil([&outcome] { return outcome.has_value(); });
        return outcome.value_or(Status::failure(QStringLiteral("timed out")));
    }

    bool signedIn = false;

private:
    // The order matters: the protection's path comes from the folder, so the folder is built
    // first. Destruction runs the other way, which removes the folder after the engine is gone.
    TempDataFolder m_folder;
    DataProtection m_protection;
    StoreEngine m_engine;
};

// All writes started at once, waited for together.
Status fill()
{
    int pending = 0;
    Status failure;
    // A callback may come before the loop has counted its write: the count then dips to -1 and the
    // loop's step brings it back to 0. This works because nobody looks at it until all writes are
    // started. If several fail, the last failure is the one returned.
    const auto done = [&pending, &failure](Status status) {
        --pending;
        if (!status)
            failure = status;
    };
    const QString remark(400, u'r');
    for (int i = 0; i < kHosts; ++i, ++pending) {
        auto host = std::make_shared<HostModel>();
        host->id = QStringLiteral("host-%1").arg(i);
        host->name = QStringLiteral("服务器 %1").arg(i);
        host->ipAddress = QStringLiteral("10.%1.%2.%3").arg(i / 65536).arg(i / 256 % 256).arg(i % 256);
        host->username = QStringLiteral("deploy");
        host->password = QStringLiteral("secret-%1").arg(i);
        host->remark = remark;
        Locator::get<HostServiceLogic>().addHost(host, done);
    }
    const QString code = QStringLiteral("for f in $(ls /var/log); do tail -n 100 \"$f\" | grep -i error; done # ").repeated(12);
    for (int i = 0; i < kCommands; ++i, ++pending) {
        auto command = std::make_shared<CommandModel>();
        command->id = QStringLiteral("cmd-%1").arg(i);
        command->name = QStringLiteral("命令 %1").arg(i);
        command->code = code;
        Locator::get<CommandServiceLogic>().addCommand(command, done);
    }
    // 15 characters repeated 120 times make 1,800, and each note holds them twice, as content and
    // as plain text.
    const QString text = QStringLiteral("笔记内容 note text ").repeated(120);
    for (int i = 0; i < kNotes; ++i, ++pending) {
        auto note = std::make_shared<NoteModel>();
        note->id = QStringLiteral("note-%1").arg(i);
        note->title = QStringLiteral("笔记 %1").arg(i);
        note->content = text;
        note->plainText = text;
        note->createdAt = note->updatedAt = QDateTime::currentDateTimeUtc();
        Locator::get<NotesServiceLogic>().addNote(note, done);
    }
    waitUntil([&pending] { return pending == 0; });
    return failure;
}

// Seconds for curl to post the body to the service, the event loop serving it meanwhile.
std::optional<double> curlUpload(const QUrl &service, const QString &token, const QString &bodyFile)
{
    // The clock starts before the process does, so curl's own start is part of its time.
    QProcess curl;
    QElapsedTimer clock;
    clock.start();
    // --data-binary makes this a POST and sends the file's bytes unchanged; the @ tells curl that
    // a file name follows.
    curl.start(QStringLiteral("curl"),
               {QStringLiteral("-sS"), QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-H"),
                QStringLiteral("Content-Type: application/json"), QStringLiteral("-H"), QStringLiteral("otoken: ") + token,
                QStringLiteral("--data-binary"), u'@' + bodyFile, service.toString() + QStringLiteral("/synV2")});
    // Waiting through the event loop lets QProcess notice the exit.
    waitUntil([&curl] { return curl.state() == QProcess::NotRunning; });
    if (curl.exitStatus() != QProcess::NormalExit || curl.exitCode() != 0)
        return std::nullopt;
    return clock.elapsed() / 1000.0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (!BenchPeers::present("backup_bench", {"curl"}))
        return 1;
    // There is no window to show messages in: toasts are dropped and snackbar notices go to
    // stderr, away from the figures.
    Toast::setHandler([](const QString &, const QString &, Toast::Kind, int) {});
    SnackbarNotice::setHandler([](const QString &title, const QString &message) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(message));
    });
    ServiceThread service;
    service.start();
    // The service is built on the other thread, so this blocks until it exists.
    FakeOnlineService &fake = *service.waitReady();
    if (!fake.isListening())
        return fail(QStringLiteral("the fake online service did not start"));
    const QUrl url = fake.baseUrl();
    const QJsonObject account = service.account();
    const QString token = account.value(QStringLiteral("token")).toString();

    QElapsedTimer clock;
    clock.start();
    // Key derivation is timed alone because curl has no such step; the upload ratio takes it off.
    // A fixed salt will do, since this key is only timed.
    const Result<QByteArray> key = ScryptKey::derive(kPassword, QByteArray(16, 's'), {});
    const double kdf = clock.elapsed() / 1000.0;
    if (!key)
        return fail(key.error());

    StallMeter stall;
    double upload = 0;
    qint64 uploadStall = 0;
    QString bundleBytes;
    {
        Machine a(url, account);
        if (!a.signedIn)
            return fail(QStringLiteral("could not sign in"));
        // Filling the store comes before the meter and the clock start, so the local writes are in
        // neither figure.
        if (Status filled = fill(); !filled)
            return fail(filled.error());
        stall.start();
        clock.restart();
        const Status uploaded = a.run([](auto done) { HttpService::shared().autoSync(done); });
        upload = clock.elapsed() / 1000.0;
        uploadStall = stall.stop();
        if (!uploaded)
            return fail(uploaded.error());
    }
    QJsonObject backup;
    // The backups belong to the service's thread, so the copy is made there. With no backup the
    // object stays empty, which the check below catches.
    service.onService([&backup](FakeOnlineService &on) {
        if (!on.backups().all().isEmpty())
            backup = on.backups().all().last();
    });
    if (backup.isEmpty())
        return fail(QStringLiteral("the service holds no backup"));
    const QString bodyFile = QDir::temp().filePath(QStringLiteral("backup_bench_body.json"));
    {
        // The block closes the file before curl starts, so buffered bytes are on disk when it
        // reads them. Writing the body is not part of curl's time.
        QFile body(bodyFile);
        if (!body.open(QIODevice::WriteOnly))
            return fail(body.errorString());
        body.write(QJsonDocument(QJsonObject{{"content", backup.value("content")}, {"numberContent", backup.value("numberContent")}})
                       .toJson(QJsonDocument::Compact));
    }
    const std::optional<double> curl = curlUpload(url, token, bodyFile);
    // Removed before the result is looked at, so a failed curl leaves no file behind.
    QFile::remove(bodyFile);
    if (!curl)
        return fail(QStringLiteral("curl failed"));

    double restore = 0;
    qint64 restoreStall = 0;
    {
        // The second machine starts with an empty folder of its own, so the hosts counted below
        // can only come from the restore.
        Machine b(url, account);
        if (!b.signedIn)
            return fail(QStringLiteral("could not sign in"));
        stall.start();
        clock.restart();
        const Status restored = b.run([&backup](auto done) {
            HttpService::shared().cloudSync().syncFromServer(backup.value(QStringLiteral("id")).toString(), done);
        });
        restore = clock.elapsed() / 1000.0;
        restoreStall = stall.stop();
        if (!restored)
            return fail(restored.error());
        if (Locator::get<HostServiceLogic>().state.hosts.size() != kHosts)
            return fail(QStringLiteral("the restore did not bring back every host"));
    }
    // Counted in characters of the content string, in units of 10^6.
    const double contentMb = backup.value(QStringLiteral("content")).toString().size() / 1e6;
    std::printf("backup_content: %.1f MB\n", contentMb);
    std::printf("backup_kdf: %.3f s\n", kdf);
    std::printf("backup_upload: %.3f s\n", upload);
    std::printf("curl_upload: %.3f s\n", *curl);
    // An upload of 2.0 s with 0.5 s of key derivation beside 0.5 s for curl gives 3.00 x. The
    // floor of 1 ms keeps the divisor above zero.
    std::printf("backup_upload_ratio: %.2f x\n", (upload - kdf) / std::max(*curl, 0.001));
    std::printf("backup_restore: %.3f s\n", restore);
    std::printf("backup_ui_stall: %lld ms\n", static_cast<long long>(std::max(uploadStall, restoreStall)));
    std::printf("backup_ui_stall_upload: %lld ms\n", static_cast<long long>(uploadStall));
    std::printf("backup_ui_stall_restore: %lld ms\n", static_cast<long long>(restoreStall));
    // quit() ends the thread's event loop, run() then destroys the service on its own thread, and
    // wait() holds main until that is done.
    service.quit();
    service.wait();
    return 0;
}
