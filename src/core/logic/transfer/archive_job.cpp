/*
 * Runs work on a low-priority thread of its own and posts progress and outcome back as calls on
 * the application object. Both posted calls look at the guard only when they run there, so a
 * context destroyed in the meantime is noticed. The callbacks are copied into each posted call and
 * so do not depend on the worker thread still existing.
 */
#include "core/logic/transfer/archive_job.h"

#include "core/ssh/transfer_progress.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

ArchiveJob::Bytes ArchiveJob::onThreadOf(QObject *context, Bytes callback)
{
    // The application receives the call, since context may be gone by the time it arrives.
    return [guard = QPointer<QObject>(context), callback = std::move(callback)](qint64 bytes) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [guard, callback, bytes] {
            if (guard)
                callback(bytes);
        });
    };
}

void ArchiveJob::start(QObject *context, Work work, std::shared_ptr<std::atomic_bool> cancel, Bytes progress,
                       Done done)
{
    const QPointer<QObject> guard(context);
    QThread *thread = QThread::create([guard, work = std::move(work), cancel = std::move(cancel),
                                       report = onThreadOf(context, std::move(progress)), done = std::move(done)] {
        TransferProgress watch(report, cancel);
        Result<QStringList> outcome = work(watch);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [guard, done, outcome = std::move(outcome)] {
            if (guard)
                done(outcome);
        });
    });
    thread->setObjectName(QStringLiteral("archive"));
    // Nothing else owns the thread object, so it deletes itself; connected before the start so
    // that even a very short run is caught.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::LowPriority);
}
