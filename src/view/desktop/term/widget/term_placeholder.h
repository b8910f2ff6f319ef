#pragma once

#include <QWidget>

class QLabel;

// Stands in for the terminal while the tool panel moves, so the terminal is not laid out
// anew on every frame of the panel's animation.
class TermPlaceholder : public QWidget
{
    Q_OBJECT
public:
    static constexpr QStringView kText{u"终端区"};
    static constexpr QLatin1StringView kIcon{"terminal"};
    static constexpr int kIconSize = 48;
    static constexpr int kTextSize = 12;

    explicit TermPlaceholder(QWidget *parent = nullptr);

protected:
    // The icon follows the UI theme's text colour.
    void changeEvent(QEvent *event) override;

private:
    void paintIcon();

    QLabel *m_icon;
};
