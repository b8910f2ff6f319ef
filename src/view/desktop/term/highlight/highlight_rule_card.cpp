/*
 * Lays out one highlight rule as a row of colour dot, texts and menu button. The rule is read
 * once, in the constructor, so a later change to it needs a new card. The menu actions change
 * nothing themselves: they emit a signal and leave the editing or deleting to the receiver.
 */
#include "view/desktop/term/highlight/highlight_rule_card.h"

#include "core/logic/highlight/color_text.h"
#include "core/logic/highlight/highlight_pattern.h"
#include "view/common/material_icon.h"
#include "view/look/custom_app_theme.h"
#include "view/desktop/hosts/add_tabs/color_dot.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kPadding = 12;
constexpr int kGap = 12;
constexpr int kMenuIconSize = 20;
constexpr int kTitlePixels = 15;
constexpr int kSubtitlePixels = 12;
// A grey veil reads as a card on the light and the dark page alike.
const QString kCardStyle = QStringLiteral("HighlightRuleCard { background: rgba(128, 128, 128, 28); border-radius: 10px; }"
                                          "QToolButton::menu-indicator { image: none; }");

// Plain text format keeps a name or pattern such as "<b>x</b>" from being rendered as markup. The
// default colour is invalid, which leaves the label without a style sheet and so with its normal
// text colour.
QLabel *textLabel(const QString &text, int pixels, bool bold, const QColor &color = QColor())
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    label->setFont(font);
    if (color.isValid())
        label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    return label;
}

QColor dotColor(const QString &text)
{
    const std::optional<uint32_t> argb = ColorText::parse(text);
    return QColor::fromRgba(argb ? *argb : CustomAppTheme::kGrey);
}

} // namespace

HighlightRuleCard::HighlightRuleCard(std::shared_ptr<HighlightModel> rule, QWidget *parent)
    : QFrame(parent), m_menu(new QToolButton)
{
    setStyleSheet(kCardStyle);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(textLabel(rule->name, kTitlePixels, true));
    texts->addWidget(textLabel(rule->regex, kSubtitlePixels, false, QColor::fromRgba(CustomAppTheme::kGrey)));
    // An empty pattern gets no mark; only a non-empty one that isUsable() turns down does.
    if (!rule->regex.isEmpty() && !HighlightPattern::isUsable(rule->regex))
        texts->addWidget(textLabel(tr(kBadPattern), kSubtitlePixels, false, QColor::fromRgba(CustomAppTheme::kRed)));

    m_menu->setAutoRaise(true);
    // The menu opens on the press itself. The card's style sheet hides the arrow a tool button
    // with a menu would otherwise show.
    m_menu->setPopupMode(QToolButton::InstantPopup);
    m_menu->setIcon(MaterialIcon::icon(QStringLiteral("more_vert"), QColor::fromRgba(CustomAppTheme::kGrey), kMenuIconSize));
    m_menu->setIconSize(QSize(kMenuIconSize, kMenuIconSize));
    auto *menu = new QMenu(m_menu);
    // Both actions hold the rule by shared pointer, so the references they emit, to the rule and
    // to its id, stay valid while the receivers run.
    connect(menu->addAction(tr(kEdit)), &QAction::triggered, this, [this, rule] { emit editRequested(*rule); });
    connect(menu->addAction(tr(kDelete)), &QAction::triggered, this, [this, rule] { emit deleteRequested(rule->id); });
    m_menu->setMenu(menu);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding / 2, kPadding);
    layout->setSpacing(kGap);
    layout->addWidget(new ColorDot(dotColor(rule->color), kDotSize), 0, Qt::AlignVCenter);
    // Only the texts stretch, so the dot and the menu button keep their size and the button stays
    // at the right edge.
    layout->addLayout(texts, 1);
    layout->addWidget(m_menu, 0, Qt::AlignVCenter);
}
