#pragma once

#include "view/desktop/term/sftp/sftp_widget_logic.h"

#include <QWidget>

#include <memory>

class QLineEdit;
class QListWidget;
class QMenu;
class QToolButton;
class TermModel;
struct FileItem;

// The SFTP panel of the tool panel: the path field with its buttons over the listing of one session's folder.
class SftpWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SftpWidget(std::shared_ptr<TermModel> session, QWidget *parent = nullptr);

    SftpWidgetLogic &logic() { return *m_logic; }
    QLineEdit *pathField() const { return m_path; }
    QListWidget *list() const { return m_list; }
    QToolButton *newFolderButton() const { return m_newFolder; }

private:
    void showFiles();
    void onClicked(int row);
    void openMenu(const QPoint &position);
    QMenu *entryMenu(const FileItem &item);
    QMenu *emptyAreaMenu();
    void createFolder();
    void rename(const QString &name);
    void removes(const QString &name, bool isFolder);
    void showPermissionEditor(const QString &path);

    SftpWidgetLogic *m_logic;
    QLineEdit *m_path;
    QToolButton *m_newFolder;
    QToolButton *m_refresh;
    QListWidget *m_list;
};
