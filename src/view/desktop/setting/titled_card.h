#pragma once

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The frame of every card on the settings page: a bold title above a flat card whose colour is
// the page background a little darker (more so in the dark UI).
class TitledCard : public QWidget
{
    Q_OBJECT

public:
    static constexpr double kDarkFactor = 0.82;
    static constexpr double kLightFactor = 0.95;
    static constexpr int kTitlePixels = 18;
    static constexpr int kRadius = 12;
    static constexpr int kPadding = 12;

    explicit TitledCard(const QString &title, QWidget *parent = nullptr);

    QString title() const;
    QVBoxLayout *content() const { return m_content; }
    // A new row at the end of the content in place of the one made last, for cards that list
    // what the service sent.
    QHBoxLayout *freshRow(int spacing);
    static QColor cardColor(const QColor &pageBackground, bool dark);

private:
    QLabel *m_title;
    QWidget *m_card;
    QVBoxLayout *m_content;
    QWidget *m_row = nullptr;
};
