#pragma once

#include "core/model/config_item.h"

#include <QList>
#include <QString>

#include <memory>

// The settings page's cards: the settings grouped by `group`, groups in the order of their
// first setting, settings in list order; the hidden group is left out.
class ConfigGroups
{
public:
    static constexpr char16_t kHiddenGroup[] = u"杂项";

    struct Group
    {
        QString name;
        QList<std::shared_ptr<ConfigItem>> items;
    };

    static QList<Group> of(const QList<std::shared_ptr<ConfigItem>> &configs);
};
