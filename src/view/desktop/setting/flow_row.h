#pragma once

#include <QList>
#include <QWidget>

// Lays its children out left to right, wrapping to a new line when the width runs out.
class FlowRow : public QWidget
{
    Q_OBJECT

public:
    explicit FlowRow(int spacing, QWidget *parent = nullptr);

    void addItem(QWidget *item);
    const QList<QWidget *> &items() const { return m_items; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Places the items for `width` when `place`, and returns the height they take.
    int arrange(int width, bool place) const;

    int m_spacing;
    QList<QWidget *> m_items;
};
