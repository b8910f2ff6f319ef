/*
 * Declares a note group whose storage and JSON handling come from the schema base.
 */
#pragma once

#include "core/model/schema_record.h"

#include <QDateTime>
#include <QString>

// A group of notes.
class NoteGroupModel : public SchemaRecord<NoteGroupModel>
{
public:
    static constexpr int typeId = 12;
    static const RecordSchema<NoteGroupModel> &schema();
    using SchemaRecord::fromJson;

    QString id;
    QString name;
    QDateTime createdAt;
    QDateTime updatedAt;
    // This and version are also what a record lacking them reads as.
    qint64 syncStatus = 0;
    qint64 version = 0;
};
