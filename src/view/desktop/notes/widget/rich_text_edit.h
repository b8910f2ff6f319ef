#pragma once

#include <QTextEdit>

// The rich-text editor's text area. Pasted HTML keeps only what a Delta document can hold.
class RichTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit RichTextEdit(QWidget *parent = nullptr);

protected:
    void insertFromMimeData(const QMimeData *source) override;
};
