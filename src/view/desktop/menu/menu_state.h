#pragma once

#include "core/common/observable.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// The side menu's selected and hovered entry and the latest notice of the online service.
class MenuState
{
public:
    static constexpr char kHostsKey[] = "hosts";
    // The sign-in page has no entry, so selecting it highlights none.
    static constexpr char kLoginKey[] = "login";

    Observable<QString> selectedKey{QString::fromLatin1(kHostsKey)};
    Observable<std::optional<QString>> hoverKey;
    // id, title, content and maybe url.
    Observable<std::optional<QJsonObject>> notice;
};
