#pragma once

#include <QChar>
#include <QProxyStyle>

// The application's style with one change: hidden text is drawn as a fixed character, not the
// one each platform's style picks. Unlike a style sheet it leaves the widget's palette alone.
class PasswordMaskStyle : public QProxyStyle
{
    Q_OBJECT
public:
    explicit PasswordMaskStyle(QChar mask, QObject *parent);

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;

private:
    QChar m_mask;
};
