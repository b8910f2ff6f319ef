/*
 * Declares a card without state of its own: the constructor builds its rows and wires the buttons
 * to the logic passed in.
 */
#pragma once

#include "view/desktop/setting/titled_card.h"

class ConfigsLogic;

// "软件版本": the version with "检查更新", and the way to the feedback page.
class VersionCard : public TitledCard
{
    Q_OBJECT

public:
    static constexpr char kTitle[] = "软件版本";
    // UTF-16 and shown without tr(), unlike the char texts around it.
    static constexpr char16_t kVersionTitle[] = u"Software Version";
    static constexpr char kCheck[] = "检查更新";
    static constexpr char kFeedbackTitle[] = "Bug反馈";
    static constexpr char kFeedbackText[] = "反馈后可实时跟进进度";
    static constexpr char kFeedbackButton[] = "去反馈";
    static constexpr QLatin1StringView kFeedbackUrl{"https://www.ovrant.com/feedback"};

    VersionCard(ConfigsLogic &logic, const QString &version, QWidget *parent = nullptr);
};
