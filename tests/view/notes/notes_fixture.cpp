/*
 * Sets up what the notes tests share and writes test records into the store. The constructor
 * starts the two services first and then puts the NotesLogic through which the helpers reach them.
 * The store helpers wait for each write to finish, so a test can read the record back at once.
 */
#include "notes_fixture.h"

#include "core/common/current_term_theme.h"
#include "core/common/locator.h"
#include "core/common/theme_color_controller.h"
#include "core/common/toast.h"
#include "core/logic/note_groups/note_groups_service_logic.h"
#include "core/logic/notes/notes_service_logic.h"
#include "view/desktop/home/app_globals.h"
#include "view/desktop/notes/notes_logic.h"

NotesFixture::NotesFixture()
{
    // The dialogs take the page background from the colour controller.
    Locator::getOrPut<ThemeColorController>(Locator::getOrPut<CurrentTermTheme>(), AppGlobals::shared().mainThemeModel,
                                            AppGlobals::shared().backGroundOpa);
    start<NotesServiceLogic>();
    start<NoteGroupsServiceLogic>();
    logic = &Locator::put<NotesLogic>();
    // The handler captures this fixture, so the destructor has to remove it; a later toast would
    // otherwise write into a destroyed object.
    Toast::setHandler([this](const QString &title, const QString &message, Toast::Kind, int) {
        toasts.append(title + QStringLiteral(" / ") + message);
    });
}

NotesFixture::~NotesFixture()
{
    Toast::setHandler({});
}

std::shared_ptr<NoteModel> NotesFixture::storeNote(const QString &id, const QString &title, const QString &plainText,
                                                   const QString &groupId, int minutesAgo, qint64 type)
{
    auto note = std::make_shared<NoteModel>();
    note->id = id;
    note->title = title;
    note->plainText = plainText;
    // A note of type 1 has its source as content and plain text alike; other types start with
    // empty content.
    note->content = type == 1 ? plainText : QString();
    note->groupId = groupId;
    note->type = type;
    // With minutesAgo 30 the note is dated 1800 seconds before kNow, that is 11:30.
    note->createdAt = kNow.addSecs(-60 * minutesAgo);
    note->updatedAt = note->createdAt;
    EXPECT_TRUE(wait([&](StoreBox::Done done) { logic->notesService.addNote(note, done); }).ok());
    return stored(id);
}

void NotesFixture::storeGroup(const QString &id, const QString &name)
{
    auto group = std::make_shared<NoteGroupModel>();
    group->id = id;
    group->name = name;
    // The store writes no invalid time.
    group->createdAt = kNow;
    group->updatedAt = kNow;
    EXPECT_TRUE(wait([&](StoreBox::Done done) { logic->noteGroupsService.addGroup(group, done); }).ok());
}

QStringList NotesFixture::listedIds() const
{
    QStringList ids;
    for (const auto &note : logic->notesService.state.notes.value())
        ids.append(note->id);
    return ids;
}

std::shared_ptr<NoteModel> NotesFixture::stored(const QString &id) const
{
    // Searches the stored notes and not the listed ones, so a note hidden by a search is still
    // found. An unknown id gives null, which tests use to show that nothing was saved.
    for (const auto &note : logic->notesService.storedNotes()) {
        if (note->id == id)
            return note;
    }
    return nullptr;
}
