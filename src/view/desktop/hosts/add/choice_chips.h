#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;

// A row of chips of which exactly one is chosen; each chip stands for its position.
class ChoiceChips : public QWidget
{
    Q_OBJECT
public:
    explicit ChoiceChips(const QList<QString> &texts, QWidget *parent = nullptr);

    void setChosen(int index);
    int chosen() const;
    QList<QAbstractButton *> chips() const;

signals:
    // Only when the user picks a chip other than the chosen one.
    void picked(int index);

private:
    QButtonGroup *m_group;
};
