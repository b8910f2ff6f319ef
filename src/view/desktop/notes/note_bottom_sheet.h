#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QPushButton;

// A panel of entries rising from the bottom of the window over a dimmed layer; a click beside
// it closes it. Each entry closes the sheet, then runs its action.
class NoteBottomSheet : public QWidget
{
    Q_OBJECT
public:
    struct Entry
    {
        QString text;
        QString icon;
        std::function<void()> action;
    };
    static constexpr int kEntryHeight = 48;
    static constexpr int kRadius = 16;
    static constexpr int kSlideMs = 200;

    // Returns at once; the sheet deletes itself once closed.
    static NoteBottomSheet *show(QWidget *context, QList<Entry> entries);

    QList<QPushButton *> entryButtons() const { return m_buttons; }
    QRect panelRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    NoteBottomSheet(QWidget *window, QList<Entry> entries);
    void place();

    QWidget *m_panel;
    QList<QPushButton *> m_buttons;
};
