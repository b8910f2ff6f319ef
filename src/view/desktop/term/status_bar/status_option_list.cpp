/*
 * Builds one button per option and ties each to its index, so a click comes down to choose, which
 * looks the option up, closes the surrounding dialog if there is one and runs the action. The list
 * works without a dialog too; showDialog computes a height from the rows and wraps the list in
 * one.
 */
#include "view/desktop/term/status_bar/status_option_list.h"

#include "view/common/glass_dialog.h"
#include "view/common/material_icon.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kTitlePixels = 16;
constexpr int kTitleHeight = 40;
constexpr int kPadding = 16;
constexpr int kGap = 8;
} // namespace

StatusOptionList::StatusOptionList(const QString &title, QList<Option> options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!title.isEmpty()) {
        auto *heading = new QLabel(title);
        QFont font = heading->font();
        font.setPixelSize(kTitlePixels);
        font.setBold(true);
        heading->setFont(font);
        heading->setFixedHeight(kTitleHeight);
        layout->addWidget(heading);
    }
    for (int index = 0; index < m_options.size(); ++index) {
        const Option &option = m_options.at(index);
        auto *button = new QToolButton;
        // With an icon, kGap / 4 = 2 spaces before the label make the gap, as part of the button's
        // text.
        button->setText(option.icon.isEmpty() ? option.label : QString(kGap / 4, QChar(u' ')) + option.label);
        if (!option.icon.isEmpty()) {
            button->setIcon(MaterialIcon::icon(option.icon, option.iconColor, kIconSize));
            button->setIconSize(QSize(kIconSize, kIconSize));
        }
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setFixedHeight(kRowHeight);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QToolButton::clicked, this, [this, index] { choose(index); });
        m_buttons.append(button);
        layout->addWidget(button);
    }
    layout->addStretch();
}

StatusOptionList *StatusOptionList::showDialog(const QString &title, QList<Option> options)
{
    // Counted first, because options is moved from on the next line.
    const int rows = int(options.size());
    auto *list = new StatusOptionList(title, std::move(options));
    // Three rows under a title give 40 + 3 * 44 + 2 * 16 = 204 pixels, and 164 without the title.
    const int height = (title.isEmpty() ? 0 : kTitleHeight) + rows * kRowHeight + 2 * kPadding;
    GlassDialog::showNewDialog(false, list, kWidth, height);
    return list;
}

void StatusOptionList::choose(int index)
{
    // A copy, so the action does not depend on this list outliving the close. An index out of
    // range yields an empty option, which runs nothing.
    const std::function<void()> chosen = m_options.value(index).chosen;
    if (QWidget *dialog = qobject_cast<GlassDialog *>(window()))
        dialog->close();
    if (chosen)
        chosen();
}
