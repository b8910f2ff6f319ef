/*
 * Places two plain-text labels, one above the other, beside a control supplied by the caller,
 * which the row's layout makes a child of this widget.
 */
#include "view/desktop/setting/titled_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TitledRow::TitledRow(const QString &title, const QString &subtitle, QWidget *control, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 6, 4, 6);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    for (const QString &text : {title, subtitle}) {
        auto *label = new QLabel(text);
        label->setTextFormat(Qt::PlainText);
        texts->addWidget(label);
    }
    // The texts take the spare width, which pushes the control to the right edge.
    row->addLayout(texts, 1);
    row->addWidget(control, 0, Qt::AlignVCenter);
}
