#pragma once

#include "../../core/logic/logic_fixture.h"
#include "core/model/note_model.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

class NotesLogic;
class NotesPage;

// Notes and note groups over a temporary store, the notes page's controller, and the toasts
// the page shows.
class NotesFixture : public LogicFixture
{
protected:
    NotesFixture();
    ~NotesFixture() override;

    std::shared_ptr<NoteModel> storeNote(const QString &id, const QString &title, const QString &plainText = {},
                                         const QString &groupId = {}, int minutesAgo = 0, qint64 type = 0);
    void storeGroup(const QString &id, const QString &name);
    // The listed notes' ids, in list order.
    QStringList listedIds() const;
    std::shared_ptr<NoteModel> stored(const QString &id) const;

    NotesLogic *logic = nullptr;
    QStringList toasts;
    static inline const QDateTime kNow = QDateTime(QDate(2026, 12, 1), QTime(12, 0, 0));
};
