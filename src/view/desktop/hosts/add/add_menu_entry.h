#pragma once

#include <QAbstractButton>

// One entry of the host editor's menu. Selected, it is marked as the UI theme says: on a
// primary background in the dark theme, in primary text in the light one.
class AddMenuEntry : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr qreal kSelectedOpacity = 0.8;

    explicit AddMenuEntry(const QString &text, QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // The colours it is drawn in; an invalid background is none.
    QColor textColor() const;
    QColor backgroundColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_selected = false;
};
