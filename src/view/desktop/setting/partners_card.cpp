/*
 * Shows the observed friends list as a row of entries, each a clickable logo over a name and a
 * description. Both the logo address and the text fading depend on the theme and are fixed when an
 * entry is built, so a theme change rebuilds the row just as a new list does. A click goes from
 * the logo widget to the static openPartner, which reports an address that could not be opened.
 */
#include "view/desktop/setting/partners_card.h"

#include "core/common/error_hook.h"
#include "core/common/external_open.h"
#include "core/logic/configs/configs_logic.h"
#include "view/desktop/home/app_globals.h"
#include "view/desktop/setting/remote_picture.h"
#include "view/look/faded_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

constexpr char16_t kLaunchFailure[] = u"Could not launch ";

// Opens its partner's page when clicked.
class PartnerLogo : public RemotePicture
{
public:
    PartnerLogo(const QUrl &logo, QString page) : RemotePicture(logo, Kind::Svg, PartnersCard::kLogo), m_page(std::move(page))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            PartnersCard::openPartner(m_page);
    }

private:
    QString m_page;
};

// Names and descriptions come from the list, so they are shown as plain text and wrapped. The
// label has no parent yet; the layout it is added to gives it one.
QLabel *text(const QString &value, int pixels, bool bold, double opacity)
{
    auto *label = new QLabel(value);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    label->setFont(font);
    // Built anew at each theme change, before the palette has blended into it.
    const bool dark = AppGlobals::shared().mainThemeModel.value() == ThemeColorController::kDarkThemeModel;
    label->setStyleSheet(FadedText::sheet(dark, opacity));
    return label;
}

} // namespace

PartnersCard::PartnersCard(ConfigsLogic &logic, QWidget *parent)
    : TitledCard(QString::fromUtf16(kTitle), parent), m_logic(logic)
{
    connect(&m_logic.state.friends, &ObservableBase::changed, this, &PartnersCard::rebuild);
    // Each rebuild creates new PartnerLogo widgets, and these request their pictures again.
    connect(&AppGlobals::shared().mainThemeModel, &ObservableBase::changed, this, &PartnersCard::rebuild);
    rebuild();
}

void PartnersCard::openPartner(const QString &url)
{
    // A false result goes to the error hook with the address appended, so the user's click does
    // not fail silently.
    if (!ExternalOpen::openUrl(url))
        ErrorHook::report(QString::fromUtf16(kLaunchFailure) + url);
}

QWidget *PartnersCard::entry(const Friend &partner) const
{
    const bool dark = AppGlobals::shared().mainThemeModel.value() == ThemeColorController::kDarkThemeModel;
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new PartnerLogo(QUrl(dark ? partner.svgBlack : partner.svgWhite), partner.url));
    column->addWidget(text(partner.name, 16, true, 1.0));
    column->addWidget(text(partner.description, 14, false, 0.8));
    // The dark theme takes svgBlack and the light one svgWhite. This must stay the same choice as
    // for the logo above, so that the property names the picture on show.
    box->setProperty("logo", dark ? partner.svgBlack : partner.svgWhite);
    return box;
}

void PartnersCard::rebuild()
{
    QHBoxLayout *row = freshRow(24);
    for (const Friend &partner : m_logic.state.friends.value())
        row->addWidget(entry(partner));
    // The stretch takes the spare width and keeps a short list at the left.
    row->addStretch(1);
}
