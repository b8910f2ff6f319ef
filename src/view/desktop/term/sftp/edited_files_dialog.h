#pragma once

#include <QDialog>

#include <memory>

class QListWidget;
class QPushButton;
class TermModel;

// The remote files the session edits through working copies, each with the outcome of its last upload;
// a file opens again in the internal editor or with the system's default program.
class EditedFilesDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr char kTitle[] = "编辑中的文件";
    static constexpr char kEmpty[] = "暂无编辑中的文件";

    EditedFilesDialog(QWidget *parent, std::shared_ptr<TermModel> session);

    QListWidget *list() const { return m_list; }

private:
    void showFiles();
    void openSelected(int mode);

    std::shared_ptr<TermModel> m_session;
    QListWidget *m_list;
};
