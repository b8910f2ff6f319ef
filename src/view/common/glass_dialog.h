#pragma once

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QRgb>
#include <QTimer>

// A modal panel over the active window with a blurred backdrop; a click beside the panel closes
// it. With `glass` the panel is the page background made lighter (dark UI) or darker (light UI)
// and partly transparent.
class GlassDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr qreal kDefaultPadding = 16;
    static constexpr qreal kPanelRadius = 20;
    static constexpr qreal kBlurRadius = 5;
    static constexpr QRgb kShadow = 0x42000000;
    // Dims the window beside the panel, as modal dialogs do.
    static constexpr QRgb kBarrier = 0x8A000000;
    // The room the panel leaves to the window's sides, also when asked to be wider.
    static constexpr int kInsetX = 40;
    static constexpr int kInsetY = 24;
    // The window under the dialog goes on changing (a monitor, a terminal): its picture is taken again
    // at most this often while it does.
    static constexpr int kBackdropRefreshMs = 500;

    // Shows `child` (the dialog takes it) on a panel of `width` x `height`, clamped to the
    // window; a width of infinity fills it. Returns at once; the dialog deletes itself on close.
    static GlassDialog *showNewDialog(bool glass, QWidget *child, qreal width, qreal height, qreal padding = kDefaultPadding);
    // The same over the window of `context` (the window the user works in when it is null).
    static GlassDialog *showNewDialogOver(QWidget *context, bool glass, QWidget *child, qreal width, qreal height,
                                          qreal padding = kDefaultPadding);
    static QColor colorFor(bool glass, bool dark, const QColor &pageBackground);
    // The window the user works in: the active one, else the first main window shown. A dialog or a
    // list that closed itself before opening the next one leaves no active window behind, so a size
    // taken from the active window alone would be nothing.
    static QWidget *hostWindow();

    QWidget *panel() const { return m_panel; }
    QColor color() const { return m_color; }

protected:
    // Over `window` in `palette`, the panel filled with `color`; `child` may be null and filled in later.
    GlassDialog(QWidget *window, QWidget *child, const QPalette &palette, const QColor &color, QSizeF size, qreal padding);

    // The window of `context`, or the window the user works in when there is none.
    static QWidget *windowFor(QWidget *context);

    void setPanelSize(QSizeF size);
    // An outline around the panel; none while invalid.
    void setPanelBorder(const QColor &color);
    // Whether a click beside the panel closes the dialog; it does unless told otherwise.
    void setClosedByClickBeside(bool closes) { m_closedByClickBeside = closes; }

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followWindow();
    void takeBackdrop();
    QRect panelRect() const;

    QWidget *m_panel;
    QColor m_color;
    QColor m_border;
    bool m_closedByClickBeside = true;
    QSizeF m_size;
    // The window as it was under the dialog, plain and blurred.
    QImage m_backdrop;
    QImage m_blurred;
    bool m_following = false;
    QTimer m_backdropRefresh;
};
