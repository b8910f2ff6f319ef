#pragma once

#include <QTextEdit>

// A value the user compares character by character (a fingerprint, a file path): shown whole in
// the system's fixed font, wrapped where a word ends or, where none does, at any character,
// and selectable for copying. As tall as its lines at the width it gets.
class WrappedValue : public QTextEdit
{
    Q_OBJECT
public:
    explicit WrappedValue(const QString &text, QWidget *parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
