#include "view/desktop/hosts/page/hosts_columns.h"

#include <QHBoxLayout>
#include <QWidget>

QHBoxLayout *HostsColumns::layOut(QWidget *owner, const QList<QWidget *> &cells)
{
    Q_ASSERT(cells.size() == kCount);
    auto *layout = new QHBoxLayout(owner);
    layout->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    layout->setSpacing(kSpacing);
    cells.first()->setFixedWidth(kFirstWidth);
    layout->addWidget(cells.first());
    for (QWidget *cell : cells.mid(1)) {
        // Ignored: the size hints of the contents must not make one column wider than another.
        cell->setSizePolicy(QSizePolicy::Ignored, cell->sizePolicy().verticalPolicy());
        layout->addWidget(cell, 1);
    }
    return layout;
}
