/*
 * Builds the form's widgets once, then keeps them in step with the shared AddState. Drop-downs and
 * chips are tied both ways: a user's choice is set on an observable of the form, whose change
 * signal runs a follow method that shows the value and the parts it calls for. Plain text goes one
 * way, from the edit into the form, so a host has to be loaded before this widget is built. Group
 * and certificate lists come from shared services and refill their drop-downs when they change.
 */
#include "view/desktop/hosts/add/basic_info_content.h"

#include "core/common/locator.h"
#include "core/logic/certificate/certificate_service_logic.h"
#include "core/logic/group/group_service_logic.h"
#include "core/model/host_model.h"
#include "view/look/custom_app_theme.h"
#include "view/desktop/hosts/add/choice_chips.h"
#include "view/desktop/hosts/add/hint_combo_box.h"
#include "view/desktop/hosts/add/labelled_field.h"
#include "view/desktop/hosts/add/tab_heading.h"
#include "view/desktop/hosts/add_tabs/tab_label.h"
#include "view/desktop/hosts/add_logic.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int kSshType = int(HostModel::kSshHost);
constexpr int kSerialType = int(HostModel::kSerialHost);
// Positions of the first two chips and at once the values the form keeps as connection type; the
// third chip, 2, needs neither field.
constexpr int kPasswordAuth = 0;
constexpr int kKeyAuth = 1;
// Room the field's style sheet gives the text above and below, border included.
constexpr int kFieldFrame = 24;
constexpr int kNotePixels = 12;

// The layout installs itself on owner, so owner must not have one yet.
QVBoxLayout *column(QWidget *owner)
{
    auto *layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(TabHeading::kSpacing);
    return layout;
}
} // namespace

BasicInfoContent::BasicInfoContent(AddLogic &logic, QWidget *parent)
    : QWidget(parent),
      m_logic(logic),
      m_form(logic.state()),
      m_groups(Locator::getOrPut<GroupServiceLogic>()),
      m_certificates(Locator::getOrPut<CertificateServiceLogic>())
{
    auto *form = new QWidget;
    QVBoxLayout *fields = column(form);
    fields->addWidget(TabHeading::make(tr(kTitle)));
    fields->addWidget(buildCommon());
    fields->addWidget(m_ssh = buildSsh());
    fields->addWidget(m_serial = buildSerial());
    fields->addWidget(buildRemark());
    fields->addStretch();

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // The form has its layout before this call, as QScrollArea requires for the widget to show;
    // from here the scroll area owns it.
    scroll->setWidget(form);
    column(this)->addWidget(scroll);
    // Last, because it shows and hides parts: by now each has a parent, and a parentless widget
    // made visible would open as a window of its own.
    watch();
}

QWidget *BasicInfoContent::buildCommon()
{
    auto *common = new QWidget;
    QVBoxLayout *layout = column(common);
    m_hostType = comboBox(kHostTypeLabel, QString());
    m_hostType->setEntries({{tr(kSshText), QString::number(kSshType)}, {tr(kSerialText), QString::number(kSerialType)}});
    connect(m_hostType, &HintComboBox::valueChosen, this, [this](const QString &type) { m_form.hostType.set(type.toInt()); });
    layout->addWidget(LabelledField::make(tr(kHostTypeLabel), m_hostType));
    m_group = comboBox(kGroupLabel, tr(kGroupHint));
    connect(m_group, &HintComboBox::valueChosen, this, [this](const QString &id) { m_form.groupId.set(id); });
    layout->addWidget(LabelledField::make(tr(kGroupLabel), m_group));
    QLineEdit *order = lineEdit(kOrderLabel, tr(kOrderHint), m_form.order);
    // An empty text passes and is saved as no order. A run of digits too long for 64 bits passes
    // here too, and buildHost() then also stores no order.
    order->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), order));
    layout->addWidget(LabelledField::row(LabelledField::make(tr(kNameLabel), lineEdit(kNameLabel, tr(kNameHint), m_form.name)),
                                         LabelledField::make(tr(kOrderLabel), order)));
    return common;
}

QWidget *BasicInfoContent::buildSsh()
{
    auto *ssh = new QWidget;
    QVBoxLayout *layout = column(ssh);
    QLineEdit *address = lineEdit(kAddressLabel, tr(kAddressHint), m_form.ipAddress);
    QLineEdit *port = lineEdit(kPortLabel, QString::number(AddLogic::kDefaultPort), m_form.port);
    layout->addWidget(LabelledField::row(LabelledField::make(tr(kAddressLabel), address), LabelledField::make(tr(kPortLabel), port)));
    // The order counts, since picked() sends the position and that number is stored: 0 for the
    // password, 1 for the certificate, 2 for the keyboard chip.
    m_auth = new ChoiceChips({tr(kPasswordChip), tr(kCertificateLabel), tr(kKeyboardChip)});
    connect(m_auth, &ChoiceChips::picked, this, [this](int kind) { m_form.connectionType.set(kind); });
    auto *auth = new QHBoxLayout;
    auth->addWidget(new QLabel(tr(kAuthLabel)));
    auth->addWidget(m_auth, 1);
    layout->addLayout(auth);
    layout->addWidget(LabelledField::make(tr(kUserLabel), lineEdit(kUserLabel, QString(AddLogic::kDefaultUser), m_form.username)));
    layout->addWidget(m_password = LabelledField::make(tr(kPasswordLabel), passwordField()));
    m_certificate = comboBox(kCertificateLabel, tr(kCertificateHint));
    connect(m_certificate, &HintComboBox::valueChosen, this, [this](const QString &id) { m_form.certificateId.set(id); });
    layout->addWidget(m_certificateField = LabelledField::make(tr(kCertificateLabel), m_certificate));
    return ssh;
}

// With a note under it while the stored password cannot be read here.
QWidget *BasicInfoContent::passwordField()
{
    QLineEdit *password = lineEdit(kPasswordLabel, tr(kPasswordHint), m_form.password);
    password->setEchoMode(QLineEdit::Password);
    // Asked once, while building, so typing a password later does not remove the note. Without a
    // note the bare edit is returned; LabelledField::make() takes either.
    if (!m_logic.storedPasswordUnreadable())
        return password;
    auto *field = new QWidget;
    QVBoxLayout *layout = column(field);
    layout->addWidget(password);
    QLabel *note = TabLabel::make(tr(kUnreadablePasswordText), kNotePixels, QFont::Normal, QColor::fromRgba(CustomAppTheme::kRed));
    note->setObjectName(QString::fromUtf8(kUnreadablePasswordText));
    note->setWordWrap(true);
    layout->addWidget(note);
    return field;
}

QWidget *BasicInfoContent::buildSerial()
{
    QLineEdit *comPort = lineEdit(kComPortLabel, tr(kComPortHint), m_form.comPort);
    QLineEdit *baudRate = lineEdit(kBaudRateLabel, tr(kBaudRateHint), m_form.baudRate);
    // Guides on-screen keyboards and rejects nothing; text that is no whole number is saved as the
    // default rate of 115200.
    baudRate->setInputMethodHints(Qt::ImhDigitsOnly);
    return LabelledField::row(LabelledField::make(tr(kComPortLabel), comPort), LabelledField::make(tr(kBaudRateLabel), baudRate));
}

QWidget *BasicInfoContent::buildRemark()
{
    auto *remark = new QPlainTextEdit(m_form.remark);
    remark->setObjectName(QString::fromUtf8(kRemarkLabel));
    remark->setPlaceholderText(tr(kRemarkHint));
    // With a line spacing of 16 pixels this gives 16 * 3 + 24 = 72; longer remarks scroll inside
    // the edit.
    remark->setFixedHeight(remark->fontMetrics().lineSpacing() * kRemarkLines + kFieldFrame);
    connect(remark, &QPlainTextEdit::textChanged, this, [this, remark] { m_form.remark = remark->toPlainText(); });
    return LabelledField::make(tr(kRemarkLabel), remark);
}

// The text is captured by reference and written on each change, so it has to be a field that lives
// as long as the edit can signal.
QLineEdit *BasicInfoContent::lineEdit(const char *label, const QString &hint, QString &text)
{
    auto *edit = new QLineEdit(text);
    edit->setObjectName(QString::fromUtf8(label));
    edit->setPlaceholderText(hint);
    connect(edit, &QLineEdit::textChanged, this, [&text](const QString &typed) { text = typed; });
    return edit;
}

HintComboBox *BasicInfoContent::comboBox(const char *label, const QString &hint)
{
    auto *box = new HintComboBox(hint);
    box->setObjectName(QString::fromUtf8(label));
    return box;
}

void BasicInfoContent::watch()
{
    connect(&m_form.hostType, &ObservableBase::changed, this, &BasicInfoContent::followHostType);
    connect(&m_form.connectionType, &ObservableBase::changed, this, &BasicInfoContent::followConnectionType);
    connect(&m_form.groupId, &ObservableBase::changed, this, &BasicInfoContent::followGroups);
    connect(&m_groups.state.groups, &ObservableBase::changed, this, &BasicInfoContent::followGroups);
    connect(&m_form.certificateId, &ObservableBase::changed, this, &BasicInfoContent::followCertificates);
    connect(&m_certificates.state.certificates, &ObservableBase::changed, this, &BasicInfoContent::followCertificates);
    // The signals report later changes alone, so the values the form already holds are shown by
    // hand.
    followHostType();
    followConnectionType();
    followGroups();
    followCertificates();
}

// A type that is neither of the two hides both parts and leaves the drop-down without a current
// entry.
void BasicInfoContent::followHostType()
{
    const int type = m_form.hostType.value();
    m_hostType->showValue(QString::number(type));
    m_ssh->setVisible(type == kSshType);
    m_serial->setVisible(type == kSerialType);
}

// Kind 2 hides both fields, but what they wrote to the form stays there.
void BasicInfoContent::followConnectionType()
{
    const int kind = m_form.connectionType.value();
    m_auth->setChosen(kind);
    m_password->setVisible(kind == kPasswordAuth);
    m_certificateField->setVisible(kind == kKeyAuth);
}

void BasicInfoContent::followGroups()
{
    // Put in by hand so that the id edit() falls back to, when a host's group is gone, has an
    // entry to show.
    QList<HintComboBox::Entry> entries{{tr(kDefaultGroupText), QString(AddState::kDefaultGroup)}};
    for (const GroupServiceLogic::Ptr &group : m_groups.state.groups.value())
        entries.append({group->name, group->id});
    m_group->setEntries(entries);
    m_group->showValue(m_form.groupId.value());
}

void BasicInfoContent::followCertificates()
{
    QList<HintComboBox::Entry> entries;
    for (const CertificateServiceLogic::Ptr &key : m_certificates.state.certificates.value())
        entries.append({key->name, key->id});
    m_certificate->setEntries(entries);
    // An empty id matches no entry, so the hint shows.
    m_certificate->showValue(m_form.certificateId.value());
}
