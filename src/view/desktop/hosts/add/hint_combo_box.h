#pragma once

#include <QComboBox>
#include <QList>
#include <QString>

// A drop-down of entries that each stand for a value. It shows the entry of the value it is
// given, or its hint when no entry has that value, so a stale value stays visible as "none".
class HintComboBox : public QComboBox
{
    Q_OBJECT
public:
    struct Entry
    {
        QString text;
        QString value;
    };

    explicit HintComboBox(const QString &hint, QWidget *parent = nullptr);

    void setEntries(const QList<Entry> &entries);
    void showValue(const QString &value);

protected:
    void paintEvent(QPaintEvent *event) override;

signals:
    // Only for the user's own choices.
    void valueChosen(const QString &value);
};
