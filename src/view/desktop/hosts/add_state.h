#pragma once

#include "core/common/observable.h"
#include "core/common/observable_list.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The host editor's form. Plain texts are what the text fields hold; observables are the
// choices that views redraw on. Hidden fields keep their text and are saved like the rest.
class AddState
{
public:
    static constexpr QLatin1StringView kDefaultGroup{"default"};
    static constexpr QLatin1StringView kDefaultEncoding{"utf-8"};

    Observable<QString> id;
    QString ipAddress;
    QString port;
    Observable<QString> groupId{QString(kDefaultGroup)};
    QString username;
    QString password;
    QString name;
    QString order;
    QString remark;
    Observable<int> connectionType{0};
    Observable<QString> encoding{QString(kDefaultEncoding)};
    Observable<QString> certificateId;
    Observable<std::optional<QDateTime>> lastConnection;
    // Host ids, the first hop first; each at most once.
    ObservableList<QString> jumpHostIds;
    Observable<int> hostType{0};
    QString comPort;
    QString baudRate;
};
