/*
 * Shows the notes of a new version in an overlay and carries out the user's choice. Cancel just
 * closes the overlay, skip also stores the version number through ActiveStatusServiceLogic, and
 * install hands the installer's path to ConfigsLogic. The card does not know its own layer, so
 * closing means removing the last entry of OverlayService.
 */
#include "view/desktop/setting/update_version.h"

#include "core/common/error_hook.h"
#include "core/common/locator.h"
#include "core/logic/active_status/active_status_service_logic.h"
#include "core/logic/configs/configs_logic.h"
#include "view/common/full_screen_overlay_widget.h"
#include "view/common/overlay_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *whiteText(const QString &text, int pixels, double opacity)
{
    auto *label = new QLabel(text);
    // Served text is shown as it is, never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // A style sheet colour takes its alpha here as 0 to 255, so an opacity of 1.0 is written as
    // 255.
    label->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, %1); font-size: %2px; background: transparent;")
                             .arg(qRound(opacity * 255))
                             .arg(pixels));
    return label;
}

} // namespace

UpdateVersion::UpdateVersion(QString path, qint64 version, const QString &note, QWidget *parent)
    : QWidget(parent), m_path(std::move(path)), m_version(version)
{
    // Makes sure the service is registered before skip() fetches it with get().
    Locator::getOrPut<ActiveStatusServiceLogic>();
    setAutoFillBackground(true);
    QPalette shade = palette();
    shade.setColor(QPalette::Window, QColor::fromRgba(kBackground));
    // The background is filled from the palette's Window colour, so the change has to be made on a
    // copy and set back.
    setPalette(shade);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(0);
    column->addWidget(whiteText(QString::fromUtf16(kTitle), 16, 1.0));
    column->addSpacing(20);
    column->addWidget(whiteText(QString::fromUtf16(kNotesHeading), 14, 0.7));
    column->addSpacing(10);
    column->addWidget(whiteText(note, 14, 0.7));
    column->addSpacing(10);
    column->addStretch(1);
    auto *buttons = new QHBoxLayout;
    const auto add = [this, buttons](const char16_t *text, auto action) {
        auto *button = new QPushButton(QString::fromUtf16(text));
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QPushButton { color: #5BD8B2; background: transparent; border: none; padding: 6px; }"));
        connect(button, &QPushButton::clicked, this, action);
        // Equal stretch gives the three buttons equal shares of the width.
        buttons->addWidget(button, 1);
    };
    add(kCancel, [] { closeNewestOverlay(); });
    add(kSkip, [this] { skip(); });
    add(kInstall, [this] { install(); });
    column->addLayout(buttons);
}

void UpdateVersion::closeNewestOverlay()
{
    // Does nothing when no layer is open, as last() must not be called on an empty list.
    const QList<FullScreenOverlayWidget *> &layers = OverlayService::overlayEntries();
    if (!layers.isEmpty())
        OverlayService::removeOverlay(layers.last());
}

void UpdateVersion::skip()
{
    // The overlay closes without waiting for the write. The callback captures nothing of the card,
    // so it can still report a failure once the card is gone.
    Locator::get<ActiveStatusServiceLogic>().updateSkipVersion(m_version, [](Status stored) {
        if (!stored)
            ErrorHook::report(stored.error());
    });
    closeNewestOverlay();
}

void UpdateVersion::install()
{
    // Copied before the layer is removed, because the card may go with it; no member is read after
    // that point.
    const QString path = m_path;
    closeNewestOverlay();
    if (ConfigsLogic *configs = Locator::find<ConfigsLogic>())
        configs->install(path);
}
