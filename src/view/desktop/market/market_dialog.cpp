/*
 * Gives the market dialogs their common frame: a title, a body and a button row, stacked in one
 * content widget inside the glass panel. A subclass fills body() and adds its buttons in its
 * constructor, and start() then measures the result and opens it. Content added after start() is
 * not counted in the panel's height.
 */
#include "view/desktop/market/market_dialog.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kMargin = 20;
constexpr int kTitlePixelSize = 18;

// Starts from the window's palette, or the application's when there is no window, and overrides
// just the roles that need dark ground and white text.
QPalette darkPalette(const QWidget *window)
{
    QPalette palette = window ? window->palette() : QApplication::palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(MarketDialog::kBackground));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, Qt::white);
    palette.setColor(QPalette::Base, QColor::fromRgba(MarketDialog::kBackground));
    return palette;
}
}

// The panel height is passed as 0 because the body is still empty here; start() sets the real one.
MarketDialog::MarketDialog(const QString &title, int width, QWidget *parent)
    : GlassDialog(windowFor(parent), nullptr, darkPalette(windowFor(parent)), QColor::fromRgba(kBackground),
                  QSizeF(width, 0), 0)
    , m_width(width)
    , m_content(new QWidget)
    , m_title(new QLabel(title))
    , m_body(new QVBoxLayout)
    , m_buttons(new QHBoxLayout)
{
    setWindowTitle(title);
    QFont font = m_title->font();
    font.setPixelSize(kTitlePixelSize);
    font.setBold(true);
    m_title->setFont(font);
    // Added before any button, so the buttons that follow are pushed to the right, in the order of
    // the addButton() calls.
    m_buttons->addStretch();
    auto *layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(kMargin);
    layout->addWidget(m_title);
    layout->addLayout(m_body);
    layout->addLayout(m_buttons);
    panel()->layout()->addWidget(m_content);
}

void MarketDialog::start()
{
    // Wrapped text gets taller as it gets narrower, so its height must be asked for at the
    // dialog's width; a plain size hint would assume another width.
    const int height = m_content->layout()->hasHeightForWidth() ? m_content->layout()->totalHeightForWidth(m_width)
                                                                 : m_content->sizeHint().height();
    setPanelSize(QSizeF(m_width, height));
    open();
}

QPushButton *MarketDialog::addButton(const QString &text, bool accepts, QRgb background)
{
    auto *button = new QPushButton(text);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in an input
    // field would then press one.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    // The alpha has to be part of the colour's name: kConfirmBackground becomes "#8a000000", a
    // translucent black.
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; border-radius: 6px;"
                                         " padding: 8px 16px; }")
                              .arg(QColor::fromRgba(background).name(QColor::HexArgb)));
    connect(button, &QPushButton::clicked, this, accepts ? &QDialog::accept : &QDialog::reject);
    m_buttons->addWidget(button);
    return button;
}

// Setting a new effect makes the label delete the previous one, so repeated calls do not pile up.
void MarketDialog::setTitleOpacity(double opacity)
{
    auto *effect = new QGraphicsOpacityEffect(m_title);
    effect->setOpacity(opacity);
    m_title->setGraphicsEffect(effect);
}
