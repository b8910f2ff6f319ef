/*
 * Turns a current page and a page count into a row of buttons, with CommandMarketPager deciding
 * which numbers and gaps appear. A click changes nothing here: it is only reported through
 * pageChosen, and the highlight moves when the owner calls showPages() again.
 */
#include "view/desktop/market/command_market_pager_row.h"

#include "core/logic/market/command_market_pager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

CommandMarketPagerRow::CommandMarketPagerRow(QWidget *parent) : QWidget(parent), m_row(new QHBoxLayout(this))
{
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(kSpacing);
}

void CommandMarketPagerRow::showPages(int current, int pages)
{
    // The layout items do not own their widgets, so the old buttons and labels are deleted
    // explicitly; otherwise they would stay on screen as children of this row.
    while (QLayoutItem *item = m_row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QString window = palette().color(QPalette::Window).name();
    for (int page : CommandMarketPager::entries(current, pages)) {
        // kGap is a marker among the page numbers. Should entries() give 1, kGap, 5 with 5
        // current, the row becomes a plain button, the "..." label and a blue button.
        if (page == CommandMarketPager::kGap) {
            m_row->addWidget(new QLabel(kGapText.toString(), this));
            continue;
        }
        auto *button = new QPushButton(QString::number(page), this);
        button->setCursor(Qt::PointingHandCursor);
        const bool here = page == current;
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 6px;"
                                             " min-width: 32px; min-height: 32px; }")
                                  .arg(here ? QColor::fromRgba(kBlue).name() : window,
                                       here ? QStringLiteral("white") : palette().color(QPalette::WindowText).name()));
        connect(button, &QPushButton::clicked, this, [this, page] { emit pageChosen(page); });
        m_row->addWidget(button);
    }
}

QStringList CommandMarketPagerRow::labels() const
{
    // Reads the widgets back in layout order, which is the order showPages() added them.
    QStringList texts;
    for (int i = 0; i < m_row->count(); ++i) {
        QWidget *widget = m_row->itemAt(i)->widget();
        if (auto *button = qobject_cast<QPushButton *>(widget))
            texts.append(button->text());
        else if (auto *label = qobject_cast<QLabel *>(widget))
            texts.append(label->text());
    }
    return texts;
}
