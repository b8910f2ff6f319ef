#pragma once

#include "core/model/schema_record.h"

#include <QString>

// A saved port forward of a host, stored under its uuid.
class ForwardModel : public SchemaRecord<ForwardModel>
{
public:
    static constexpr int typeId = 13;
    static const RecordSchema<ForwardModel> &schema();
    using SchemaRecord::fromJson;

    QString toString() const;

    QString uuid;
    QString name;
    QString hostUUID; // the id of the HostModel
    QString type;     // "0" local forward, anything else remote
    QString localIP;
    QString localPort; // decimal
    QString remoteHost;
    QString remotePort; // decimal
    bool isRunning = false;
};
