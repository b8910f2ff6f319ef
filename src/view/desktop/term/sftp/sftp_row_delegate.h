#pragma once

#include <QStyledItemDelegate>

// One listing row: the icon, the name in bold and below it the size, or the way up, and the date.
class SftpRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    enum Role { SizeRole = Qt::UserRole + 1, DateRole, ColorRole, IconRole };
    static constexpr int kRowHeight = 48;
    static constexpr int kIconSize = 20;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
