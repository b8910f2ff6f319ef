/*
 * Provides the title and the rounded surface that settings cards are built on. Derived cards add
 * widgets through content(), or call freshRow() when their contents have to be replaced as a
 * whole. The surface works out its colour while painting, from the window palette and the shared
 * theme model, whose change signal asks it to repaint.
 */
#include "view/desktop/setting/titled_card.h"

#include "core/common/color_util.h"
#include "view/desktop/home/app_globals.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Paints itself from the page background each time, so a theme change shows at once.
class CardSurface : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const bool dark = AppGlobals::shared().mainThemeModel.value() == ThemeColorController::kDarkThemeModel;
        painter.setBrush(TitledCard::cardColor(palette().color(QPalette::Window), dark));
        painter.drawRoundedRect(rect(), TitledCard::kRadius, TitledCard::kRadius);
    }
};

} // namespace

TitledCard::TitledCard(const QString &title, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *label = new QLabel(title);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(kTitlePixels);
    font.setBold(true);
    label->setFont(font);
    m_title = label;
    column->addWidget(label);
    m_card = new CardSurface;
    m_content = new QVBoxLayout(m_card);
    m_content->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->addWidget(m_card);
    // The surface reads the model but is not told when it changes, so it needs this repaint.
    // update() has several overloads, and qOverload<>() selects the one without arguments.
    connect(&AppGlobals::shared().mainThemeModel, &ObservableBase::changed, m_card, qOverload<>(&QWidget::update));
}

QHBoxLayout *TitledCard::freshRow(int spacing)
{
    // Deleting the old row destroys its layout and the widgets in it, so pointers kept from an
    // earlier call are invalid afterwards. On the first call m_row is null and the delete does
    // nothing.
    delete m_row;
    m_row = new QWidget;
    auto *row = new QHBoxLayout(m_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    m_content->addWidget(m_row);
    return row;
}

QString TitledCard::title() const
{
    return m_title->text();
}

QColor TitledCard::cardColor(const QColor &pageBackground, bool dark)
{
    return ColorUtil::adjustColorBrightness(pageBackground, dark ? kDarkFactor : kLightFactor);
}
