/*
 * Fills a drop-down with texts that carry a value as item data and reports the user's picks as
 * values. Callers refill with setEntries() and then call showValue(), since refilling drops the
 * earlier selection.
 */
#include "view/desktop/hosts/add/hint_combo_box.h"

#include "view/common/material_icon.h"

#include <QPainter>
#include <QSignalBlocker>

namespace {
constexpr int kArrowSize = 20;
constexpr int kArrowInset = 8;
} // namespace

HintComboBox::HintComboBox(const QString &hint, QWidget *parent)
    : QComboBox(parent)
{
    setPlaceholderText(hint);
    // The arrow sits inside the rounded field that the theme's style sheet draws.
    setStyleSheet(QStringLiteral("QComboBox::drop-down { border: none; width: 32px; }"));
    // The signal activated() comes from the user's actions alone, so showValue() does not set it
    // off; picking the current entry again does.
    connect(this, &QComboBox::activated, this, [this](int index) { emit valueChosen(itemData(index).toString()); });
}

void HintComboBox::setEntries(const QList<Entry> &entries)
{
    const QSignalBlocker quiet(this);
    clear();
    for (const Entry &entry : entries)
        addItem(entry.text, entry.value);
}

void HintComboBox::showValue(const QString &value)
{
    setCurrentIndex(findData(value));
}

void HintComboBox::paintEvent(QPaintEvent *event)
{
    // The base class paints first, or its field would cover the arrow.
    QComboBox::paintEvent(event);
    QPainter painter(this);
    const QPixmap arrow = MaterialIcon::pixmap(QStringLiteral("expand_more"), palette().color(QPalette::Text), kArrowSize);
    // A box 200 wide and 40 high gets its arrow at x 172, y 10.
    painter.drawPixmap(width() - kArrowSize - kArrowInset, (height() - kArrowSize) / 2, arrow);
}
