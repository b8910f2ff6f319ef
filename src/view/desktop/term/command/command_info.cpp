/*
 * Builds the command form, fills it from the command being edited or with defaults, and saves it
 * through the service. CommandLogic::editCommand decides between editing and creating; it is read
 * when the form is filled and again on saving, so it has to be set before the form is built. Text
 * changes in the code editor run extractSpecialParams(), which keeps m_params and the chips in
 * step with the code. save() takes the parameters from there, writes the record and, once the
 * store confirms, reloads the current group and closes the window.
 */
#include "view/desktop/term/command/command_label.h"
#include "view/desktop/term/command/command_info.h"

#include "core/common/locator.h"
#include "core/logic/repository/save_failure.h"
#include "core/common/time_format.h"
#include "core/logic/command/command_params.h"
#include "core/logic/command/command_service_logic.h"
#include "view/common/dialog_texts.h"
#include "view/look/custom_app_theme.h"
#include "view/desktop/term/command/command_code_editor.h"
#include "view/desktop/term/command/command_logic.h"
#include "view/desktop/term/command/param_chips.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QUuid>
#include <QVBoxLayout>

namespace {
constexpr int kSpacing = 12;
constexpr int kHintIndent = 10;
constexpr int kHintGap = 20;
constexpr int kParamsHeight = 200;
// The editor's line range, handed to setLineRange(): at least 5 and at most 9.
constexpr int kMinCodeLines = 5;
constexpr int kMaxCodeLines = 9;
const QString kGreen = QStringLiteral("#4CAF50");
const QString kBlue = QStringLiteral("#2196F3");

QLabel *fieldLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: #9E9E9E;"));
    return label;
}

// The text is escaped because it ends up in a rich text label, where "<" or "&" would be read as
// markup. The two-argument arg() fills both places in one pass, so a "%1" inside the text is left
// as it is.
QString coloured(const QString &text, const QString &color)
{
    return QStringLiteral("<span style=\"color:%1; font-weight:700;\">%2</span>").arg(color, text.toHtmlEscaped());
}

QLabel *hint(const QString &html)
{
    auto *label = new QLabel(html);
    // Set outright, so that the label does not have to guess from the text whether it is HTML.
    label->setTextFormat(Qt::RichText);
    QFont font = label->font();
    font.setPixelSize(14);
    label->setFont(font);
    return label;
}
} // namespace

// Widgets made here without a parent get one when their layout is installed or they are added to a
// laid-out widget. The signals are connected before loadForm(), so filling in the code already
// runs the parameter extraction.
CommandInfo::CommandInfo(QWidget *parent)
    : QWidget(parent),
      m_logic(Locator::getOrPut<CommandLogic>()),
      m_name(new QLineEdit),
      m_nameError(new QLabel(tr(kNameMissing))),
      m_group(new QComboBox),
      m_code(new CommandCodeEditor({}, this)),
      m_paramsArea(new QWidget),
      m_chips(new ParamChips),
      m_save(new QPushButton(tr(DialogTexts::kSave)))
{
    QLabel *heading = CommandLabel::make(tr(kHeading), CommandLabel::kHeadingPixels, true);
    m_nameError->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(CustomAppTheme::kRed).name()));
    m_nameError->hide();
    m_group->setPlaceholderText(tr(kGroupHint));
    m_code->setLineRange(kMinCodeLines, kMaxCodeLines);

    auto *chipsScroll = new QScrollArea;
    chipsScroll->setWidgetResizable(true);
    chipsScroll->setFrameShape(QFrame::NoFrame);
    // The chips scroll inside a fixed 200 pixels, so a command with many parameters does not push
    // the save button down.
    chipsScroll->setFixedHeight(kParamsHeight);
    chipsScroll->setWidget(m_chips);
    chipsScroll->viewport()->setAutoFillBackground(false);
    auto *params = new QVBoxLayout(m_paramsArea);
    params->setContentsMargins(0, 0, 0, 0);
    params->addWidget(fieldLabel(tr(kParamsLabel)));
    params->addWidget(chipsScroll);

    auto *saveRow = new QHBoxLayout;
    saveRow->addStretch();
    saveRow->addWidget(m_save);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kSpacing);
    layout->addWidget(heading);
    auto *nameColumn = new QVBoxLayout;
    nameColumn->setSpacing(4);
    nameColumn->addWidget(fieldLabel(tr(kNameLabel)));
    nameColumn->addWidget(m_name);
    nameColumn->addWidget(m_nameError);
    layout->addLayout(nameColumn);
    auto *groupColumn = new QVBoxLayout;
    groupColumn->setSpacing(4);
    groupColumn->addWidget(fieldLabel(tr(kGroupLabel)));
    groupColumn->addWidget(m_group);
    layout->addLayout(groupColumn);
    layout->addWidget(m_code);
    layout->addWidget(buildHints());
    // The label and the chips share one widget, so that extractSpecialParams() can hide both at
    // once.
    layout->addWidget(m_paramsArea);
    layout->addStretch();
    layout->addLayout(saveRow);

    connect(m_code, &QsciScintilla::textChanged, this, [this] { extractSpecialParams(m_code->text()); });
    connect(m_save, &QPushButton::clicked, this, &CommandInfo::save);
    loadForm();
}

// The translated lead-ins go into the HTML as they are; the samples pass through coloured() and
// are escaped. Green marks placeholders and blue the plain command word.
QWidget *CommandInfo::buildHints()
{
    auto *hints = new QWidget;
    auto *column = new QVBoxLayout(hints);
    column->setContentsMargins(kHintIndent, 0, 0, 0);
    column->setSpacing(kHintGap);
    column->addWidget(hint(tr(kParamHint) + coloured(QStringLiteral("{[$我是参数]}"), kGreen)));
    column->addWidget(hint(tr(kExampleHint) + coloured(QStringLiteral("mkdir "), kBlue) + coloured(QStringLiteral("{[$文件夹名称]}"), kGreen)));
    return hints;
}

// Runs once, at the end of the constructor; it appends to the group box without clearing it, so a
// second call would list the groups twice.
void CommandInfo::loadForm()
{
    // Each entry carries its group id as item data, which findData() below and save() rely on. The
    // root group is added by hand, ahead of the stored ones.
    m_group->addItem(tr(kDefaultGroup), QString(CommandLogic::kRootGroup));
    for (const CommandServiceLogic::GroupPtr &group : Locator::getOrPut<CommandServiceLogic>().state.commandGroups.value())
        m_group->addItem(group->name, group->id);
    const CommandLogic::CommandPtr edited = m_logic.editCommand.value();
    // A record read from JSON may name no group: it is shown in the root group.
    const QString groupId = edited ? edited->groupId.value_or(QString(CommandLogic::kRootGroup)) : QString(CommandLogic::kRootGroup);
    // findData() gives -1 for a group that is no longer listed: with entries "0" and "3", a
    // command of group "7" leaves the box without a selection and showing its placeholder. save()
    // then keeps the "7".
    m_group->setCurrentIndex(m_group->findData(groupId));
    m_name->setText(edited ? edited->name : QString());
    m_code->setText(edited ? edited->code : QString::fromUtf8(kDefaultCode));
    // Brings the parameters in line also when setText() raised no textChanged.
    extractSpecialParams(m_code->text());
}

// Replaces the parameter list as a whole, so parameters deleted from the code disappear too. The
// names follow the order of m_params, one per entry, and with no parameters the whole area is
// hidden.
void CommandInfo::extractSpecialParams(const QString &code)
{
    m_params = CommandParams::extractSpecialParams(code);
    QStringList names;
    for (const StoreMap &param : m_params)
        names.append(CommandParams::paramNameOf(param));
    m_chips->setNames(names);
    m_paramsArea->setVisible(!m_params.empty());
}

// Checks the name, fills in a new or the edited command and passes it to the service with a
// callback. The window is closed by that callback and not here, so that the form stays open with
// its input when the store refuses.
void CommandInfo::save()
{
    // Stored as typed: neither trimmed nor checked beyond being there.
    const QString name = m_name->text();
    // Set on every attempt, so an error from an earlier click goes away once a name is there.
    m_nameError->setVisible(name.isEmpty());
    if (name.isEmpty())
        return;
    CommandServiceLogic &service = Locator::getOrPut<CommandServiceLogic>();
    // The store may answer after the form has been closed, so the form is held by a QPointer. The
    // list is fetched again either way, since the stored command has changed.
    const auto done = [self = QPointer(this)](Status stored) {
        if (!stored)
            return SaveFailure::show(stored);
        Locator::get<CommandLogic>().refetchCurrentGroup();
        if (self)
            self->window()->close();
    };
    CommandLogic::CommandPtr command = m_logic.editCommand.value();
    // Has to be noted before the next block: after it the pointer is set in both cases and no
    // longer tells a new command from an edited one.
    const bool creates = !command;
    if (creates) {
        command = std::make_shared<CommandModel>();
        // Id and creation time are given to new commands alone; an edited one keeps both.
        command->id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        command->createTime = TimeFormat::getCurrentTimeStr();
    }
    command->name = name;
    command->code = m_code->text();
    // These belong to the code above, because extractSpecialParams() has run on each change of the
    // editor's text.
    command->codeParams = m_params;
    // None picked: a new command goes to the root group, an edited one stays in its own, also when
    // that group is gone, until the user picks another.
    if (m_group->currentIndex() >= 0)
        command->groupId = m_group->currentData().toString();
    else if (creates)
        command->groupId = QString(CommandLogic::kRootGroup);
    if (creates)
        service.addCommand(command, done);
    else
        service.updateCommand(command, done);
}
