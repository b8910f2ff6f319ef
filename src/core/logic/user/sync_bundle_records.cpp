/*
 * Parses backup text into typed record lists and returns them only if every list reads without
 * error. parse checks the outer object, then has readList fill each list through the record type's
 * own fromJson, and reports the first failure in list order.
 */
#include "core/logic/user/sync_bundle_records.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Appends as it goes, so a failure leaves into partly filled; parse then drops the whole result.
// The index in the error counts from 0.
template <typename Record>
Status readList(const QJsonObject &bundle, const char *key, QList<std::shared_ptr<Record>> &into)
{
    const QString name = QString::fromLatin1(key);
    const QJsonValue value = bundle.value(name);
    // A missing key gives an undefined value, which fails here just as null or an object does.
    if (!value.isArray())
        return Status::failure(QStringLiteral("The backup has no list \"%1\".").arg(name));
    const QJsonArray elements = value.toArray();
    into.reserve(elements.size());
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const QJsonValue element = elements.at(i);
        Result<std::shared_ptr<Record>> record =
            element.isObject() ? Record::fromJson(element.toObject())
                               : Result<std::shared_ptr<Record>>::failure(QStringLiteral("not an object"));
        if (!record)
            return Status::failure(QStringLiteral("Element %1 of \"%2\" is not a valid record: %3")
                                       .arg(i).arg(name, record.error()));
        into.append(std::move(record).value());
    }
    return {};
}
} // namespace

Result<SyncBundleRecords> SyncBundleRecords::parse(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    // Text that does not parse gives a null document, so this one test covers syntax errors too.
    if (!document.isObject())
        return Result<SyncBundleRecords>::failure(QStringLiteral("The backup is not a JSON object."));
    const QJsonObject bundle = document.object();
    SyncBundleRecords records;
    const Status read[] = {
        readList(bundle, "hosts", records.hosts),
        readList(bundle, "commands", records.commands),
        readList(bundle, "certificates", records.certificates),
        readList(bundle, "groups", records.groups),
        readList(bundle, "commandGroups", records.commandGroups),
        readList(bundle, "notes", records.notes),
        readList(bundle, "noteGroups", records.noteGroups),
    };
    for (const Status &each : read) {
        if (!each)
            return Result<SyncBundleRecords>::failure(each.error());
    }
    // Tested by key, so a null value under it is refused, not taken as absent; emplace makes even
    // an empty list count as present.
    if (bundle.contains(QStringLiteral("forwards"))) {
        if (const Status ok = readList(bundle, "forwards", records.forwards.emplace()); !ok)
            return Result<SyncBundleRecords>::failure(ok.error());
    }
    return records;
}

qsizetype SyncBundleRecords::recordCount() const
{
    return hosts.size() + commands.size() + certificates.size() + groups.size() + commandGroups.size()
        + notes.size() + noteGroups.size() + (forwards ? forwards->size() : 0);
}
