#pragma once

#include "base/result.h"

#include <QString>

// Notes for pictures of the notes page: a JSON file {"groups": [NoteGroupModel...], "notes":
// [NoteModel...]} stored through the repositories, and a stored note opened in its editor.
namespace NoteSample {

Status store(const QString &file);
// Opens "/note" with the note of that title in its editor.
Status open(const QString &title);

} // namespace NoteSample
