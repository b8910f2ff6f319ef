#pragma once

#include <QString>

class QWidget;

// A form field under its label, as one widget, so that hiding it hides both.
class LabelledField
{
public:
    static QWidget *make(const QString &label, QWidget *field);
    // Two fields side by side, the first three quarters of the row.
    static QWidget *row(QWidget *wide, QWidget *narrow);
};
