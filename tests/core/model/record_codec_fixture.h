#pragma once

#include "core/model/model_record.h"
#include "core/storage/record_fields.h"
#include "core/storage/store_value.h"
#include "core/storage/type_registry.h"
#include "platform/data_protection.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

// The real codec with every record serializer registered; secrets are protected under a key
// kept in a temporary folder.
class RecordCodecFixture : public ::testing::Test
{
protected:
    RecordCodecFixture();

    // A registry whose serializers protect with the key in keyFolder.
    static std::unique_ptr<TypeRegistry> registryFor(const QString &keyFolder);

    QByteArray encode(const StoreValue &value) const;
    // Throws StoreError when the bytes do not decode.
    StoreValue decode(const QByteArray &bytes) const;
    static StoreValue decodeWith(const TypeRegistry &registry, const QByteArray &bytes);

    // A record body as an older file may hold it: the tag, then exactly these fields.
    QByteArray rawRecord(int typeId, const RecordFields &fields) const;
    // The fields of an encoded record, secrets as they are stored.
    RecordFields rawFields(const QByteArray &bytes) const;

    static QByteArray jsonOf(const StoreValue &record);

    QTemporaryDir m_keyFolder;
    std::unique_ptr<TypeRegistry> m_registry;
};

RecordFields fieldsOf(std::initializer_list<std::pair<quint8, StoreValue>> entries);
