/*
 * Builds a panel with a code editor above a row that holds a hint and the send button, and shows
 * it in the shared glass dialog. A click on the button passes the editor's text and the terminal
 * state to CommandSender, then empties the editor.
 */
#include "view/desktop/term/all_code_send.h"

#include "core/common/locator.h"
#include "view/common/glass_dialog.h"
#include "view/common/material_icon.h"
#include "view/look/custom_app_theme.h"
#include "view/desktop/term/command/command_code_editor.h"
#include "view/desktop/term/command/command_sender.h"
#include "view/desktop/term/term_logic.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kGutterWidth = 50;
constexpr int kGap = 16;
constexpr int kIconGap = 5;
constexpr int kNoticeGap = 115;
constexpr int kInfoIconSize = 16;
constexpr int kSendIconSize = 22;
} // namespace

AllCodeSend::AllCodeSend(QWidget *parent)
    : QWidget(parent), m_code(new CommandCodeEditor({.lineNumberWidth = kGutterWidth}, this)), m_send(new QToolButton)
{
    setFixedHeight(kContentHeight);
    // Equal bounds pin the height at 11 lines, whatever the text holds.
    m_code->setLineRange(kLines, kLines);
    m_send->setAutoRaise(true);
    m_send->setIcon(MaterialIcon::icon(QStringLiteral("send"), QColor::fromRgba(CustomAppTheme::kPrimary), kSendIconSize));
    m_send->setIconSize(QSize(kSendIconSize, kSendIconSize));

    auto *icon = new QLabel;
    icon->setPixmap(MaterialIcon::pixmap(QStringLiteral("info"), QColor::fromRgba(CustomAppTheme::kGrey), kInfoIconSize));
    // The row and its widgets have no parent until addLayout() below puts them into this panel's
    // layout, which makes the panel their parent.
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    // Pushes the hint and the button to the right edge.
    row->addStretch();
    row->addWidget(icon);
    row->addSpacing(kIconGap);
    row->addWidget(new QLabel(tr(kNotice)));
    row->addSpacing(kNoticeGap);
    row->addWidget(m_send);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_code);
    layout->addSpacing(kGap);
    layout->addLayout(row);
    layout->addStretch();
    connect(m_send, &QToolButton::clicked, this, &AllCodeSend::send);
}

void AllCodeSend::showDialog()
{
    GlassDialog::showNewDialog(false, new AllCodeSend, kDialogWidth, kDialogHeight);
}

void AllCodeSend::send()
{
    // Has to come before clear(), which would leave nothing to send.
    CommandSender::sendToAll(Locator::getOrPut<TermLogic>().state, m_code->text());
    m_code->clear();
}
