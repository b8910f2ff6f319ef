/*
 * Lists one session's entries from the shared watchFiles state and opens the chosen one again. The
 * list is rebuilt whenever that state changes, and each row carries its local path and edit mode
 * as item data, so opening a file needs no look back into the state. Both buttons and a double
 * click end in openSelected(), differing only in the mode they pass.
 */
#include "view/desktop/term/sftp/edited_files_dialog.h"

#include "core/common/locator.h"
#include "core/model/term_model.h"
#include "view/desktop/term/sftp/working_copy_opener.h"
#include "view/desktop/term/term_logic.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kInternal = QStringLiteral("使用内部编辑");
const QString kDefaultProgram = QStringLiteral("打开/编辑(使用系统默认)");
const QString kUploadFailed = QStringLiteral("上传失败: ");
constexpr int kLocalPathRole = Qt::UserRole;
constexpr int kModeRole = Qt::UserRole + 1;
constexpr int kWidth = 520;
constexpr int kHeight = 420;

} // namespace

EditedFilesDialog::EditedFilesDialog(QWidget *parent, std::shared_ptr<TermModel> session)
    : QDialog(parent), m_session(std::move(session)), m_list(new QListWidget(this))
{
    setWindowTitle(QString::fromUtf8(kTitle));
    // The dialog deletes itself when closed, so it must be created with new and not be kept in a
    // plain pointer beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(kWidth, kHeight);
    auto *internal = new QPushButton(kInternal, this);
    auto *external = new QPushButton(kDefaultProgram, this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(external);
    buttons->addWidget(internal);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    connect(internal, &QPushButton::clicked, this, [this] { openSelected(EditMode::kInternalEditor); });
    connect(external, &QPushButton::clicked, this, [this] { openSelected(EditMode::kDefaultProgram); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        // A double click repeats the mode the file is being edited in, while the buttons impose
        // their own.
        openSelected(item->data(kModeRole).toInt());
    });
    connect(&Locator::getOrPut<TermLogic>().state.watchFiles, &ObservableBase::changed, this, &EditedFilesDialog::showFiles);
    showFiles();
}

void EditedFilesDialog::showFiles()
{
    // Rebuilding from nothing also drops the selection, so after a change of the state a row has
    // to be picked again.
    m_list->clear();
    for (const auto &entry : Locator::getOrPut<TermLogic>().state.watchFiles.value()) {
        if (!m_session || entry->sessionId != m_session->id)
            continue;
        const QString state = entry->uploadError.isEmpty() ? QString() : QLatin1Char('\n') + kUploadFailed + entry->uploadError;
        auto *item = new QListWidgetItem(entry->serverPath + state, m_list);
        item->setData(kLocalPathRole, entry->localPath);
        item->setData(kModeRole, entry->type);
        item->setToolTip(entry->localPath);
    }
    if (m_list->count() == 0) {
        auto *empty = new QListWidgetItem(QString::fromUtf8(kEmpty), m_list);
        // The notice is a row like the others, but without flags it can be neither selected nor
        // activated; having no local path, it is also turned away by openSelected().
        empty->setFlags(Qt::NoItemFlags);
    }
}

void EditedFilesDialog::openSelected(int mode)
{
    QListWidgetItem *item = m_list->currentItem();
    if (!item || item->data(kLocalPathRole).toString().isEmpty())
        return;
    // The parent is preferred as the window to open from, since this dialog is gone once closed.
    WorkingCopyOpener::open(parentWidget() ? parentWidget() : this, item->data(kLocalPathRole).toString(), mode);
}
