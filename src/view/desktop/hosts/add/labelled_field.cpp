/*
 * Stacks a label over a field, or sets two fields side by side, in a new widget without a parent
 * that takes the given widgets as children and waits for a caller's layout to adopt it.
 */
#include "view/desktop/hosts/add/labelled_field.h"

#include "view/look/custom_app_theme.h"
#include "view/desktop/hosts/add_tabs/tab_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kLabelPixels = 13;
constexpr int kLabelGap = 4;
constexpr int kRowGap = 12;
constexpr int kWideShare = 3;
constexpr int kNarrowShare = 1;
} // namespace

QWidget *LabelledField::make(const QString &label, QWidget *field)
{
    auto *made = new QWidget;
    auto *layout = new QVBoxLayout(made);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kLabelGap);
    layout->addWidget(TabLabel::make(label, kLabelPixels, QFont::Normal, QColor::fromRgba(CustomAppTheme::kGrey)));
    layout->addWidget(field);
    return made;
}

QWidget *LabelledField::row(QWidget *wide, QWidget *narrow)
{
    auto *made = new QWidget;
    auto *layout = new QHBoxLayout(made);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kRowGap);
    // Of 412 pixels 12 go to the gap, and the rest splits into 300 and 100 unless a field's
    // minimum width asks for more.
    layout->addWidget(wide, kWideShare);
    layout->addWidget(narrow, kNarrowShare);
    return made;
}
