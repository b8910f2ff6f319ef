/*
 * Lays out the shared body of the form dialogs and handles how they close. Subclasses fill the
 * field area; the confirm button is left unconnected here, so the dialog's opener decides what it
 * does. Its handler passes closeWhenStored() along with the data, and the answer either accepts
 * the dialog or enables the button again. Cancelling and accepting both end in finish(), which
 * acts on the dialog window around the frame.
 */
#include "view/desktop/hosts/add_tabs/form_dialog_frame.h"

#include "core/common/color_util.h"
#include "core/common/theme_color_controller.h"
#include "view/common/dialog_texts.h"
#include "view/common/glass_dialog.h"
#include "view/desktop/home/app_globals.h"
#include "view/look/custom_app_theme.h"
#include "view/desktop/hosts/add/labelled_field.h"
#include "view/desktop/hosts/add/tab_heading.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kSpacing = 12;
} // namespace

FormDialogFrame::FormDialogFrame(const QString &title, const QString &confirmText, QWidget *parent)
    : QWidget(parent)
    , m_fields(new QVBoxLayout)
    , m_cancel(new QPushButton(tr(DialogTexts::kCancel)))
    , m_confirm(new QPushButton(confirmText))
{
    m_cancel->setFlat(true);
    m_fields->setSpacing(kSpacing);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(kSpacing);
    layout->addWidget(TabHeading::make(title));
    layout->addLayout(m_fields);
    layout->addStretch();
    layout->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, [this] { finish(QDialog::Rejected); });
}

void FormDialogFrame::addField(const QString &label, QWidget *field)
{
    m_fields->addWidget(LabelledField::make(label, field));
}

void FormDialogFrame::addWidget(QWidget *widget)
{
    m_fields->addWidget(widget);
}

void FormDialogFrame::showDialog(int width)
{
    // The width is fixed before sizeHint() is asked, so the height is worked out with that limit
    // in place.
    setFixedWidth(width);
    GlassDialog::showNewDialog(false, this, width, sizeHint().height(), 0);
}

void FormDialogFrame::closeDialog()
{
    finish(QDialog::Accepted);
}

std::function<void(bool stored)> FormDialogFrame::closeWhenStored()
{
    // One write at a time: a second click while the store works would store a second record. The button
    // comes back when the write fails, or when it is never made.
    struct Pending
    {
        // The user may cancel while the write runs. The pointer then turns null when the frame is
        // destroyed, and a late answer does nothing.
        QPointer<FormDialogFrame> dialog;
        bool answered = false;
        // Runs when the last copy of the callback is gone. If nobody called it, the button is
        // enabled here.
        ~Pending()
        {
            if (dialog && !answered)
                dialog->m_confirm->setEnabled(true);
        }
    };
    m_confirm->setEnabled(false);
    // Copies of a std::function must share one state, otherwise dropping an unused copy would
    // enable the button too early.
    auto pending = std::make_shared<Pending>();
    pending->dialog = this;
    return [pending](bool stored) {
        // Set before anything else, so that the destructor leaves the button alone after an
        // answer.
        pending->answered = true;
        if (!pending->dialog)
            return;
        if (stored)
            pending->dialog->closeDialog();
        else
            pending->dialog->m_confirm->setEnabled(true);
    };
}

void FormDialogFrame::finish(int result)
{
    // A frame that is not inside a QDialog has nothing to close, and the call is ignored.
    if (auto *dialog = qobject_cast<QDialog *>(window()))
        dialog->done(result);
}

QColor FormDialogFrame::background()
{
    const ThemeColorController &colors = CustomAppTheme::c();
    // Going through rgb() drops any alpha of the theme colour, so the frame is painted opaque.
    if (AppGlobals::shared().mainThemeModel.value() != ThemeColorController::kDarkThemeModel)
        return QColor(QColor::fromRgba(colors.lightBackground.value()).rgb());
    const QColor page(QColor::fromRgba(colors.darkBackground.value()).rgb());
    return ColorUtil::adjustColorBrightness(page, kDarkLightening);
}

void FormDialogFrame::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), background());
}
