#pragma once

#include "view/desktop/setting/titled_card.h"

#include <QUrl>

class ConfigsLogic;
class QHBoxLayout;

// "交流群相关": each community group's name over its QR picture; a group without a picture
// shows the service's default picture, blurred.
class CommunityCard : public TitledCard
{
    Q_OBJECT

public:
    static constexpr char kTitle[] = "交流群相关";
    static constexpr int kPicture = 150;
    static constexpr qreal kDefaultBlur = 4;
    static constexpr QRgb kVeil = 0x33FFFFFF;
    static constexpr QLatin1StringView kDefaultPicturePath{"/static/qrcode_default.png"};

    CommunityCard(ConfigsLogic &logic, QWidget *parent = nullptr);

private:
    void rebuild();

    ConfigsLogic &m_logic;
};
