#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class TerminalEmulator;

// What the user typed at the prompt, whatever the prompt looks like ("➜  ~ ", "=> ", two lines,
// colours): where the cursor stood when the first key of the command went to the shell is where the
// prompt ended. At Enter the command is the text from there to the end of the last row with text.
class TypedCommand
{
public:
    // A key on its way to the shell; the first one since the last Enter marks where the command starts.
    void keyPressed(const TerminalEmulator &term);
    // The command typed since the mark. Without a mark still on the buffer (no key since the last
    // Enter, or a paste), the entered row.
    QString command(const TerminalEmulator &term) const;
    // The line was entered, or left for a new prompt (Ctrl+C): the next key marks again.
    void reset() { m_start.reset(); }

    // The last row that is not blank, its trailing blanks removed, and its leading ones too when it is
    // the only such row; wrapped rows stay apart.
    static QString enteredRow(const TerminalEmulator &term);

private:
    struct Start
    {
        // droppedLines() plus the buffer row, so scrolling keeps it on its line.
        uint64_t line;
        int col;
    };

    std::optional<Start> m_start;
};
