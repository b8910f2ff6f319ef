/*
 * Finds and clicks dialog buttons by their exact text and runs pending deletions; a missing button
 * fails the test but does not stop it.
 */
#include "dialog_probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

QPushButton *DialogProbe::button(const QWidget *dialog, const QString &text)
{
    for (QPushButton *candidate : dialog->findChildren<QPushButton *>()) {
        if (candidate->text() == text)
            return candidate;
    }
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

void DialogProbe::clickButton(const QWidget *dialog, const QString &text)
{
    if (QPushButton *found = button(dialog, text))
        QTest::mouseClick(found, Qt::LeftButton);
}

void DialogProbe::flushDeletes()
{
    // A null receiver means the pending deletions of all objects are run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
