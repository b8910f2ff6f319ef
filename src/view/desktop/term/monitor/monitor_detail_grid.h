#pragma once

#include <QWidget>

class QLabel;

// The details under a monitor bar: each reading's name beside its value, two to a row. The cells are made
// once, so a new reading only changes the texts that changed.
class MonitorDetailGrid : public QWidget
{
    Q_OBJECT

public:
    explicit MonitorDetailGrid(const QStringList &names, QWidget *parent = nullptr);

    // One value per name, in the names' order.
    void setValues(const QStringList &values);

protected:
    void changeEvent(QEvent *event) override;

private:
    void colourNames();

    QList<QLabel *> m_names;
    QList<QLabel *> m_values;
};
