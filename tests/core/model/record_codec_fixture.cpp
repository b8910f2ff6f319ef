/*
 * Encodes and decodes records with the real binary codec, using a registry filled with the record
 * adapters. Tests go through the adapters with encode and decode, or around them with rawRecord
 * and rawFields, which handle the fields as they are stored.
 */
#include "record_codec_fixture.h"

#include "core/model/record_adapters.h"
#include "core/storage/binary_reader.h"
#include "core/storage/binary_writer.h"

// The key folder is declared before the registry, so it already exists when the registry is built
// from its path.
RecordCodecFixture::RecordCodecFixture() : m_registry(registryFor(m_keyFolder.path())) {}

std::unique_ptr<TypeRegistry> RecordCodecFixture::registryFor(const QString &keyFolder)
{
    auto registry = std::make_unique<TypeRegistry>();
    const Status status = registerRecordAdapters(*registry, DataProtection(keyFolder));
    EXPECT_TRUE(status.ok()) << status.error().toStdString();
    return registry;
}

QByteArray RecordCodecFixture::encode(const StoreValue &value) const
{
    BinaryWriter writer(*m_registry);
    writer.writeValue(value);
    return writer.bytes().toByteArray();
}

StoreValue RecordCodecFixture::decode(const QByteArray &bytes) const
{
    return decodeWith(*m_registry, bytes);
}

StoreValue RecordCodecFixture::decodeWith(const TypeRegistry &registry, const QByteArray &bytes)
{
    BinaryReader reader(registry, bytes);
    StoreValue value = reader.readValue();
    // A value has to use up its bytes exactly; a rest would mean that it was read shorter than it
    // was written.
    EXPECT_EQ(reader.remaining(), 0);
    return value;
}

QByteArray RecordCodecFixture::rawRecord(int typeId, const RecordFields &fields) const
{
    BinaryWriter writer(*m_registry);
    // Record tags begin at 32, so type 11 gets tag 43. rawFields skips this same byte before it
    // reads the fields.
    writer.writeU8(quint8(32 + typeId));
    writer.writeRecordFields(fields);
    return writer.bytes().toByteArray();
}

RecordFields RecordCodecFixture::rawFields(const QByteArray &bytes) const
{
    BinaryReader reader(*m_registry, bytes);
    reader.readU8();
    return reader.readRecordFields();
}

QByteArray RecordCodecFixture::jsonOf(const StoreValue &record)
{
    // Null when the value holds no model record, in which case the text returned cannot match any
    // expected JSON.
    const auto model = record.record<ModelRecord>();
    return model ? OrderedJson(model->toJson()).toText() : QByteArray("not a record");
}

RecordFields fieldsOf(std::initializer_list<std::pair<quint8, StoreValue>> entries)
{
    RecordFields fields;
    for (const auto &[index, value] : entries)
        fields.set(index, value);
    return fields;
}
