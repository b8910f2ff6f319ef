/*
 * Lets the user fill in a command's parameters, look over or edit the resulting code, and send it.
 * The constructor takes the command from CommandLogic::useCommand and builds one field per
 * parameter. Each field change rebuilds the editor's text through substitute(), and the send
 * methods read whatever the editor then holds. Sending closes the window.
 */
#include "view/desktop/term/command/command_label.h"
#include "view/desktop/term/command/use_command.h"

#include "core/common/locator.h"
#include "core/logic/command/command_params.h"
#include "view/desktop/term/command/command_code_editor.h"
#include "view/desktop/term/command/command_dialog_host.h"
#include "view/desktop/term/command/command_logic.h"
#include "view/desktop/term/command/command_sender.h"
#include "view/desktop/term/term_logic.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int kMargin = 15;
constexpr int kFieldHeight = 35;
constexpr int kCodeStretch = 2;
constexpr int kFieldsStretch = 1;
} // namespace

// The command is read once, here, so useCommand has to be set before the widget is created. A null
// command is tolerated: it gives empty code and no fields.
UseCommand::UseCommand(QWidget *parent)
    : QWidget(parent),
      m_command(Locator::getOrPut<CommandLogic>().useCommand.value()),
      m_code(new CommandCodeEditor({.wrap = true}, this)),
      m_paramsLabel(new QLabel(tr(kParamsLabel))),
      m_sendCurrent(new QPushButton(tr(kSendCurrent))),
      m_sendAll(new QPushButton(tr(kSendAll)))
{
    // A record read from JSON may carry no list: it has no fields then.
    if (m_command)
        m_params = m_command->codeParams.value_or(std::vector<StoreMap>());
    QLabel *title = CommandLabel::make(tr(kTitle), CommandLabel::kHeadingPixels, true);
    m_paramsLabel->setVisible(!m_params.empty());

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_sendCurrent);
    buttons->addWidget(m_sendAll);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(title);
    // The editor and the field area share the spare height two to one.
    layout->addWidget(m_code, kCodeStretch);
    layout->addWidget(m_paramsLabel);
    layout->addWidget(buildFields(), kFieldsStretch);
    layout->addLayout(buttons);

    m_code->setText(m_command ? m_command->code : QString());
    connect(m_sendCurrent, &QPushButton::clicked, this, &UseCommand::sendCurrent);
    connect(m_sendAll, &QPushButton::clicked, this, &UseCommand::sendAll);
}

void UseCommand::showDialog()
{
    CommandDialogHost::show(new UseCommand, kWidthShare, kHeightShare);
}

QWidget *UseCommand::buildFields()
{
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *fields = new QWidget;
    auto *column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setAlignment(Qt::AlignTop);
    // Fields are appended in the order of m_params, which lets substitute() pair values with
    // parameters by position.
    for (const StoreMap &param : m_params) {
        auto *field = new QLineEdit;
        field->setFixedHeight(kFieldHeight);
        field->setPlaceholderText(CommandParams::paramNameOf(param));
        // Connected to textChanged rather than textEdited, so text set by the program also
        // refreshes the code.
        connect(field, &QLineEdit::textChanged, this, &UseCommand::substitute);
        column->addWidget(field);
        m_fields.append(field);
    }
    scroll->setWidget(fields);
    // Has to follow setWidget(), which turns on autoFillBackground for the widget it is given;
    // without these two calls the area would paint its own background over the panel.
    scroll->viewport()->setAutoFillBackground(false);
    fields->setAutoFillBackground(false);
    scroll->setVisible(!m_params.empty());
    return scroll;
}

// From the stored code each time, so hand edits in the editor go at the next field change.
void UseCommand::substitute()
{
    // Every field contributes a value, an empty one included, so the list stays aligned with
    // m_params.
    QStringList values;
    for (const QLineEdit *field : m_fields)
        values.append(field->text());
    m_code->setText(CommandParams::substitute(m_command ? m_command->code : QString(), m_params, values));
}

void UseCommand::sendCurrent()
{
    // find() may give null, and then nothing is sent but the window still closes.
    if (TermLogic *terms = Locator::find<TermLogic>()) {
        TermState &state = terms->state;
        // Only the main pane is searched, with its active key; a session of the split pane is not
        // a target here. When the key matches no session the text is dropped, while the signal and
        // the close still follow.
        if (const TermMap::Ptr session = state.mainTerms.find(state.activeMainKey.value()))
            CommandSender::sendLine(session->terminal, m_code->text());
        // The signal names the main pane, in sendAll() as well, although that also sends to the
        // split pane.
        emit terms->keysWanted(TermState::kMainPane);
    }
    // window() is the top-level widget around this one, so the whole dialog closes and not just
    // this panel.
    window()->close();
}

void UseCommand::sendAll()
{
    if (TermLogic *terms = Locator::find<TermLogic>()) {
        CommandSender::sendToAll(terms->state, m_code->text());
        emit terms->keysWanted(TermState::kMainPane);
    }
    window()->close();
}

void UseCommand::paintEvent(QPaintEvent *)
{
    CommandDialogHost::paintPanel(*this);
}
