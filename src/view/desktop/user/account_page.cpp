/*
 * Lays out the frame that the account pages fill in: title, fields, action button, failure line
 * and foot row in one column of fixed width. A page adds its fields and foot buttons and calls
 * setAction, without which the action button stays hidden. Pressing that button hides the failure
 * line, and showUnreachable brings it back when a request got no reply.
 */
#include "view/desktop/user/account_page.h"

#include "view/common/material_icon.h"
#include "view/desktop/user/account_checks.h"
#include "view/desktop/user/account_field.h"
#include "view/look/custom_app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kFieldSpacing = 14;
constexpr int kIconPixelSize = 18;
} // namespace

AccountPage::AccountPage(QWidget *parent)
    : QWidget(parent), m_column(new QVBoxLayout), m_fields(new QVBoxLayout), m_action(new QPushButton), m_failure(new QLabel), m_foot(new QWidget)
{
    auto *title = new QLabel(QString::fromLatin1(kTitle));
    QFont font = title->font();
    font.setPixelSize(kTitlePixelSize);
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    m_fields->setSpacing(kFieldSpacing);
    m_action->setMinimumHeight(kActionHeight);
    m_action->hide();
    m_failure->setWordWrap(true);
    m_failure->setAlignment(Qt::AlignCenter);
    m_failure->setProperty("error", true);
    m_failure->hide();
    // Qt runs slots in the order they were connected. This one comes before the handler a page
    // connects through setAction, so an old failure is gone before the new press is handled.
    connect(m_action, &QPushButton::clicked, m_failure, &QWidget::hide);
    auto *foot = new QHBoxLayout(m_foot);
    foot->setContentsMargins(0, 0, 0, 0);
    // The stretch parts the left buttons from the right ones; addFootButton places buttons around
    // it.
    foot->addStretch();

    // A layout cannot be given a fixed width, so the column gets a widget of its own that can be
    // held at kColumnWidth and centred.
    auto *columnWidget = new QWidget;
    columnWidget->setFixedWidth(kColumnWidth);
    columnWidget->setLayout(m_column);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(kFieldSpacing * 2);
    m_column->addWidget(title);
    m_column->addLayout(m_fields);
    m_column->addWidget(m_action);
    m_column->addWidget(m_failure);
    m_column->addWidget(m_foot);

    auto *page = new QVBoxLayout(this);
    page->addStretch();
    page->addWidget(columnWidget, 0, Qt::AlignHCenter);
    page->addStretch();
}

AccountField *AccountPage::addField(const QString &hint, bool hidden)
{
    auto *field = new AccountField(hint, hidden);
    m_fields->addWidget(field);
    return field;
}

QPushButton *AccountPage::setAction(const QString &text, const QString &tooltip)
{
    m_action->setText(text);
    m_action->setToolTip(tooltip);
    m_action->show();
    return m_action;
}

QPushButton *AccountPage::addFootButton(const QString &text, const QString &icon, bool right)
{
    auto *button = new QPushButton(text);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // In the flat buttons' text colour, which no theme changes: the palette's button text is the
    // white of raised buttons.
    button->setIcon(MaterialIcon::icon(icon, QColor::fromRgba(CustomAppTheme::kSecondary), kIconPixelSize));
    // Left buttons go in at index 0, right ones after everything else. One of each gives left,
    // stretch, right; a second left button would stand before the first.
    auto *foot = static_cast<QHBoxLayout *>(m_foot->layout());
    if (right)
        foot->addWidget(button);
    else
        foot->insertWidget(0, button);
    return button;
}

void AccountPage::showUnreachable()
{
    m_failure->setText(tr(kUnreachable));
    m_failure->show();
}

void AccountPage::addBelowAction(QWidget *widget)
{
    // The foot's index is looked up at each call, so rows added one after another keep their
    // order, below the failure line and above the foot.
    m_column->insertWidget(m_column->indexOf(m_foot), widget);
}

void AccountPage::addCloseButton()
{
    connect(addFootButton(tr(kLogin), QStringLiteral("login"), false), &QPushButton::clicked, this,
            &AccountPage::closeRequested);
}

bool AccountPage::showChecks(const QList<AccountField *> &fields, const QList<QString> &messages)
{
    // Messages match fields by index. value(i) gives an empty string past the end of the list, and
    // setting every field clears the message of one that now passes.
    for (qsizetype i = 0; i < fields.size(); ++i)
        fields[i]->setMessage(messages.value(i));
    return AccountChecks::passed(messages);
}
