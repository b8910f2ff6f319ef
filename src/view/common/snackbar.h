#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

// A bar at the bottom centre of a window with a bold title and a message, gone after a few
// seconds; a newer one takes its place.
class Snackbar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDurationMs = 4000;
    static constexpr int kMargin = 24;
    static constexpr int kPadding = 14;
    static constexpr int kRadius = 8;
    static constexpr QRgb kBackground = 0xF0323232;
    static constexpr QRgb kText = 0xFFFFFFFF;

    // Makes SnackbarNotice draw on `window` while it lives.
    static void install(QWidget *window);
    static Snackbar *show(QWidget *window, const QString &title, const QString &message);
    // The bar shown on the window now, if any.
    static Snackbar *current(QWidget *window);

    QString title() const;
    QString message() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Snackbar(QWidget *window, const QString &title, const QString &message);
    void place();

    QLabel *m_title;
    QLabel *m_message;
};
