/*
 * Shows one session's remote folder and turns clicks, menu actions and drops into calls on
 * SftpWidgetLogic. The list, the path field and the failure text mirror observables: an action
 * asks the logic, an observable changes, and the matching slot redraws. Row numbers of the list
 * are indexes into sftpFiles, which clicks and the menu rely on. Answers can come long after the
 * method that asked has returned, so the callbacks hold QPointers to the widget or dialog they
 * touch. The transfer panel and the badge sit outside the layout and are placed by hand.
 */
#include "view/desktop/term/sftp/sftp_widget.h"

#include "core/common/locator.h"
#include "core/common/toast.h"
#include "core/logic/edit/remote_editing.h"
#include "core/model/term_model.h"
#include "view/common/material_icon.h"
#include "view/desktop/term/term_logic.h"
#include "view/desktop/term/sftp/sftp_ask_dialog.h"
#include "view/desktop/term/sftp/sftp_icons.h"
#include "view/desktop/term/sftp/sftp_listing.h"
#include "view/desktop/term/sftp/sftp_permission_dialog.h"
#include "view/desktop/term/sftp/sftp_row_delegate.h"
#include "view/desktop/term/sftp/sftp_transfer_panel.h"
#include "view/desktop/term/sftp/working_copy_opener.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kNewFolder = QStringLiteral("新建文件夹");
const QString kRefresh = QStringLiteral("刷新");
const QString kDownloadManager = QStringLiteral("传输管理器");
const QString kDownload = QStringLiteral("下载");
const QString kUploadHere = QStringLiteral("在当前目录上传");
const QString kUploadFolderHere = QStringLiteral("在当前目录上传文件夹");
const QString kOpenDefault = QStringLiteral("打开/编辑(使用系统默认)");
const QString kOpenInternal = QStringLiteral("使用内部编辑");
const QString kEditFailed = QStringLiteral("打开失败");
const QString kListingFailed = QStringLiteral("无法列出此目录：\n");
const QString kRetry = QStringLiteral("重试");
const QString kNoFolderChosen = QStringLiteral("用户取消了文件夹选择");
const QString kEnter = QStringLiteral("进入");
const QString kRename = QStringLiteral("重命名");
const QString kCopyPath = QStringLiteral("复制文件路径");
const QString kPermissions = QStringLiteral("修改权限");
const QString kDelete = QStringLiteral("删除");
const QString kOpening = QStringLiteral("Opening file: ");
const SftpAskDialog::Texts kCreateTexts{QStringLiteral("创建文件夹"), QString(), QStringLiteral("文件夹名称"),
                                        QStringLiteral("返回"), QStringLiteral("创建")};
const QString kRenameTitle = QStringLiteral("重命名");
const QString kDeleteTitle = QStringLiteral("删除文件");
const QString kDeleteAsk = QStringLiteral("是否确定删除");
const QString kFolderWord = QStringLiteral("目录");
const QString kFileWord = QStringLiteral("文件");
constexpr int kHeaderGap = 6;
constexpr int kButtonIcon = 18;
// kBadgeStyle rounds by 8px, half of this size, which makes a 16 by 16 badge a circle; change the
// two together.
constexpr int kBadgeSize = 16;
constexpr int kBadgeOutside = 4;
const QString kBadgeStyle = QStringLiteral("background: #F44336; color: white; border-radius: 8px; padding: 0 4px;"
                                           "font-size: 10px; font-weight: bold;");

QToolButton *headerButton(const QIcon &icon, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(icon);
    button->setIconSize({kButtonIcon, kButtonIcon});
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

void copyText(const QString &text)
{
    QApplication::clipboard()->setText(text);
}

} // namespace

// The transfer list comes from TermLogic's state and is not owned here, so the badge and the panel
// also show what others add to that list.
SftpWidget::SftpWidget(std::shared_ptr<TermModel> session, QWidget *parent)
    : QWidget(parent),
      m_logic(new SftpWidgetLogic(std::move(session), Locator::getOrPut<TermLogic>().state.transferTasks, this)),
      m_pickFiles([this] { return QFileDialog::getOpenFileNames(this); }),
      m_pickFolder([this] { return QFileDialog::getExistingDirectory(this); })
{
    const QColor primary = palette().color(QPalette::Highlight);
    m_path = new QLineEdit(this);
    m_newFolder = headerButton(SftpIcons::newFolder(primary), kNewFolder, this);
    m_refresh = headerButton(SftpIcons::refresh(primary), kRefresh, this);
    m_downloads = headerButton(MaterialIcon::icon(QStringLiteral("download"), primary, kButtonIcon), kDownloadManager, this);
    m_list = new QListWidget(this);
    m_list->setItemDelegate(new SftpRowDelegate(m_list));
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setMouseTracking(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSpacing(1);
    m_failure = new QWidget(this);
    m_failureText = new QLabel(m_failure);
    m_failureText->setWordWrap(true);
    // The label shows listing errors; as plain text, angle brackets in them are not taken for
    // markup.
    m_failureText->setTextFormat(Qt::PlainText);
    m_failureText->setAlignment(Qt::AlignCenter);
    m_retry = new QPushButton(kRetry, m_failure);
    auto *failure = new QVBoxLayout(m_failure);
    failure->addStretch(1);
    failure->addWidget(m_failureText);
    failure->addWidget(m_retry, 0, Qt::AlignHCenter);
    failure->addStretch(2);
    m_failure->hide();

    auto *header = new QHBoxLayout;
    header->setSpacing(kHeaderGap);
    header->addWidget(m_path, 1);
    header->addWidget(m_newFolder);
    header->addWidget(m_refresh);
    header->addWidget(m_downloads);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(m_list, 1);
    // The list and the failure view take the same place in the layout; showListingError keeps one
    // of them visible at a time.
    layout->addWidget(m_failure, 1);

    m_badge = new QLabel(this);
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setMinimumSize(kBadgeSize, kBadgeSize);
    m_badge->setStyleSheet(kBadgeStyle);
    m_transferPanel = new SftpTransferPanel(m_logic->transferTasks(), m_logic->downloadPath(), this);
    m_slide = new QPropertyAnimation(m_transferPanel, "geometry", this);
    m_slide->setDuration(kSlideMs);
    m_slide->setEasingCurve(QEasingCurve::InOutCubic);
    m_transferPanel->setGeometry(transferPanelGeometry(false));
    m_transferPanel->hide();
    // The panel may be hidden only after it has slid out, so the flag is read when the slide ends.
    // A slide that openDownloadManager stops midway does not get here.
    connect(m_slide, &QPropertyAnimation::finished, this, [this] { m_transferPanel->setVisible(m_transferPanelOpen); });
    // openDownloadManager toggles, so without the check a close request to a closed panel would
    // open it.
    connect(m_transferPanel, &SftpTransferPanel::closeRequested, this, [this] {
        if (m_transferPanelOpen)
            openDownloadManager();
    });
    connect(m_downloads, &QToolButton::clicked, this, &SftpWidget::openDownloadManager);
    TransferTasks &tasks = m_logic->transferTasks();
    // The badge counts unfinished tasks, so the status of a new task must be watched too. The
    // signal does not say which task is new, so the loop connects them all again;
    // UniqueConnection, which works with member functions but not with lambdas, keeps that to one
    // connection per task.
    connect(&tasks.tasks, &ObservableBase::changed, this, [this] {
        for (const TransferTasks::Task &task : m_logic->transferTasks().tasks.value())
            connect(&task->status, &ObservableBase::changed, this, &SftpWidget::showBadge, Qt::UniqueConnection);
        showBadge();
    });
    for (const TransferTasks::Task &task : tasks.tasks.value())
        connect(&task->status, &ObservableBase::changed, this, &SftpWidget::showBadge, Qt::UniqueConnection);
    showBadge();
    setAcceptDrops(true);
    m_logic->getConfig();
    RemoteEditing &editing = m_logic->remoteEditing();
    // RemoteEditing is shared and can outlive this widget, so the question function holds a
    // QPointer and answers no once the widget is gone.
    QPointer<SftpWidget> asker(this);
    editing.setAsk([asker](const QString &title, const QString &question, std::function<void(bool)> answer) {
        if (!asker)
            return answer(false);
        auto *ask = new SftpAskDialog({title, question, QString(),
                                       QStringLiteral("取消"), QStringLiteral("确定")},
                                      asker);
        // Closing must delete the dialog, since its destruction is what delivers the answer no.
        ask->setAttribute(Qt::WA_DeleteOnClose);
        // The answer is given once. Confirming takes the function out of the shared slot and calls
        // it with true; the close that follows destroys the dialog, whose handler then finds the
        // slot empty. A dialog closed without confirming leaves the slot full, so its destruction
        // answers false.
        auto once = std::make_shared<std::function<void(bool)>>(std::move(answer));
        connect(ask, &SftpAskDialog::confirmed, ask, [ask, once] {
            if (*once)
                std::exchange(*once, nullptr)(true);
            ask->close();
        });
        connect(ask, &QObject::destroyed, [once] {
            if (*once)
                std::exchange(*once, nullptr)(false);
        });
        ask->open();
    });
    editing.startWatching();

    TermSftp &sftp = m_logic->sftp();
    connect(&sftp.sftpFiles, &ObservableBase::changed, this, &SftpWidget::showFiles);
    connect(&m_logic->listingError, &ObservableBase::changed, this, &SftpWidget::showListingError);
    // Retry calls loadFiles and not refreshFiles, so the refresh interval cannot swallow the
    // click.
    connect(m_retry, &QPushButton::clicked, this, [this] { m_logic->loadFiles(m_logic->sftp().sftpPathController.value()); });
    connect(&sftp.sftpPathController, &ObservableBase::changed, this,
            [this] { m_path->setText(m_logic->sftp().sftpPathController.value()); });
    connect(m_path, &QLineEdit::returnPressed, this, [this] { m_logic->navigateTyped(m_path->text()); });
    connect(m_newFolder, &QToolButton::clicked, this, &SftpWidget::createFolder);
    connect(m_refresh, &QToolButton::clicked, this, [this] { m_logic->refreshFiles(); });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { onClicked(m_list->row(item)); });
    connect(m_list, &QListWidget::customContextMenuRequested, this, &SftpWidget::openMenu);

    // A session shown before keeps its folder and listing; one still at its start value begins where its
    // terminal is.
    if (sftp.sftpFiles.size() == 0 && sftp.sftpPathController.value() == QLatin1String("/"))
        sftp.sftpPathController.set(m_logic->session()->currentDirectory.value());
    m_path->setText(sftp.sftpPathController.value());
    showFiles();
    // An empty listing is taken as not loaded yet; a kept one is shown without asking the server
    // again.
    if (sftp.sftpFiles.size() == 0)
        m_logic->loadFiles(sftp.sftpPathController.value());
}

// Rebuilds the rows in the order of sftpFiles, which keeps row and index equal; sorting or
// filtering the list widget itself would break onClicked and openMenu. The item text has been
// through shownName, so actions must take the name from the FileItem and not from the row.
void SftpWidget::showFiles()
{
    m_list->clear();
    for (const FileItem &file : m_logic->sftp().sftpFiles.value()) {
        auto *item = new QListWidgetItem(SftpListing::shownName(file.name), m_list);
        item->setData(SftpRowDelegate::SizeRole, file.size);
        item->setData(SftpRowDelegate::DateRole, file.modifiedTime);
        item->setData(SftpRowDelegate::ColorRole, file.iconColor.isEmpty() ? file.color() : file.iconColor);
        item->setData(SftpRowDelegate::IconRole, file.icon());
    }
}

// An empty text means no failure. loadFiles empties it at the start, so the list is back in view
// while a new try is running.
void SftpWidget::showListingError()
{
    const QString &why = m_logic->listingError.value();
    m_failureText->setText(kListingFailed + why);
    m_failure->setVisible(!why.isEmpty());
    m_list->setVisible(why.isEmpty());
}

void SftpWidget::onClicked(int row)
{
    const QList<FileItem> &files = m_logic->sftp().sftpFiles.value();
    if (row < 0 || row >= files.size())
        return;
    const FileItem &file = files.at(row);
    // The reference may point into the list that the refresh within navigateToFolder clears, so
    // nothing may read file after that call.
    if (file.isFolder())
        m_logic->navigateToFolder(file.name, SftpWidgetLogic::kNameMode);
    else
        qInfo().noquote() << kOpening + file.name;
}

void SftpWidget::openMenu(const QPoint &position)
{
    // Where there is no item the row is out of range, which selects the menu of the empty area.
    // The position is in the viewport's coordinates, hence the mapping through the viewport below.
    const int row = m_list->row(m_list->itemAt(position));
    const QList<FileItem> &files = m_logic->sftp().sftpFiles.value();
    QMenu *menu = row >= 0 && row < files.size() ? entryMenu(files.at(row)) : emptyAreaMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_list->viewport()->mapToGlobal(position));
}

QMenu *SftpWidget::entryMenu(const FileItem &item)
{
    auto *menu = new QMenu(this);
    // The actions run later, when the listing may have been reloaded, so they capture copies and
    // not the item reference.
    const QString name = item.name;
    const bool folder = item.isFolder();
    const QString path = m_logic->entryPath(name);
    QStyle *look = style();
    if (folder) {
        menu->addAction(look->standardIcon(QStyle::SP_DirOpenIcon), kEnter, this,
                        [this, name] { m_logic->navigateToFolder(name, SftpWidgetLogic::kNameMode); });
    } else {
        menu->addAction(look->standardIcon(QStyle::SP_DesktopIcon), kOpenDefault, this,
                        [this, name] { editFile(name, EditMode::kDefaultProgram); });
        menu->addAction(look->standardIcon(QStyle::SP_FileDialogContentsView), kOpenInternal, this,
                        [this, name] { editFile(name, EditMode::kInternalEditor); });
    }
    menu->addAction(look->standardIcon(QStyle::SP_FileDialogNewFolder), kNewFolder, this, &SftpWidget::createFolder);
    menu->addAction(look->standardIcon(QStyle::SP_FileDialogDetailedView), kRename, this, [this, name] { rename(name); });
    menu->addAction(look->standardIcon(QStyle::SP_ArrowDown), kDownload, this, [this, name, folder] {
        folder ? m_logic->downFolder(name) : m_logic->downFile(name);
    });
    menu->addAction(look->standardIcon(QStyle::SP_ArrowUp), kUploadHere, this, &SftpWidget::upLoadFile);
    menu->addAction(look->standardIcon(QStyle::SP_DirIcon), kUploadFolderHere, this, [this] { uploadFolderAsTarGz(); });
    menu->addAction(look->standardIcon(QStyle::SP_FileLinkIcon), kCopyPath, this, [path] { copyText(path); });
    menu->addAction(look->standardIcon(QStyle::SP_FileDialogInfoView), kPermissions, this,
                    [this, path] { showPermissionEditor(path); });
    menu->addAction(look->standardIcon(QStyle::SP_TrashIcon), kDelete, this,
                    [this, name, folder] { removes(name, folder); });
    return menu;
}

QMenu *SftpWidget::emptyAreaMenu()
{
    auto *menu = new QMenu(this);
    QStyle *look = style();
    menu->addAction(look->standardIcon(QStyle::SP_FileDialogNewFolder), kNewFolder, this, &SftpWidget::createFolder);
    menu->addAction(look->standardIcon(QStyle::SP_ArrowUp), kUploadHere, this, &SftpWidget::upLoadFile);
    menu->addAction(look->standardIcon(QStyle::SP_DirIcon), kUploadFolderHere, this, [this] { uploadFolderAsTarGz(); });
    // Copies what the path field holds, text typed but not yet entered included, with forward
    // slashes: a\b becomes a/b.
    menu->addAction(look->standardIcon(QStyle::SP_FileLinkIcon), kCopyPath, this,
                    [this] { copyText(QString(m_path->text()).replace(QLatin1Char('\\'), QLatin1Char('/'))); });
    return menu;
}

void SftpWidget::createFolder()
{
    auto *dialog = new SftpAskDialog(kCreateTexts, this);
    // Unlike in rename, the dialog closes before the result is known, and a refusal by the server
    // is reported through the logic. An empty name closes the dialog and creates nothing.
    connect(dialog, &SftpAskDialog::confirmed, this, [this, dialog](const QString &name) {
        dialog->close();
        if (!name.isEmpty())
            m_logic->createFolder(name);
    });
    dialog->open();
}

void SftpWidget::rename(const QString &name)
{
    auto *dialog = new SftpAskDialog({kRenameTitle, QString(), name, QStringLiteral("Cancel"), QStringLiteral("OK")}, this);
    // An empty name leaves the dialog open. With a name it stays until the answer comes: success
    // closes it, failure shows the error in it so that another name can be tried.
    connect(dialog, &SftpAskDialog::confirmed, this, [this, dialog, name](const QString &newName) {
        if (newName.isEmpty())
            return;
        QPointer shown(dialog);
        m_logic->rename(name, newName, [shown](Status renamed) {
            if (!shown)
                return;
            // The cast to void gives both branches one type, as close returns a bool.
            renamed ? void(shown->close()) : shown->showFailure(renamed.error());
        });
    });
    dialog->open();
}

void SftpWidget::removes(const QString &name, bool isFolder)
{
    const QString text =
        kDeleteAsk + (isFolder ? kFolderWord : kFileWord) + QLatin1Char(':') + SftpListing::shownName(m_logic->entryPath(name));
    auto *dialog = new SftpAskDialog({kDeleteTitle, text, QString(), QStringLiteral("取消"), QStringLiteral("确定")}, this);
    connect(dialog, &SftpAskDialog::confirmed, this, [this, dialog, name, isFolder] {
        QPointer shown(dialog);
        // A folder that still holds files comes back as a failure, so the message appears in the
        // dialog, which is still open.
        m_logic->removes(name, isFolder, [shown](Status removed) {
            if (!shown)
                return;
            removed ? void(shown->close()) : shown->showFailure(removed.error());
        });
    });
    dialog->open();
}

void SftpWidget::showPermissionEditor(const QString &path)
{
    QPointer self(this);
    // The dialog waits for the mode to be read, but still opens, with no mode, when it cannot be.
    m_logic->readMode(path, [self, path](std::optional<quint32> mode) {
        if (!self)
            return;
        auto *dialog = new SftpPermissionDialog(path, mode, self);
        connect(dialog, &SftpPermissionDialog::confirmed, self, [self, dialog, path](const QString &digits) {
            QPointer shown(dialog);
            // Closes on failure as well, since changeMode shows a toast for either outcome.
            self->m_logic->changeMode(path, digits, [shown](const Status &) {
                if (shown)
                    shown->close();
            });
        });
        dialog->open();
    });
}

void SftpWidget::editFile(const QString &name, int mode)
{
    QPointer self(this);
    m_logic->editFile(name, mode, [self, mode](Result<QString> copy) {
        // A failure with an empty text ends quietly. The toast needs no widget, but opening the
        // copy needs this one for its window and code page.
        if (!copy) {
            if (!copy.error().isEmpty())
                Toast::show(kEditFailed, copy.error(), Toast::Kind::Error);
            return;
        }
        if (self)
            WorkingCopyOpener::open(self->window(), copy.value(), mode, self->m_logic->sessionCodePage());
    });
}

void SftpWidget::upLoadFile()
{
    const QStringList paths = m_pickFiles();
    m_logic->upLoadFiles(paths);
}

void SftpWidget::uploadFolderAsTarGz(const QString &fp)
{
    const QString folder = fp.isEmpty() ? m_pickFolder() : fp;
    if (folder.isEmpty()) {
        qInfo().noquote() << kNoFolderChosen;
        return;
    }
    m_logic->uploadFolderAsTarGz(folder);
}

void SftpWidget::openDownloadManager()
{
    m_transferPanelOpen = !m_transferPanelOpen;
    m_slide->stop();
    // Starting from the present geometry lets a second click turn a half-done slide round without
    // a jump.
    m_slide->setStartValue(m_transferPanel->geometry());
    m_slide->setEndValue(transferPanelGeometry(m_transferPanelOpen));
    // A closed panel is hidden, so it has to be shown before it can slide in. The badge is raised
    // after the panel to stay on top of it.
    m_transferPanel->show();
    m_transferPanel->raise();
    m_badge->raise();
    m_slide->start();
}

QRect SftpWidget::transferPanelGeometry(bool open) const
{
    // In a widget 400 px high, a taller panel is cut to 400. Open, its top is at 0; closed, its
    // bottom is at 400 + 650 = 1050 and its top at 650, below the visible area. The closed panel
    // stays wholly out of sight as long as its height does not exceed kHiddenBelow.
    const int height = qMin(SftpTransferPanel::kHeight, this->height());
    const int bottom = open ? this->height() : this->height() + kHiddenBelow;
    return {0, bottom - height, width(), height};
}

void SftpWidget::showBadge()
{
    const qsizetype open = m_logic->transferTasks().unfinished().size();
    m_badge->setText(QString::number(open));
    m_badge->adjustSize();
    const QRect button = m_downloads->geometry();
    // QRect::right is one less than the true edge, hence the + 1. A button at x 100 and 24 wide
    // has right 123; a badge 16 wide lands at 112 and ends at 128, 4 px beyond the button's edge
    // at 124. The badge must have its final size by now.
    m_badge->move(button.right() + kBadgeOutside - m_badge->width() + 1, button.top() - kBadgeOutside);
    m_badge->setVisible(open > 0);
    m_badge->raise();
}

void SftpWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A running slide sets the geometry itself at each step and would overwrite this.
    if (m_slide->state() != QAbstractAnimation::Running)
        m_transferPanel->setGeometry(transferPanelGeometry(m_transferPanelOpen));
    showBadge();
}

void SftpWidget::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt delivers no drop unless the drag is accepted here. Web links pass this check too;
    // dropEvent leaves them out because they have no local path.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    update();
}

void SftpWidget::dragLeaveEvent(QDragLeaveEvent *event)
{
    QWidget::dragLeaveEvent(event);
    update();
}

void SftpWidget::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    event->acceptProposedAction();
    m_logic->dropped(paths);
}
