/*
 * Builds one settings line from a ConfigItem, whose type string selects both the subtitle's
 * wording and the control. Switches and options write through store to ConfigServiceLogic, while
 * numbers and texts hand the item to SettingValueForm. Apart from a switch's subtitle and the
 * theme fading, a row does not refresh itself: ConfigsPage builds new rows when the configs
 * change.
 */
#include "view/desktop/setting/setting_row.h"

#include "core/common/locator.h"
#include "core/logic/config/config_service_logic.h"
#include "core/logic/config/config_value_text.h"
#include "core/logic/repository/save_failure.h"
#include "view/desktop/home/app_globals.h"
#include "view/look/faded_text.h"
#include "view/look/icon_button.h"
#include "view/desktop/setting/setting_value_form.h"
#include "view/desktop/setting/toggle_switch.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kEditButtonSize = 32;

bool isFontSetting(const QString &name)
{
    return name == QLatin1String("font_family") || name == QLatin1String("font_family_term");
}

// Gives no id for a value that is not an integer, so an unset option matches none of the choices.
std::optional<qint64> optionId(const StoreValue &value)
{
    if (value.kind() != StoreValue::Kind::Int)
        return std::nullopt;
    return value.toInt();
}

QLabel *plainLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// The subtitle is made from m_item, not from the moved-from parameter. This works because m_item
// is declared before m_subtitle, and members are initialised in the order of their declaration.
SettingRow::SettingRow(std::shared_ptr<ConfigItem> item, QWidget *parent)
    : QWidget(parent), m_item(std::move(item)), m_subtitle(plainLabel(subtitleOf(*m_item)))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 6, 4, 6);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *title = plainLabel(tr(m_item->tips.toUtf8().constData()));
    QFont titleFont = title->font();
    titleFont.setPixelSize(15);
    title->setFont(titleFont);
    texts->addWidget(title);
    m_subtitle->setWordWrap(true);
    fadeSubtitle();
    connect(&AppGlobals::shared().mainThemeModel, &ObservableBase::changed, this, &SettingRow::fadeSubtitle);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    m_control = makeControl();
    // A type that makeControl does not know has no control; the row then shows just its title and
    // subtitle.
    if (m_control)
        row->addWidget(m_control, 0, Qt::AlignVCenter);
}

// Dark pages fade the subtitle; light ones show it in the plain text colour.
void SettingRow::fadeSubtitle()
{
    const bool dark = AppGlobals::shared().mainThemeModel.value() == ThemeColorController::kDarkThemeModel;
    m_subtitle->setStyleSheet(FadedText::sheet(dark, dark ? kDarkSubtitleOpacity : 1));
}

QString SettingRow::subtitle() const
{
    return m_subtitle->text();
}

// Needs only the item, so it can run while the row is still being initialised. The types named
// here must match those in makeControl, or a row would get a control with the unknown-type
// subtitle.
QString SettingRow::subtitleOf(const ConfigItem &item)
{
    if (item.type == QLatin1String("switch")) {
        // The kind is tested before toBool() is called, and a value of another kind counts as off.
        // makeSwitch applies the same test, so text and switch agree at the start.
        const bool on = item.value.kind() == StoreValue::Kind::Bool && item.value.toBool();
        return tr(on ? kOn : kOff);
    }
    if (item.type == QLatin1String("number"))
        return QString::fromUtf16(kCurrentValue) + ConfigValueText::of(item.value);
    if (item.type == QLatin1String("text"))
        return isFontSetting(item.name) ? tr(kFontHint) + ConfigValueText::of(item.value) : ConfigValueText::of(item.value);
    if (item.type == QLatin1String("option")) {
        if (item.options) {
            for (const ConfigOption &option : *item.options) {
                // An empty optional is unequal to each id, so an unset value falls through to
                // kUnset, as does an id that is no longer in the list. The subtitle shows the
                // option's tips, while the drop-down list shows its name.
                if (optionId(item.value) == option.id)
                    return tr(option.tips.toUtf8().constData());
            }
        }
        return QString::fromUtf16(kUnset);
    }
    return QString::fromUtf16(kUnknownType);
}

QWidget *SettingRow::makeControl()
{
    if (m_item->type == QLatin1String("switch"))
        return makeSwitch();
    if (m_item->type == QLatin1String("option"))
        return makeOptions();
    if (m_item->type == QLatin1String("number") || m_item->type == QLatin1String("text"))
        return makeEditButton();
    return nullptr;
}

QWidget *SettingRow::makeSwitch()
{
    auto *toggle = new ToggleSwitch;
    // Set before the connection below, so that showing the stored state does not store it again.
    toggle->setChecked(m_item->value.kind() == StoreValue::Kind::Bool && m_item->value.toBool());
    connect(toggle, &ToggleSwitch::toggled, this, [this](bool on) {
        // The subtitle follows the switch at once, without waiting for the page to rebuild its
        // rows.
        m_subtitle->setText(tr(on ? kOn : kOff));
        store(on);
    });
    return toggle;
}

QWidget *SettingRow::makeOptions()
{
    auto *choices = new QComboBox;
    choices->setFrame(false);
    choices->setCursor(Qt::PointingHandCursor);
    for (const ConfigOption &option : m_item->options.value_or(std::vector<ConfigOption>{}))
        choices->addItem(tr(option.name.toUtf8().constData()), option.id);
    // QComboBox selects the first entry by itself when it is filled. Going back to -1 keeps an
    // unset value from looking like a choice, and findData also returns -1 for an unknown id.
    choices->setCurrentIndex(-1);
    if (const std::optional<qint64> id = optionId(m_item->value))
        choices->setCurrentIndex(choices->findData(*id));
    // activated is emitted for the user's choices and not for setCurrentIndex, so filling the list
    // stores nothing. The id comes from the entry's data, because positions need not equal ids.
    connect(choices, &QComboBox::activated, this, [this, choices](int index) { store(choices->itemData(index).toLongLong()); });
    return choices;
}

QWidget *SettingRow::makeEditButton()
{
    auto *edit = new IconButton(QStringLiteral("edit"), QSize(kEditButtonSize, kEditButtonSize), this);
    edit->setCursor(Qt::PointingHandCursor);
    // The form receives the shared item itself, and this row stores nothing for numbers and texts.
    connect(edit, &IconButton::clicked, this, [this] { SettingValueForm::open(m_item); });
    return edit;
}

void SettingRow::store(const StoreValue &value) const
{
    Locator::get<ConfigServiceLogic>().updateConfig(m_item->name, value, SaveFailure::told());
}
