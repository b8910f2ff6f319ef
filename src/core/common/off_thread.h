#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <functional>
#include <memory>

// Runs work on the thread pool and hands its result to finish on the UI thread, unless
// `context` is gone by then. The work must touch nothing the UI thread owns.
class OffThread
{
public:
    template <typename T>
    static void run(QObject *context, std::function<T()> work, std::function<void(T)> finish)
    {
        QPointer<QObject> alive(context);
        QThreadPool::globalInstance()->start([alive, work = std::move(work), finish = std::move(finish)] {
            auto result = std::make_shared<T>(work());
            // Posted to the application object, which outlives the context; `alive` is only read
            // back on the UI thread.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [alive, finish, result] {
                    if (alive)
                        finish(std::move(*result));
                },
                Qt::QueuedConnection);
        });
    }
};
