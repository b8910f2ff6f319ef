#pragma once

#include "core/model/note_model.h"

#include <QWidget>

#include <memory>

class IconButton;
class QLineEdit;
class QVBoxLayout;

// What both note editors share: the bar with the back arrow and the title field over the
// editor's body, and the save. The back arrow saves and closes once stored; leaving the page or quitting
// with an open editor saves too, when the title or the body changed.
class NoteEditorFrame : public QWidget
{
    Q_OBJECT
public:
    static constexpr char kTitleHint[] = "输入标题";
    // The window's caption buttons lie there.
    static constexpr int kCaptionRoom = 130;
    static constexpr int kTitlePixelSize = 20;
    static constexpr int kQuitWaitMs = 2000;

    std::shared_ptr<NoteModel> note() const { return m_note; }
    IconButton *backButton() const { return m_back; }
    QLineEdit *titleField() const { return m_title; }

    // The back arrow.
    void back();
    bool changed() const;

protected:
    NoteEditorFrame(std::shared_ptr<NoteModel> note, QWidget *parent);

    QVBoxLayout *body() const { return m_body; }
    // Where the editor's focus goes: the title first while the note has no body yet.
    void focusOn(QWidget *bodyEditor);
    // For the destructors of the editors, while their body still exists.
    void saveIfChanged();

    virtual bool bodyChanged() const = 0;
    // Writes content and plainText into the note.
    virtual void writeBody() = 0;

private:
    void save(std::function<void(Status)> done = {});
    void saveBeforeQuit();

    std::shared_ptr<NoteModel> m_note;
    QString m_storedTitle;
    bool m_saved = false;
    IconButton *m_back;
    QLineEdit *m_title;
    QVBoxLayout *m_body;
};
