#pragma once

#include <QPoint>
#include <QString>

#include <functional>

class QMenu;
class QWidget;
class TermLogic;

// The context menu of a tab: the split pane's tabs can only be closed, the main pane's also
// closed with the others, duplicated, have their address copied or be split to the right.
class TermTabMenu
{
public:
    // What a chosen entry did: whether it changed the row of tabs, and the pane whose active
    // session takes the keyboard after it.
    struct Outcome
    {
        bool rowChanged;
        int keysPane;
    };

    // After every chosen entry, `chosen` runs. The menu deletes itself on close.
    static QMenu *open(TermLogic &logic, const QString &id, int pane, const QPoint &globalPos, QWidget *parent,
                       std::function<void(Outcome)> chosen);
};
