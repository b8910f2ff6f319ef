/*
 * Writes a date-time as its EpochMillis form followed by one flag byte, and reads the two back in
 * that order.
 */
#include "core/storage/date_time_adapter.h"

#include "core/storage/binary_reader.h"
#include "core/storage/binary_writer.h"
#include "core/storage/epoch_millis.h"

bool DateTimeAdapter::holdsExactly(const StoreValue &value) const
{
    return value.kind() == StoreValue::Kind::DateTime;
}

bool DateTimeAdapter::holds(const StoreValue &value) const
{
    return holdsExactly(value);
}

StoreValue DateTimeAdapter::read(BinaryReader &reader) const
{
    const qint64 millis = EpochMillis::read(reader);
    const bool utc = reader.readU8() != 0;
    return QDateTime::fromMSecsSinceEpoch(millis, utc ? Qt::UTC : Qt::LocalTime);
}

void DateTimeAdapter::write(BinaryWriter &writer, const StoreValue &value) const
{
    const QDateTime &time = value.toDateTime();
    EpochMillis::write(writer, time);
    // The flag separates UTC from everything else: a time with a fixed offset or a named zone gets
    // 0 and is read back as local time.
    writer.writeU8(time.timeSpec() == Qt::UTC ? 1 : 0);
}
