#include "view/desktop/term/dialogs/question_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kMargin = 24;
constexpr int kSpacing = 12;
constexpr int kHeadingPixelSize = 18;
constexpr int kMinimumWidth = 420;
}

QuestionDialog::QuestionDialog(const QString &title, QWidget *parent)
    : m_body(new QVBoxLayout), m_buttons(new QHBoxLayout)
{
    // Set before the parent, so that the window's palette comes along.
    setAttribute(Qt::WA_WindowPropagation);
    setParent(parent, Qt::Dialog);
    setWindowTitle(title);
    setMinimumWidth(kMinimumWidth);

    auto *heading = new QLabel(title);
    QFont font = heading->font();
    font.setPixelSize(kHeadingPixelSize);
    font.setBold(true);
    heading->setFont(font);
    heading->setWordWrap(true);

    m_body->setSpacing(kSpacing);
    m_buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(kMargin);
    layout->addWidget(heading);
    layout->addLayout(m_body);
    layout->addLayout(m_buttons);
}

void QuestionDialog::start()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    show();
}

QPushButton *QuestionDialog::addButton(const QString &text, bool accepts)
{
    auto *button = new QPushButton(text);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, accepts ? &QDialog::accept : &QDialog::reject);
    m_buttons->addWidget(button);
    return button;
}
