/*
 * Lays out one checkable button per text and lets a QButtonGroup, exclusive by default, uncheck
 * the old chip when a new one is checked. A user's click leaves as picked(), while setChosen()
 * moves the mark silently, so an owner can mirror its own value here without hearing it back as a
 * choice.
 */
#include "view/desktop/hosts/add/choice_chips.h"

#include "view/look/custom_app_theme.h"

#include <QButtonGroup>
#include <QColor>
#include <QHBoxLayout>
#include <QPushButton>

namespace {
constexpr int kGap = 8;

QString chipStyle()
{
    const QString primary = QColor::fromRgba(CustomAppTheme::kPrimary).name();
    const QString grey = QColor::fromRgba(CustomAppTheme::kGrey).name();
    return QStringLiteral("QPushButton { background: transparent; color: palette(window-text); border: 1px solid %2;"
                          " border-radius: 8px; padding: 4px 14px; }"
                          "QPushButton:checked { background: %1; color: white; border-color: %1; }")
        .arg(primary, grey);
}
} // namespace

ChoiceChips::ChoiceChips(const QList<QString> &texts, QWidget *parent)
    : QWidget(parent), m_group(new QButtonGroup(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kGap);
    const QString style = chipStyle();
    for (int index = 0; index < texts.size(); ++index) {
        auto *chip = new QPushButton(texts.at(index));
        chip->setCheckable(true);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setStyleSheet(style);
        // The position is given as id, since QButtonGroup would otherwise hand out negative ids.
        m_group->addButton(chip, index);
        layout->addWidget(chip);
    }
    layout->addStretch();
    // A switch from one chip to another toggles both, so this runs twice and skips the one losing
    // its check.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int index, bool checked) {
        // Blocked while the chosen chip follows the form.
        if (checked)
            emit picked(index);
    });
}

void ChoiceChips::setChosen(int index)
{
    const QSignalBlocker quiet(this);
    // An index without a chip, such as 3 in a row of three, leaves the choice as it was.
    if (QAbstractButton *chip = m_group->button(index))
        chip->setChecked(true);
}

// Gives -1 until a chip has been chosen.
int ChoiceChips::chosen() const
{
    return m_group->checkedId();
}

QList<QAbstractButton *> ChoiceChips::chips() const
{
    return m_group->buttons();
}
