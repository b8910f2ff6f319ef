#pragma once

#include <QString>

// What the notes page remembers while it is shown.
class NotesPageState
{
public:
    static constexpr char kAddCard[] = "add";

    // The card under the mouse: kAddCard, a note's id, or empty.
    QString hoveredCard;
};
