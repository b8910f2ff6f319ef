#pragma once

#include <QTextEdit>

// The rich-text editor's text area. Pasted HTML keeps only what a Delta document can hold.
class RichTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit RichTextEdit(QWidget *parent = nullptr);

    // Ticks or unticks the check-list line whose box lies at the point; false elsewhere.
    bool toggleCheckAt(const QPoint &point);

protected:
    void insertFromMimeData(const QMimeData *source) override;
    void mousePressEvent(QMouseEvent *event) override;
};
