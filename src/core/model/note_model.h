#pragma once

#include "core/model/schema_record.h"

#include <QDateTime>
#include <QString>

// A note, in rich text (a Quill Delta as JSON text) or Markdown.
class NoteModel : public SchemaRecord<NoteModel>
{
public:
    static constexpr int typeId = 11;
    static const RecordSchema<NoteModel> &schema();
    using SchemaRecord::fromJson;

    QString id;
    QString title;
    QString content;
    QDateTime createdAt;
    QDateTime updatedAt;
    QString groupId; // the id of a NoteGroupModel
    QString plainText; // the body as plain text, for searching
    qint64 syncStatus = 0;
    qint64 version = 0;
    qint64 type = 0; // 0 rich text, 1 Markdown
};
