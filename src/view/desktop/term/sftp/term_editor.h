#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QsciScintilla;

// The internal editor of a working copy: saving writes the copy, which the watch loop then uploads.
// Closing it drops unsaved edits.
class TermEditor : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kHeight = 700;
    static constexpr double kWidthShare = 0.8;
    static constexpr int kFontPixels = 16;

    explicit TermEditor(QString localPath, QWidget *parent = nullptr);

    QsciScintilla *editor() const { return m_editor; }
    QLineEdit *searchField() const { return m_search; }
    QWidget *searchRow() const { return m_searchRow; }
    // The last notice shown at the bottom (title and message), for whoever watches.
    QString notice() const;

    void loadStr();
    bool saveFile();
    void searchNext();

private:
    void showNotice(const QString &title, const QString &message, int durationMs);

    QString m_localPath;
    QsciScintilla *m_editor;
    QWidget *m_searchRow;
    QLineEdit *m_search;
    QLabel *m_notice;
};
