#pragma once

#include <QStyledItemDelegate>

// Quick connect's rows: a group heading in the primary colour, or a host card with its badge,
// title, address and last connection, and a chevron.
class FastConnectDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kHeadingHeight = 38;
    static constexpr int kCardHeight = 64;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    static void paintHeading(QPainter &painter, const QStyleOptionViewItem &option, const QString &text);
    static void paintCard(QPainter &painter, const QStyleOptionViewItem &option, const QModelIndex &index);
};
