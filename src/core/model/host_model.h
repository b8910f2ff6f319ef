#pragma once

#include "core/model/schema_record.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// A saved SSH or serial host.
class HostModel : public SchemaRecord<HostModel>
{
public:
    static constexpr int typeId = 0;
    static const RecordSchema<HostModel> &schema();
    using SchemaRecord::fromJson;

    // What the session manager prints when it opens a session; never the password.
    QString toString() const;
    bool isSerial() const { return hostType.value_or(kSshHost) == kSerialHost; }

    static constexpr qint64 kSshHost = 0;
    static constexpr qint64 kSerialHost = 1;

    QString id;
    QString ipAddress;
    qint64 port = 22;
    QString groupId;
    QString username;
    std::optional<QString> password;
    QString name;
    std::optional<QString> remark;
    std::optional<QDateTime> lastConnection;
    std::optional<qint64> order;
    qint64 connectionType = 0; // 0 password, 1 private key, 2 keyboard-interactive
    QString encoding;
    qint64 syncStatus = 0;
    std::optional<QString> certificateId;
    qint64 version = 1;
    std::optional<QStringList> jumpHostIds; // first hop first
    std::optional<qint64> hostType = 0;     // 0 or null SSH, 1 serial port
    std::optional<StoreMap> extraParams;    // serial hosts: "comPort", "baudRate"
    qint64 connectStatus = 0;               // not stored: 0 after every read
};
