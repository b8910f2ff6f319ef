#pragma once

#include <QString>

class QPushButton;
class QWidget;

// What the dialog tests reach into: a button by its text, and the deletion a closed dialog
// has asked for.
namespace DialogProbe {
QPushButton *button(const QWidget *dialog, const QString &text);
void clickButton(const QWidget *dialog, const QString &text);
// Runs the deletions that closed windows have posted.
void flushDeletes();
}
