#pragma once

#include "core/model/model_record.h"
#include "core/model/ordered_json.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class QObject;

// The plaintext of a backup: the eight collections, each as the array of its records' JSON
// forms in the order the repositories list them.
class SyncBundle
{
public:
    static constexpr std::array<const char *, 8> kKeys = {
        "hosts", "commands", "certificates", "groups", "commandGroups", "notes", "noteGroups", "forwards"};
    using Counts = std::array<qint64, kKeys.size()>;

    // Records written per turn of the event loop by collectInSlices: a large library never
    // holds the UI thread for long.
    static constexpr int kSlice = 500;

    // Reads the records the registered repositories list now, a slice per turn of the UI
    // thread; done is dropped with `context`. The JSON members are plain values, so the text
    // may be written on another thread.
    static void collectInSlices(QObject *context, std::function<void(SyncBundle)> done);

    // `size` of SyncCounts: the content's UTF-8 bytes in KiB, halves rounded up.
    static qint64 sizeOf(const QString &content);

    // Compact JSON with the eight keys in order.
    QByteArray text() const;
    Counts counts() const;
    // SyncCounts: the eight array lengths, then size.
    static QString countsText(const Counts &counts, qint64 size);

    std::array<JsonElements, kKeys.size()> collections;

private:
    using Records = std::array<QList<std::shared_ptr<const ModelRecord>>, kKeys.size()>;
    struct Collecting;

    static Records listed();
    // Writes up to `count` more of the records; true when all are written.
    bool write(const Records &records, int count);
};
