#pragma once

#include <QStringList>
#include <QWidget>

// The parameter names of a code as chips, side by side and wrapping to the next line.
class ParamChips : public QWidget
{
    Q_OBJECT
public:
    explicit ParamChips(QWidget *parent = nullptr);

    void setNames(const QStringList &names);
    const QStringList &names() const { return m_names; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The chips' rectangles for a width, in order.
    QList<QRect> layoutFor(int width) const;

    QStringList m_names;
};
