/*
 * Turns the observed qrCodes list into a row of names over pictures, once in the constructor and
 * again at each change. Nothing is patched in place: rebuild fills a row from freshRow with the
 * whole current list.
 */
#include "view/desktop/setting/community_card.h"

#include "core/http/http_service.h"
#include "core/logic/configs/configs_logic.h"
#include "view/desktop/setting/remote_picture.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QUrl defaultPicture()
{
    // On failure the empty QUrl is one that RemotePicture does not fetch, so the picture's place
    // stays blank.
    const Result<QUrl> url = HttpService::shared().client().service().resolve(QString(CommunityCard::kDefaultPicturePath));
    return url ? url.value() : QUrl();
}

} // namespace

CommunityCard::CommunityCard(ConfigsLogic &logic, QWidget *parent) : TitledCard(tr(kTitle), parent), m_logic(logic)
{
    connect(&m_logic.state.qrCodes, &ObservableBase::changed, this, &CommunityCard::rebuild);
    rebuild();
}

void CommunityCard::rebuild()
{
    QHBoxLayout *row = freshRow(16);
    for (const QRCodeModel &group : m_logic.state.qrCodes.value()) {
        auto *entry = new QVBoxLayout;
        auto *name = new QLabel(group.name);
        // Names are data, so one like "<b>x</b>" must show as typed and not as markup.
        name->setTextFormat(Qt::PlainText);
        entry->addWidget(name);
        const bool own = !group.url.isEmpty();
        auto *picture = new RemotePicture(own ? QUrl(group.url) : defaultPicture(), RemotePicture::Kind::Raster,
                                          QSize(kPicture, kPicture));
        // The blur has to be set before the download ends, because RemotePicture applies it once,
        // while decoding.
        if (!own)
            picture->setBlur(kDefaultBlur);
        picture->setVeil(QColor::fromRgba(kVeil));
        entry->addWidget(picture);
        row->addLayout(entry);
    }
    row->addStretch(1);
}
