/*
 * Makes code fail inside a wrapped slot, a posted task, the notify guard and a noexcept function,
 * and reports errors directly, then reads back the log record that each failure should leave.
 * Records normally arrive through posted events, so the tests read the log through a helper that
 * delivers those first. The terminate path differs: it runs in a death-test child, which has to
 * write its record before it dies.
 */
#include "core/common/error_hooks.h"

#include "core/common/error_hook.h"
#include "core/common/guarded_zone.h"
#include "support/console_capture.h"
#include "support/temp_data_folder.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>


namespace {

QString readLog()
{
    // Without this the file would be read before the queued record is in it. A log that can't be
    // opened reads as empty, so the callers' checks fail instead of the helper.
    QCoreApplication::sendPostedEvents();
    QFile file(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Ovrant/error_logs.log"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

[[noreturn]] void throwFault(const char *what)
{
    throw std::runtime_error(what);
}

class ErrorHooksTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    TempDataFolder folder;
};

TEST_F(ErrorHooksTest, AnExceptionInOurSlotReachesTheLogAndTheApplicationGoesOn)
{
    QObject sender;
    QStringList seen;
    QObject::connect(&sender, &QObject::objectNameChanged, GuardedZone::wrap([&](const QString &name) {
                         if (name == u"bad")
                             throwFault("slot failed");
                         // The throw leaves the lambda before this append, so the list holds only
                         // names from calls that finished.
                         seen << name;
                     }));
    ConsoleCapture console;
    sender.setObjectName(QStringLiteral("bad"));
    sender.setObjectName(QStringLiteral("good"));

    EXPECT_EQ(seen, QStringList{QStringLiteral("good")});
    const QString log = readLog();
    EXPECT_TRUE(log.contains(QStringLiteral("\nUncaught error:\nslot failed\n#0 "))) << log.toStdString();
    EXPECT_TRUE(console.lines().contains(QStringLiteral("Uncaught error: slot failed")));
    EXPECT_TRUE(std::ranges::any_of(console.lines(), [](const QString &line) { return line.startsWith(u"StackTrace: #0 "); }));
}

TEST_F(ErrorHooksTest, QueuedTasksAndUnwatchedWorkReachTheZoneHook)
{
    // The terminate handler must not outlive this test: later tests' crashes belong to no test folder.
    const std::terminate_handler previous = std::get_terminate();
    ErrorHooks::install();
    bool later = false;
    GuardedZone::post(QCoreApplication::instance(), [] { throwFault("queued task failed"); });
    // One processEvents() call delivers both this task and the throwing one; the flag shows that
    // the failure doesn't keep other work from running.
    QTimer::singleShot(0, QCoreApplication::instance(), GuardedZone::wrap([&] { later = true; }));
    ErrorHook::report(QStringLiteral("nobody waited"));
    QCoreApplication::processEvents();
    // Hooks are process-wide, so both are put back before the checks.
    ErrorHook::setHandler({});
    std::set_terminate(previous);

    EXPECT_TRUE(later);
    const QString log = readLog();
    EXPECT_TRUE(log.contains(QStringLiteral("\nUncaught error:\nqueued task failed\n"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("\nUncaught error:\nnobody waited\n"))) << log.toStdString();
}

TEST_F(ErrorHooksTest, TheApplicationBackstopReportsToTheToolkitHook)
{
    // An int is not a std::exception and has no what() text, hence "unknown exception" in the
    // record.
    const bool handled = GuardedZone::notify([]() -> bool { throw 42; });
    EXPECT_FALSE(handled);
    EXPECT_TRUE(GuardedZone::notify([] { return true; }));
    EXPECT_TRUE(readLog().contains(QStringLiteral("\nUI toolkit error:\nunknown exception\n#0 "))) << readLog().toStdString();
}

TEST_F(ErrorHooksTest, AToolkitErrorWithoutStackTraceSaysNull)
{
    ErrorHooks::reportToolkitError(QStringLiteral("layout failed"), {});
    EXPECT_TRUE(readLog().endsWith(QStringLiteral("\nUI toolkit error:\nlayout failed\nnull\n\n"))) << readLog().toStdString();
}

// An exception leaving a noexcept function calls std::terminate(), so no guard gets to catch it
// first.
void failInsideNoexcept() noexcept
{
    throwFault("disk on fire");
}

TEST_F(ErrorHooksTest, TerminateWritesItsRecordBeforeTheProcessEnds)
{
    // The statement runs in a child process and the pattern is matched against its stderr. The
    // handlers installed there end with the child, so nothing needs restoring here.
    EXPECT_DEATH(
        {
            ErrorHooks::install();
            failInsideNoexcept();
        },
        "Uncaught error: disk on fire");
    // Nothing was queued: the dead child wrote the record itself.
    const QString log = readLog();
    EXPECT_TRUE(log.contains(QStringLiteral("\nUncaught error:\ndisk on fire\n#0 "))) << log.toStdString();
}

} // namespace
