#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// The product's mark and name at the top of the side menu; the mark is white on a dark UI
// and black on a light one.
class MenuLogoRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr char kDarkLogo[] = ":/static/img/svg/logo_white.svg";
    static constexpr char kLightLogo[] = ":/static/img/svg/logo_black.svg";
    static constexpr char kProductName[] = "Ovrant";

    explicit MenuLogoRow(QWidget *parent = nullptr);

    // The picture shown now.
    QString logo() const { return m_logo; }

private:
    void followThemeMode();

    QLabel *m_mark;
    QString m_logo;
};
