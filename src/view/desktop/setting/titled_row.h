#pragma once

#include <QString>
#include <QWidget>

// A row of a settings card: a title, a subtitle under it and a control at the right.
class TitledRow : public QWidget
{
    Q_OBJECT

public:
    TitledRow(const QString &title, const QString &subtitle, QWidget *control, QWidget *parent = nullptr);
};
