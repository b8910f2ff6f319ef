#pragma once

#include <QColor>
#include <QPoint>
#include <QWidget>

// A pressable part of the status bar drawn in the palette's text colour at some opacity: it follows
// palette changes and says where it was pressed.
class StatusBarItem : public QWidget
{
    Q_OBJECT
public:
    // The palette's text colour at the opacity.
    static QColor shade(const QWidget *widget, qreal opacity);

signals:
    // Where the pointer was, in global coordinates.
    void pressed(const QPoint &pointer);

protected:
    explicit StatusBarItem(QWidget *parent);

    // Taken, so that the release comes here too.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Draws in the palette's colours again; the subclass calls it once it is built.
    virtual void followPalette() = 0;
};
