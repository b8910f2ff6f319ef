/*
 * Lays out the title, message list and input line and paints the translucent rounded panel behind
 * them. A question goes from the input field through ask to AiLogic, and comes back only as a
 * change in the shared state, which the list observes by itself. The page keeps a reference to the
 * logic, which therefore has to outlive it.
 */
#include "view/desktop/ai/ai_page.h"

#include "core/common/color_util.h"
#include "core/common/theme_color_controller.h"
#include "view/desktop/ai/ai_logic.h"
#include "view/desktop/ai/ai_message_list.h"
#include "view/desktop/home/app_globals.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr double kLightShade = 0.85;
constexpr double kLightOpacity = 0.8;
constexpr double kDarkShade = 1.5;
constexpr double kDarkOpacity = 0.9;

// Read at each paint rather than stored, so a repaint picks up the current theme.
bool darkTheme()
{
    return AppGlobals::shared().mainThemeModel.value() == ThemeColorController::kDarkThemeModel;
}
}

AiPage::AiPage(AiLogic &logic, QWidget *parent)
    : QWidget(parent), m_logic(logic), m_list(new AiMessageList(logic.state(), this)), m_input(new QLineEdit(this))
{
    auto *title = new QLabel(kTitle.toString(), this);
    QFont titleFont = title->font();
    titleFont.setPixelSize(kTitlePixelSize);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);

    m_input->setPlaceholderText(kInputHint.toString());
    m_input->setFixedHeight(kInputHeight);
    QFont inputFont = m_input->font();
    inputFont.setPixelSize(kInputPixelSize);
    m_input->setFont(inputFont);
    const QColor field = ColorUtil::adjustColorBrightness(palette().color(QPalette::Window), kInputShade);
    m_input->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: none; border-radius: %2px; padding: 0 10px; }")
                               .arg(field.name())
                               .arg(kInputRadius));
    connect(m_input, &QLineEdit::returnPressed, this, &AiPage::ask);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(title);
    // Only the list has a stretch factor, so it takes the height the title and input line leave
    // over.
    layout->addWidget(m_list, 1);
    // A layout of its own gives the field an extra margin: 8 from the page plus 10 here puts it 18
    // pixels from the panel's sides.
    auto *inputRow = new QVBoxLayout;
    inputRow->setContentsMargins(kInputMargin, kInputMargin, kInputMargin, kInputMargin);
    inputRow->addWidget(m_input);
    layout->addLayout(inputRow);
}

void AiPage::ask()
{
    const QString text = m_input->text();
    // Blank input is ignored and stays in the field. Other text is sent as typed, with its outer
    // spaces.
    if (text.trimmed().isEmpty())
        return;
    m_input->clear();
    m_logic.sendMessage(text);
}

// Fills only the rounded shape, so the corners outside it stay unpainted. The alpha of 0.9 in dark
// and 0.8 in light lets what lies behind shine through.
void AiPage::paintEvent(QPaintEvent *)
{
    const bool dark = darkTheme();
    QColor fill = ColorUtil::adjustColorBrightness(palette().color(QPalette::Window), dark ? kDarkShade : kLightShade);
    fill.setAlphaF(dark ? kDarkOpacity : kLightOpacity);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    panel.addRoundedRect(rect(), kRadius, kRadius);
    painter.fillPath(panel, fill);
}
