/*
 * Keeps its rows in an inner column above a stretch, so a short list stays at the top instead of
 * spreading over the height.
 */
#include "view/desktop/hosts/add_tabs/row_list.h"

#include <QVBoxLayout>

RowList::RowList(QWidget *parent) : QScrollArea(parent), m_column(new QVBoxLayout)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    auto *outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(kSpacing);
    outer->addLayout(m_column);
    outer->addStretch();
    setWidget(content);
}

void RowList::setRows(const QList<QWidget *> &rows)
{
    // A click on an old row lands here while that row still handles it.
    for (QWidget *old : std::as_const(m_rows)) {
        // Deletion waits for the event loop; hiding frees the row's place in the layout at once.
        old->hide();
        old->deleteLater();
    }
    m_rows = rows;
    for (QWidget *row : m_rows)
        m_column->addWidget(row);
}
