#pragma once

#include <QList>

class QHBoxLayout;
class QWidget;

// The seven columns shared by the header and the host rows: the first one is fixed, the
// other six share what is left equally.
class HostsColumns
{
public:
    static constexpr int kCount = 7;
    static constexpr int kFirstWidth = 200;
    static constexpr int kSpacing = 8;
    static constexpr int kSideMargin = 12;

    // Lays the cells out on `owner`, one per column, left to right.
    static QHBoxLayout *layOut(QWidget *owner, const QList<QWidget *> &cells);
};
