#pragma once

#include "core/model/ordered_json.h"

#include <QByteArray>
#include <QString>

#include <array>

// The plaintext of a backup: the eight collections, each as the array of its records' JSON
// forms in the order the repositories list them.
class SyncBundle
{
public:
    static constexpr std::array<const char *, 8> kKeys = {
        "hosts", "commands", "certificates", "groups", "commandGroups", "notes", "noteGroups", "forwards"};

    // Reads the registered repositories; UI thread. The JSON members are plain values, so the
    // text may be written on another thread.
    static SyncBundle collect();

    // `size` of SyncCounts: the content's UTF-8 bytes in KiB, halves rounded up.
    static qint64 sizeOf(const QString &content);

    // Compact JSON with the eight keys in order.
    QByteArray text() const;
    // SyncCounts: the eight array lengths, then size.
    QString countsText(qint64 size) const;

    std::array<JsonElements, kKeys.size()> collections;
};
