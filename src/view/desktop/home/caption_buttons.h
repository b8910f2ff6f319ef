#pragma once

#include <QWidget>

class IconButton;

// Minimise, maximise or restore, and close, at the top right of the frameless window. Close
// only asks the window to close, so the quit flow still decides.
class CaptionButtons : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kButtonWidth = 46;
    static constexpr int kHeight = 30;
    static constexpr int kWidth = 3 * kButtonWidth;
    static constexpr char kMinimiseIcon[] = "remove";
    static constexpr char kMaximiseIcon[] = "crop_square";
    static constexpr char kRestoreIcon[] = "filter_none";
    static constexpr char kCloseIcon[] = "close";

    explicit CaptionButtons(QWidget *parent);

    IconButton *minimiseButton() const { return m_minimise; }
    IconButton *maximiseButton() const { return m_maximise; }
    IconButton *closeButton() const { return m_close; }

    // Icons for a dark or a light UI.
    void setDark(bool dark);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void minimise();
    void toggleMaximised();
    void showWindowState();

    IconButton *m_minimise;
    IconButton *m_maximise;
    IconButton *m_close;
};
