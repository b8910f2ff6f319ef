/*
 * Shows the recorded sessions in a list beside a read-only terminal and replays the one clicked.
 * The constructor creates the terminal first, because the replay is built on it, then lists the
 * files and builds the column from them. A click goes to openRecording, which starts a read; only
 * the newest read may set the selected name, move the highlight and start the replay. List rows
 * and m_files match by index, the highlight and the replayed file by name.
 */
#include "term_log.h"

#include "term_log_row.h"
#include "core/common/color_util.h"
#include "core/common/error_hook.h"
#include "core/common/external_open.h"
#include "core/common/theme_color_controller.h"
#include "core/logic/term/term_log_folder.h"
#include "core/logic/term/term_log_manager.h"
#include "core/logic/term/term_log_replay.h"
#include "view/common/glass_dialog.h"
#include "view/common/material_icon.h"
#include "view/desktop/home/app_globals.h"
#include "view/look/custom_app_theme.h"
#include "view/terminal/terminal_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace {

constexpr int kHeaderIconSize = 20;
constexpr QRgb kDividerColor = 0x40BDBDBD;
constexpr qreal kSelectionBrightness = 1.5;

// Ordered by preference: monospaced Latin fonts, then CJK, emoji and symbols, then the generic
// families, so that characters the first font lacks in a recording can still be drawn.
const QStringList kReplayFallbacks{
    QStringLiteral("Menlo"), QStringLiteral("Monaco"), QStringLiteral("Consolas"), QStringLiteral("Liberation Mono"),
    QStringLiteral("Courier New"), QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("Noto Sans Mono CJK TC"),
    QStringLiteral("Noto Sans Mono CJK KR"), QStringLiteral("Noto Sans Mono CJK JP"),
    QStringLiteral("Noto Sans Mono CJK HK"), QStringLiteral("Noto Color Emoji"), QStringLiteral("Noto Sans Symbols"),
    QStringLiteral("monospace"), QStringLiteral("sans-serif")};

bool uiIsDark()
{
    return AppGlobals::shared().mainThemeModel.value() == ThemeColorController::kDarkThemeModel;
}

quint32 pageBackground(bool dark)
{
    const ThemeColorController &colors = CustomAppTheme::c();
    return dark ? colors.darkBackground.value() : colors.lightBackground.value();
}

} // namespace

TermLog::TermLog(QWidget *parent) : QWidget(parent), m_view(TerminalView::createReadOnly(this))
{
    m_replay = new TermLogReplay(m_view->terminal(), this);
    m_folderPath = TermLogFolder::path();
    // Listed once, here: rows and m_files share their indexes for the life of the widget, so
    // neither may change alone.
    m_files = TermLogManager::getLogFiles(*m_folderPath);

    m_view->setTextStyle({QStringLiteral("monospace"), TerminalTextStyle::kDefaultSize,
                          TerminalTextStyle::kDefaultLineHeight, kReplayFallbacks});
    m_view->setPadding(TerminalView::kDefaultPadding);
    // The dialog's panel shows through.
    m_view->setBackgroundOpacity(0);
    // Called by hand once, since the connection below reports only later theme switches.
    followTheme();
    connect(&AppGlobals::shared().mainThemeModel, &ObservableBase::changed, this, &TermLog::followTheme);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildColumn());
    layout->addWidget(m_view, 1);
}

GlassDialog *TermLog::showDialog()
{
    const QWidget *window = GlassDialog::hostWindow();
    // Without a host window the height passed on is 0.
    const qreal height = window ? window->height() * kHeightShare : 0;
    // Opaque: the replay terminal has no background of its own, and the page under a glass panel
    // would show through the recorded text.
    return GlassDialog::showNewDialog(false, new TermLog, std::numeric_limits<qreal>::infinity(), height);
}

TermThemeColors TermLog::replayTheme(bool dark, quint32 pageBackground)
{
    const QColor selection = ColorUtil::adjustColorBrightness(QColor(0, 0, 0, 128), kSelectionBrightness);
    // Only the foreground and the page background depend on the arguments; the selection and the
    // remaining colours are the same in light and dark.
    return {{0xAAAEAFAD, selection.rgba(), dark ? kDarkForeground : kLightForeground, pageBackground,
             0xFF000000, 0xFFCD3131, 0xFF0DBC79, 0xFFE5E510, 0xFF2472C8, 0xFFBC3FBC, 0xFF11A8CD, 0xFFE5E5E5,
             0xFF666666, 0xFFF14C4C, 0xFF23D18B, 0xFFF5F543, 0xFF3B8EEA, 0xFFD670D6, 0xFF29B8DB, 0xFFFFFFFF,
             0xFFFFFF2B, 0xFF31FF26, 0xFF000000}};
}

QWidget *TermLog::buildColumn()
{
    auto *column = new QWidget(this);
    column->setFixedWidth(kListWidth);

    auto *title = new QLabel(kTitle.toString(), column);
    QFont titleFont = title->font();
    titleFont.setPixelSize(kTitleSize);
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto *folder = new QToolButton(column);
    folder->setAutoRaise(true);
    folder->setToolTip(kOpenFolderTip.toString());
    folder->setIcon(MaterialIcon::icon(QStringLiteral("folder_open"), QColor::fromRgba(CustomAppTheme::kPrimary),
                                       kHeaderIconSize));
    folder->setIconSize(QSize(kHeaderIconSize, kHeaderIconSize));
    connect(folder, &QToolButton::clicked, this, &TermLog::openFolder);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(12, 4, 8, 4);
    header->addWidget(title, 1);
    header->addWidget(folder);

    m_list = new QListWidget(column);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setAttribute(Qt::WA_TranslucentBackground);
    // The viewport fills its own background, so it has to be switched off as well as the list's.
    m_list->viewport()->setAutoFillBackground(false);
    // A pale accent under the selected row, so its accent icon stays visible.
    m_list->setStyleSheet(QStringLiteral("QListWidget { background: transparent; outline: none; }"
                                         "QListWidget::item { border-radius: 8px; margin: 2px 6px; }"
                                         "QListWidget::item:hover { background: rgba(158, 158, 158, 0.15); }"
                                         "QListWidget::item:selected { background: rgba(43, 100, 246, 0.22); }"));
    for (const QFileInfo &file : m_files) {
        auto *row = new TermLogRow(TermLogManager::dateText(file.fileName()), TermLogManager::addressText(file.fileName()));
        // Giving m_list to the constructor appends the item and makes the list its owner.
        auto *item = new QListWidgetItem(m_list);
        // The list does not size an item from its widget, so the row's hint must be passed on or
        // the row could be cut off.
        item->setSizeHint(row->sizeHint());
        m_list->setItemWidget(item, row);
    }
    // The row number doubles as the index into m_files, as the loop above adds one row per file in
    // order.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { openRecording(m_list->row(item)); });

    auto *divider = new QWidget(column);
    divider->setFixedWidth(1);
    // A plain QWidget paints its palette's Window colour only with this on; without it the divider
    // would not show.
    divider->setAutoFillBackground(true);
    QPalette dividerPalette = divider->palette();
    dividerPalette.setColor(QPalette::Window, QColor::fromRgba(kDividerColor));
    divider->setPalette(dividerPalette);

    auto *content = new QVBoxLayout;
    content->setContentsMargins(0, 0, 0, 0);
    content->addLayout(header);
    content->addWidget(m_list, 1);
    auto *layout = new QHBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(content, 1);
    layout->addWidget(divider);
    return column;
}

void TermLog::openRecording(int row)
{
    // The list shows the replayed recording until another one has been read.
    showSelection();
    // Checked before m_reads goes up, so a row out of range does not cancel a read under way.
    if (row < 0 || row >= m_files.size())
        return;
    const QFileInfo file = m_files.at(row);
    // Each read gets its own number, and a result is dropped unless its number is still the
    // newest: click one file (1), then another (2), and the first result arriving late finds 1 !=
    // 2 and leaves the second alone.
    const quint64 read = ++m_reads;
    TermLogManager::readLogFile(file.absoluteFilePath(), this, [this, read, name = file.fileName()](Result<QString> text) {
        if (read != m_reads)
            return;
        if (!text) {
            // A failed read leaves the previous selection and replay as they are.
            ErrorHook::report(text.error());
            return;
        }
        // The name must be set before showSelection, which looks the row up by it.
        m_selectedName = name;
        showSelection();
        m_replay->replay(std::move(text).value());
    });
}

void TermLog::openFolder()
{
    if (!m_folderPath)
        m_folderPath = TermLogFolder::path();
    // Failing to start the file manager shows nothing.
    (void)ExternalOpen::openWithDefaultProgram(*m_folderPath);
}

void TermLog::followTheme()
{
    const bool dark = uiIsDark();
    m_view->setTheme(replayTheme(dark, pageBackground(dark)));
}

void TermLog::showSelection()
{
    for (int row = 0; row < m_files.size(); ++row) {
        if (m_files.at(row).fileName() == m_selectedName) {
            m_list->setCurrentRow(row);
            return;
        }
    }
    // Reached when no file has the selected name, as before the first successful read. Clearing
    // both the selection and the current row leaves nothing highlighted, even the row just
    // clicked.
    m_list->clearSelection();
    m_list->setCurrentRow(-1);
}
