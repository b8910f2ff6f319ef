/*
 * Wraps Qt's normal event delivery in GuardedZone::notify, so the guard surrounds the handlers
 * that run inside it.
 */
#include "view/desktop/home/guarded_application.h"

#include "core/common/guarded_zone.h"

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    return GuardedZone::notify([&] { return QApplication::notify(receiver, event); });
}
