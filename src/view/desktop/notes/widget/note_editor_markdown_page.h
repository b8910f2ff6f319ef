#pragma once

#include "view/desktop/notes/widget/note_editor_frame.h"

class MarkdownPreview;
class MarkdownSourceEditor;
class QTimer;

// The Markdown editor: the source on the left, its preview on the right, rendered again once
// typing pauses.
class NoteEditorMarkdownPage : public NoteEditorFrame
{
    Q_OBJECT
public:
    static constexpr int kRenderDelayMs = 150;

    explicit NoteEditorMarkdownPage(std::shared_ptr<NoteModel> note, QWidget *parent = nullptr);
    ~NoteEditorMarkdownPage() override;

    MarkdownSourceEditor *source() const { return m_source; }
    MarkdownPreview *preview() const { return m_preview; }
    // Renders now what a pause would render.
    void renderNow();

protected:
    bool bodyChanged() const override;
    void writeBody() override;

private:
    MarkdownSourceEditor *m_source;
    MarkdownPreview *m_preview;
    QTimer *m_render;
    QString m_storedSource;
};
