#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QsciScintilla;

// The internal editor of a working copy: saving writes the copy, which the watch loop then uploads.
// Closing it drops unsaved edits. The copy is written back in the encoding, byte order mark and line endings
// it was read in; a copy that could not be written back unchanged is only shown, never saved.
class TermEditor : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kHeight = 700;
    static constexpr double kWidthShare = 0.8;
    static constexpr int kFontPixels = 16;

    static constexpr char kReadOnlyText[] = "只读：此文件含有NUL字节或无法识别的编码，内部编辑器无法原样保存";

    // sessionCodePage: the code page the session speaks, tried after UTF-8; empty for UTF-8.
    TermEditor(QString localPath, QByteArray sessionCodePage, QWidget *parent = nullptr);

    QsciScintilla *editor() const { return m_editor; }
    QLineEdit *searchField() const { return m_search; }
    QWidget *searchRow() const { return m_searchRow; }
    // The last notice shown at the bottom (title and message), for whoever watches.
    QString notice() const;
    bool isReadOnly() const { return m_readOnly; }

    void loadStr();
    bool saveFile();
    void searchNext();

private:
    void showNotice(const QString &title, const QString &message, int durationMs);

    QString m_localPath;
    QByteArray m_sessionCodePage;
    // How the copy was read, and so how it is written.
    QByteArray m_codePage;
    bool m_byteOrderMark = false;
    bool m_readOnly = false;
    QToolButton *m_save;
    QsciScintilla *m_editor;
    QWidget *m_searchRow;
    QLineEdit *m_search;
    QLabel *m_notice;
};
