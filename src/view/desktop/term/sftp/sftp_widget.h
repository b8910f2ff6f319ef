#pragma once

#include "view/desktop/term/sftp/sftp_widget_logic.h"

#include <QWidget>

#include <functional>

#include <memory>

class QLabel;
class QPushButton;
class QLineEdit;
class QListWidget;
class QMenu;
class QPropertyAnimation;
class QToolButton;
class SftpTransferPanel;
class TermModel;
struct FileItem;

// The SFTP panel of the tool panel: the path field with its buttons over the listing of one session's folder.
class SftpWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSlideMs = 300;
    static constexpr int kHiddenBelow = 650;

    using FilePicker = std::function<QStringList()>;
    using FolderPicker = std::function<QString()>;

    explicit SftpWidget(std::shared_ptr<TermModel> session, QWidget *parent = nullptr);

    SftpWidgetLogic &logic() { return *m_logic; }
    // Where "在当前目录上传" takes its files from; the system's picker unless a test puts another.
    void setFilePicker(FilePicker picker) { m_pickFiles = std::move(picker); }
    void setFolderPicker(FolderPicker picker) { m_pickFolder = std::move(picker); }
    bool transferPanelOpen() const { return m_transferPanelOpen; }
    void openDownloadManager();
    SftpTransferPanel *transferPanel() const { return m_transferPanel; }
    QToolButton *downloadManagerButton() const { return m_downloads; }
    QLabel *badge() const { return m_badge; }
    void upLoadFile();
    // Opens the entry for editing: mode 1 in the internal editor, else with the system's default program.
    void editFile(const QString &name, int mode);
    // With an empty fp the folder is asked for.
    void uploadFolderAsTarGz(const QString &fp = {});
    QLineEdit *pathField() const { return m_path; }
    QListWidget *list() const { return m_list; }
    // Shown over the list while the folder cannot be listed, with why and a button to try again.
    QLabel *listingFailure() const { return m_failureText; }
    QPushButton *retryButton() const { return m_retry; }
    QToolButton *newFolderButton() const { return m_newFolder; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void showFiles();
    void showListingError();
    void showBadge();
    QRect transferPanelGeometry(bool open) const;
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
    QWidget *m_failure;
    QLabel *m_failureText;
    QPushButton *m_retry;
    QToolButton *m_downloads;
    QLabel *m_badge;
    SftpTransferPanel *m_transferPanel;
    QPropertyAnimation *m_slide;
    bool m_transferPanelOpen = false;
    FilePicker m_pickFiles;
    FolderPicker m_pickFolder;
};
