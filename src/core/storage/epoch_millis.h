#pragma once

#include <QDateTime>

class BinaryReader;
class BinaryWriter;

// The f64 millisecond count since 1970-01-01T00:00:00Z that both date-time tags start with.
namespace EpochMillis {

// Reads the count; one beyond the representable range of a date-time throws StoreError.
qint64 read(BinaryReader &reader);
// Writes the count of a valid time within the range that read() accepts.
void write(BinaryWriter &writer, const QDateTime &time);

} // namespace EpochMillis
