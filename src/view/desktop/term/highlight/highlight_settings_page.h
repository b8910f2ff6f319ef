#pragma once

#include <QWidget>

class HighlightServiceLogic;
class QToolButton;
class QVBoxLayout;

// "自定义高亮设置": the highlight rules as cards in the repository's order, rebuilt whenever the list
// changes, with a floating "+" that opens the add dialog. Deleting from a card's menu is at once.
class HighlightSettingsPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr char kTitle[] = "自定义高亮设置";
    static constexpr int kWidth = 500;
    static constexpr int kHeightFromSettings = 750;
    static constexpr int kHeightFromStatusBar = 700;

    explicit HighlightSettingsPage(QWidget *parent = nullptr);

    // Opens the page in a dialog panel of kWidth x height over the parent's window (the window the
    // user works in when it is null); a click beside the panel closes it. Returns at once; the page
    // goes with the dialog.
    static HighlightSettingsPage *showDialog(QWidget *parent, int height);

    QToolButton *addButton() const { return m_add; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void placeAddButton();

    HighlightServiceLogic &m_highlights;
    QVBoxLayout *m_cards;
    QToolButton *m_add;
};
