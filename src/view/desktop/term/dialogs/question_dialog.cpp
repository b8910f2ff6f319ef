/*
 * Builds a heading, an empty body and a button row inside a glass panel, for subclasses to fill.
 * The constructor gives the base a panel height of 0, because the content is not known yet.
 * start() measures the finished layout, sets the real size and only then opens the dialog, so body
 * and buttons have to be added before it is called.
 */
#include "view/desktop/term/dialogs/question_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kMargin = 24;
constexpr int kSpacing = 12;
constexpr int kHeadingPixelSize = 18;
constexpr int kPanelWidth = 460;

// The look of the window it opens over: its palette, and its page colour without transparency.
QPalette paletteOf(const QWidget *window)
{
    return window ? window->palette() : QApplication::palette();
}

QColor panelColorOf(const QWidget *window)
{
    return QColor(paletteOf(window).color(QPalette::Window).rgb());
}
}

QuestionDialog::QuestionDialog(const QString &title, QWidget *parent)
    : GlassDialog(windowFor(parent), nullptr, paletteOf(windowFor(parent)), panelColorOf(windowFor(parent)),
                  QSizeF(kPanelWidth, 0), 0)
    , m_content(new QWidget)
    , m_heading(new QLabel(title))
    , m_body(new QVBoxLayout)
    , m_buttons(new QHBoxLayout)
{
    setWindowTitle(title);
    QFont font = m_heading->font();
    font.setPixelSize(kHeadingPixelSize);
    font.setBold(true);
    m_heading->setFont(font);
    m_heading->setWordWrap(true);

    m_body->setSpacing(kSpacing);
    // The stretch comes first, so buttons added later sit at the right end in the order of the
    // addButton() calls.
    m_buttons->addStretch();
    auto *layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(kMargin);
    layout->addWidget(m_heading);
    layout->addLayout(m_body);
    layout->addLayout(m_buttons);
    panel()->layout()->addWidget(m_content);
}

void QuestionDialog::start()
{
    // As tall as the question needs at the width the panel gets in its window.
    const QWidget *window = parentWidget();
    // A wrapped heading needs more lines in a narrow window, so the height is measured at the
    // smaller width, not at 460.
    const int width = window ? qMin(kPanelWidth, window->width() - 2 * kInsetX) : kPanelWidth;
    const int height = m_content->layout()->hasHeightForWidth() ? m_content->layout()->totalHeightForWidth(width)
                                                                 : m_content->sizeHint().height();
    setPanelSize(QSizeF(kPanelWidth, height));
    open();
}

QPushButton *QuestionDialog::addButton(const QString &text, bool accepts)
{
    auto *button = new QPushButton(text);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, accepts ? &QDialog::accept : &QDialog::reject);
    m_buttons->addWidget(button);
    return button;
}
