#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;

// The status bar's small dialogs: an optional title over one row per option, each an optional 18-pixel
// icon, an 8-pixel gap and a label. Choosing an option closes the dialog, then runs it; closing the dialog
// otherwise runs nothing.
class StatusOptionList : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kIconSize = 18;
    static constexpr int kWidth = 300;
    static constexpr int kRowHeight = 44;

    struct Option
    {
        QString icon;
        QColor iconColor;
        QString label;
        std::function<void()> chosen;
    };

    StatusOptionList(const QString &title, QList<Option> options, QWidget *parent = nullptr);

    // In the shared dialog on the page background, sized to its rows.
    static StatusOptionList *showDialog(const QString &title, QList<Option> options);

    QList<QAbstractButton *> buttons() const { return m_buttons; }
    void choose(int index);

private:
    QList<Option> m_options;
    QList<QAbstractButton *> m_buttons;
};
