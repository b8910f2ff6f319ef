#pragma once

#include <QApplication>

// The application object: whatever escapes an event handler is reported to the error hooks
// here instead of unwinding through Qt.
class GuardedApplication : public QApplication
{
    Q_OBJECT
public:
    GuardedApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
