/*
 * Checks how records are stored through adapters that turn an object into indexed fields and back.
 * On writing, the registry picks an adapter by the record's type, and the record becomes a tag
 * byte, a field count and pairs of index and value. On reading, the tag picks the adapter, whose
 * fromFields builds the object. One adapter template serves two related test types; a third has no
 * adapter of its own.
 */
#include "core/storage/frame_codec.h"
#include "core/storage/record_adapter.h"
#include "core/storage/stored_record.h"
#include "store_format_bytes.h"

#include <gtest/gtest.h>

using namespace store_format;

// These types sit outside the anonymous namespace: a type name is part of an expected error
// message, and moving them could change it.
struct FormatTestNote : StoredRecord
{
    QString title;
    qint64 pages = 0;
};
struct FormatTestDraft : FormatTestNote
{
};
struct FormatTestMemo : FormatTestNote
{
};

namespace {

const QString negativePages = QStringLiteral("A note cannot have negative pages.");

template <typename T>
class NoteAdapter : public RecordAdapter<T>
{
protected:
    std::shared_ptr<T> fromFields(const RecordFields &fields) const override
    {
        // A field that is absent gives a null pointer. In that case, or when the kind is wrong,
        // the member keeps its default.
        auto note = std::make_shared<T>();
        if (const StoreValue *title = fields.get(0); title && title->kind() == StoreValue::Kind::Text)
            note->title = title->toText();
        if (const StoreValue *pages = fields.get(1); pages && pages->kind() == StoreValue::Kind::Int)
            note->pages = pages->toInt();
        // The exception thrown here becomes the decode error, with exactly this text.
        if (note->pages < 0)
            throw StoreError(negativePages);
        return note;
    }
    RecordFields toFields(const T &note) const override
    {
        RecordFields fields;
        // Set in reverse order, which lets the writing test show that the output goes by index.
        fields.set(1, note.pages);
        fields.set(0, note.title);
        return fields;
    }
};

constexpr int noteId = 1;
constexpr int draftId = 2;
// A record's tag is its id plus 32, so id 1 gives 0x21 and id 2 gives 0x22.
const QByteArray noteTag = hex("21");

struct NoteRegistry : TypeRegistry
{
    NoteRegistry()
    {
        // The base type is registered first; the exact-match test depends on this order.
        EXPECT_TRUE(registerAdapter(noteId, std::make_unique<NoteAdapter<FormatTestNote>>()).ok());
        EXPECT_TRUE(registerAdapter(draftId, std::make_unique<NoteAdapter<FormatTestDraft>>()).ok());
    }
};

template <typename T>
StoreValue note(const QString &title, qint64 pages)
{
    auto record = std::make_shared<T>();
    record->title = title;
    record->pages = pages;
    return RecordPtr(record);
}

std::shared_ptr<FormatTestNote> decodeNote(const TypeRegistry &registry, const QByteArray &bytes)
{
    const Decoded decoded = decodeValue(registry, bytes);
    // EXPECT, because ASSERT cannot be used in a function that returns a value. A failed decode
    // yields null, so callers check the pointer.
    EXPECT_TRUE(std::holds_alternative<StoreValue>(decoded)) << errorOf(decoded).toStdString();
    const StoreValue *value = std::get_if<StoreValue>(&decoded);
    return value ? value->record<FormatTestNote>() : nullptr;
}

} // namespace

// Fields are written in index order, whatever order the serializer set them in.
TEST(StoreFormatRecord, WritesEveryFieldInIndexOrderAndReadsItBack)
{
    NoteRegistry registry;
    // Two fields: index 0 with the text "hi", then index 1 with the integer 3.
    const QByteArray bytes = noteTag + hex("02 00 04 02000000 6869 01 01") + f64(3);
    EXPECT_EQ(encodeValue(registry, note<FormatTestNote>("hi", 3)).toHex(' '), bytes.toHex(' '));

    const auto read = decodeNote(registry, bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(typeid(*read), typeid(FormatTestNote));
    EXPECT_EQ(read->title, "hi");
    EXPECT_EQ(read->pages, 3);
}

TEST(StoreFormatRecord, BodyRules)
{
    NoteRegistry registry;
    // Index 0 appears twice, and the later value wins.
    const auto twice = decodeNote(registry, noteTag + hex("02 00 04 01000000 61 00 04 01000000 62"));
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->title, "b");

    // The adapter does not ask for index 9, so that field is ignored and the title stays empty.
    const auto unknown = decodeNote(registry, noteTag + hex("02 09 04 01000000 61 01 01") + f64(4));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->title, "");
    EXPECT_EQ(unknown->pages, 4);

    // The body claims three fields and ends after two.
    EXPECT_EQ(errorOf(decodeValue(registry, noteTag + hex("03 00 00 01 00"))), "Not enough bytes available.");
}

TEST(StoreFormatRecord, FieldBreakingItsRuleFailsTheFrame)
{
    NoteRegistry registry;
    FrameCodec codec(registry);
    // The record breaks just the adapter's own rule, so the error comes from fromFields and passes
    // through the codec unaltered.
    const QByteArray image = frameOf(textKey("n") + noteTag + hex("01 01 01") + f64(-1));
    const auto decoded = codec.decode(image, 0);
    ASSERT_FALSE(decoded.ok());
    EXPECT_EQ(decoded.error(), negativePages);
}

// The draft serializer comes later but matches exactly; a memo has none and takes its base's.
TEST(StoreFormatRecord, ExactTypeBeatsAnEarlierBaseTypeSerializer)
{
    NoteRegistry registry;
    EXPECT_EQ(encodeValue(registry, note<FormatTestDraft>("", 0)).left(1), hex("22"));
    EXPECT_EQ(encodeValue(registry, note<FormatTestNote>("", 0)).left(1), hex("21"));
    EXPECT_EQ(encodeValue(registry, note<FormatTestMemo>("", 0)).left(1), hex("21"));
    EXPECT_EQ(typeid(*decodeNote(registry, hex("22 00"))), typeid(FormatTestDraft));
}

TEST(StoreFormatRecord, RecordWithoutSerializerIsRefusedByName)
{
    TypeRegistry registry;
    try {
        encodeValue(registry, note<FormatTestMemo>("", 0));
        FAIL() << "an unregistered record type was written";
    } catch (const StoreError &error) {
        EXPECT_EQ(error.message(),
                  "Cannot write, unknown type: FormatTestMemo. Did you forget to register an adapter?");
    }
}

TEST(StoreFormatRecord, EmptyRecordFieldIsWrittenAsNull)
{
    TypeRegistry registry;
    EXPECT_EQ(encodeValue(registry, RecordPtr()), hex("00"));
}

TEST(StoreFormatRecord, RegistrationTakesIds0To223Once)
{
    TypeRegistry registry;
    const auto adapter = [] { return std::make_unique<NoteAdapter<FormatTestNote>>(); };
    EXPECT_TRUE(registry.registerAdapter(0, adapter()).ok());
    EXPECT_TRUE(registry.registerAdapter(223, adapter()).ok());
    EXPECT_NE(registry.adapterForTag(255), nullptr);
    // -1 and 224 lie just outside the range, and 0 is already taken. The upper bound follows from
    // the tag byte: 223 + 32 = 255.
    for (const int id : {-1, 224, 0}) {
        SCOPED_TRACE(id);
        const Status refused = registry.registerAdapter(id, adapter());
        ASSERT_FALSE(refused.ok());
        EXPECT_TRUE(refused.error().contains(QString::number(id))) << refused.error().toStdString();
    }
    // 13 is below 32, where record tags start.
    EXPECT_EQ(registry.adapterForTag(13), nullptr);
}
