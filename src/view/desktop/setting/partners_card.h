#pragma once

#include "view/desktop/setting/titled_card.h"

class ConfigsLogic;
class Friend;

// "小伙伴们": each partner's logo (for the dark or the light UI), name and description; a
// click on the logo opens the partner's http(s) page in the browser.
class PartnersCard : public TitledCard
{
    Q_OBJECT

public:
    static constexpr char16_t kTitle[] = u"小伙伴们";
    static constexpr QSize kLogo{120, 48};

    PartnersCard(ConfigsLogic &logic, QWidget *parent = nullptr);

    static void openPartner(const QString &url);

private:
    void rebuild();
    QWidget *entry(const Friend &partner) const;

    ConfigsLogic &m_logic;
};
