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
    // After an entry that changes the row, `rowChanged` runs. The menu deletes itself on close.
    static QMenu *open(TermLogic &logic, const QString &id, int pane, const QPoint &globalPos, QWidget *parent,
                       std::function<void()> rowChanged);
};
