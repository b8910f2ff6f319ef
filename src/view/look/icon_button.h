#pragma once

#include <QAbstractButton>
#include <QColor>

// A flat button that is one Material icon; under the pointer its area takes the hover colour
// (none when that is transparent), a shade deeper while pressed.
class IconButton : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kIconSize = 18;

    IconButton(const QString &iconName, QSize size, QWidget *parent);

    void setIconName(const QString &name);
    QString iconName() const { return m_iconName; }
    void setColors(const QColor &icon, const QColor &hover);

    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_iconName;
    QSize m_size;
    // Invalid: the palette's text colour, so the icon follows the UI theme.
    QColor m_iconColor;
    QColor m_hoverColor{Qt::transparent};
};
