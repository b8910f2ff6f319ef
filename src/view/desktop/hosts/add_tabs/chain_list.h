#pragma once

#include <QList>
#include <QWidget>

class QVBoxLayout;

// The hops of the chain, one under another, reordered by dragging a whole entry. While an
// entry is dragged a line shows the slot it would land in.
class ChainList : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSpacing = 8;

    explicit ChainList(QWidget *parent = nullptr);

    // The list takes the entries, dropping those it held.
    void setEntries(const QList<QWidget *> &entries);
    const QList<QWidget *> &entries() const { return m_entries; }

signals:
    // `to` counts the slots before the dragged entry is taken out.
    void moved(int from, int to);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool press(QWidget *entry, QPoint at);
    bool drag(QPoint at);
    bool drop(QPoint at);
    int slotAt(int y) const;
    void endDrag();

    QVBoxLayout *m_column;
    QList<QWidget *> m_entries;
    int m_from = -1;
    int m_slot = -1;
    QPoint m_pressedAt;
};
