/*
 * Keeps a label, a slider and a percentage text in step with the shared backGroundOpa value in
 * AppGlobals. User actions go out through ConfigsLogic, while what the card displays comes back
 * through showOpacity, which runs once at construction and again at each change of the value. That
 * split lets a change made elsewhere move the slider as well.
 */
#include "view/desktop/setting/background_card.h"

#include "core/logic/configs/configs_logic.h"
#include "view/common/material_icon.h"
#include "view/desktop/home/app_globals.h"
#include "view/desktop/setting/focused_wheel_slider.h"
#include "view/look/custom_app_theme.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr int kIconPixels = 18;

} // namespace

BackgroundCard::BackgroundCard(ConfigsLogic &logic, QWidget *parent)
    : TitledCard(tr(kTitle), parent), m_logic(logic), m_label(new QLabel), m_slider(new FocusedWheelSlider(Qt::Horizontal)),
      m_value(new QLabel)
{
    auto *buttons = new QHBoxLayout;
    auto *pickButton = new QPushButton(MaterialIcon::icon(QStringLiteral("image"), Qt::white, kIconPixels), tr(kPick));
    pickButton->setCursor(Qt::PointingHandCursor);
    auto *clearButton = new QPushButton(
        MaterialIcon::icon(QStringLiteral("clear"), QColor::fromRgba(CustomAppTheme::kSecondary), kIconPixels), tr(kClear));
    clearButton->setFlat(true);
    clearButton->setCursor(Qt::PointingHandCursor);
    clearButton->setStyleSheet(QStringLiteral("QPushButton { color: #5BD8B2; background: transparent; border: none; }"));
    buttons->addWidget(pickButton);
    buttons->addWidget(clearButton);
    buttons->addStretch(1);
    content()->addLayout(buttons);
    content()->addWidget(m_label);
    auto *sliderRow = new QHBoxLayout;
    m_slider->setRange(0, 100);
    m_slider->setPageStep(1);
    sliderRow->addWidget(m_slider, 1);
    m_value->setMinimumWidth(48);
    sliderRow->addWidget(m_value);
    content()->addLayout(sliderRow);

    connect(pickButton, &QPushButton::clicked, this, &BackgroundCard::pick);
    connect(clearButton, &QPushButton::clicked, this, &BackgroundCard::clear);
    // The handler leaves both texts alone: showOpacity writes them when backGroundOpa announces a
    // change.
    connect(m_slider, &QSlider::valueChanged, this, [this](int percent) { m_logic.setBackGroundOpa(percent); });
    connect(&AppGlobals::shared().backGroundOpa, &ObservableBase::changed, this, &BackgroundCard::showOpacity);
    // The signal reports later changes only, so the present value has to be shown by hand.
    showOpacity();
}

void BackgroundCard::pick()
{
    const QString path = QFileDialog::getOpenFileName(this, tr(kPick), QString(), QString::fromUtf16(kPickerFilter));
    // A cancelled dialog returns an empty path, and an empty path is what clear() passes to remove
    // the picture.
    if (!path.isEmpty())
        m_logic.setBackGroundImage(path);
}

void BackgroundCard::clear()
{
    m_logic.setBackGroundImage(QString());
    m_logic.setBackGroundOpa(0);
}

void BackgroundCard::showOpacity()
{
    const int percent = AppGlobals::shared().backGroundOpa.value();
    // arg() binds before the +, so it works on the suffix alone. For 40 it fills in %1 and keeps
    // the last percent sign, giving "40%".
    m_label->setText(tr(kOpacity) + QStringLiteral("：%1%").arg(percent));
    m_value->setText(QStringLiteral("%1%").arg(percent));
    // setValue would emit valueChanged and send the value just read back to m_logic. The blocker
    // works until the function returns; the handle still moves.
    const QSignalBlocker quiet(m_slider);
    m_slider->setValue(percent);
}
