#pragma once

#include "view/desktop/notes/widget/note_editor_frame.h"

class RichTextEdit;
class RichTextToolbar;

// The rich-text editor: the toolbar over the text, the note's content a Quill Delta as JSON.
// Content that is no Delta opens as plain text with a warning and is stored unchanged unless
// it is edited.
class NoteEditorPage : public NoteEditorFrame
{
    Q_OBJECT
public:
    static constexpr char kInvalidTitle[] = "笔记内容无法解析";
    static constexpr char kInvalidText[] = "已按纯文本打开，修改后将以富文本保存";
    static constexpr int kFontPixelSize = 15;

    explicit NoteEditorPage(std::shared_ptr<NoteModel> note, QWidget *parent = nullptr);
    ~NoteEditorPage() override;

    RichTextEdit *edit() const { return m_edit; }
    RichTextToolbar *toolbar() const { return m_toolbar; }

protected:
    bool bodyChanged() const override;
    void writeBody() override;

private:
    RichTextEdit *m_edit;
    RichTextToolbar *m_toolbar;
    // Whether the stored content could be written back as it is.
    bool m_keepsContent = false;
};
