/*
 * Loads note groups and notes from a JSON file into the application's services, and opens a stored
 * note by its title. store writes one record at a time and ends at the first failure, leaving the
 * earlier records in place. open searches what the notes service already holds, so store has to
 * come first for a sample note.
 */
#include "note_sample.h"

#include "event_wait.h"

#include "core/common/locator.h"
#include "core/logic/note_groups/note_groups_service_logic.h"
#include "core/logic/notes/notes_service_logic.h"
#include "core/model/note_group_model.h"
#include "core/model/note_model.h"
#include "view/desktop/index/index_logic.h"
#include "view/desktop/notes/notes_logic.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

template <typename T, typename Store>
Status storeAll(const QJsonArray &records, Store store)
{
    for (const QJsonValue &value : records) {
        Result<std::shared_ptr<T>> record = T::fromJson(value.toObject());
        if (!record)
            return Status::failure(record.error());
        // Waits for the service's answer before the next record is parsed, so records go in by
        // file order and an error stops the rest.
        if (Status stored = EventWait::forStatus([&](auto done) { store(record.value(), done); }); !stored)
            return stored;
    }
    return {};
}

} // namespace

Status NoteSample::store(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return Status::failure(file + QStringLiteral(": ") + in.errorString());
    const QJsonObject sample = QJsonDocument::fromJson(in.readAll()).object();
    auto &groups = Locator::getOrPut<NoteGroupsServiceLogic>();
    auto &notes = Locator::getOrPut<NotesServiceLogic>();
    // An empty keyword search serves as a probe: writing starts only once the notes service
    // answers without error.
    if (!EventWait::until([&notes] { return notes.fetchNotesByKeyword({}).ok(); }))
        return Status::failure(QStringLiteral("the notes did not open"));
    // Groups go first, so they are already stored when the notes are added. A list absent from the
    // file reads as an empty array and adds nothing.
    if (Status stored = storeAll<NoteGroupModel>(sample.value(QStringLiteral("groups")).toArray(),
                                                 [&groups](auto group, auto done) { groups.addGroup(group, done); });
        !stored)
        return stored;
    return storeAll<NoteModel>(sample.value(QStringLiteral("notes")).toArray(),
                               [&notes](auto note, auto done) { notes.addNote(note, done); });
}

Status NoteSample::open(const QString &title)
{
    Locator::get<IndexLogic>().navigate(QStringLiteral("/note"));
    NotesLogic &logic = Locator::getOrPut<NotesLogic>();
    // The title must match exactly, including case; among notes with equal titles the first one
    // stored in the list is opened.
    for (const auto &note : logic.notesService.storedNotes()) {
        if (note->title == title) {
            logic.openEditor(note);
            return {};
        }
    }
    return Status::failure(QStringLiteral("no stored note is called ") + title);
}
