/*
 * Moves the millisecond count between file and QDateTime; range and validity checks happen in
 * EpochMillis, whose StoreError passes through to the caller.
 */
#include "core/storage/local_date_time_adapter.h"

#include "core/storage/binary_reader.h"
#include "core/storage/binary_writer.h"
#include "core/storage/epoch_millis.h"

StoreValue LocalDateTimeAdapter::read(BinaryReader &reader) const
{
    return QDateTime::fromMSecsSinceEpoch(EpochMillis::read(reader), Qt::LocalTime);
}

void LocalDateTimeAdapter::write(BinaryWriter &writer, const StoreValue &value) const
{
    EpochMillis::write(writer, value.toDateTime());
}
