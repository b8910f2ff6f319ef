#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

// One line of text cut with an ellipsis where the cell ends; with `withToolTip` the whole text
// is the tooltip too.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(const QString &text, bool withToolTip = false, QWidget *parent = nullptr);

    void setFullText(const QString &text);
    // Invalid: the palette's text colour, so the text follows the UI theme.
    void setTextColor(const QColor &color);
    QColor textColor() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_withToolTip;
    QColor m_color;
};
