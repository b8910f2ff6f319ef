#pragma once

#include <QStyledItemDelegate>

// Paints the cards of the note grid: a large plus for the add card; a note's title, the start
// of its text, its time of change and its options button. The card under the mouse is darker.
class NoteCardDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kGap = 8;
    static constexpr int kRadius = 12;
    static constexpr int kPadding = 14;
    static constexpr int kTitlePixelSize = 18;
    static constexpr int kTextPixelSize = 13;
    static constexpr int kDatePixelSize = 12;
    static constexpr int kOptionsSize = 28;
    static constexpr int kPlusSize = 48;
    static constexpr char kDateFormat[] = "yyyy-MM-dd HH:mm:ss";

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The view's grid cell.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The card inside its grid cell, and its options button.
    static QRect cardRect(const QRect &cell);
    static QRect optionsRect(const QRect &cell);
    static QColor cardColor(const QPalette &palette, bool hovered);
};
