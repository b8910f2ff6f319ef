/*
 * Puts together the tunnel dialog: the saved tunnels of one host on top, the form for a new one
 * below. What is typed flows from the line edits into m_state, the add button hands that state to
 * m_logic, and a change in the repository's forwards brings rebuildList() round to replace the
 * rows. The widget therefore does not insert a row itself after an add or a delete. Running or
 * stopped is each row's own concern and causes no rebuild here.
 */
#include "view/desktop/term/tunnel/tunnel_widget.h"

#include "core/common/locator.h"
#include "core/logic/forward/forward_service_logic.h"
#include "core/model/term_model.h"
#include "view/common/glass_dialog.h"
#include "view/look/custom_app_theme.h"
#include "view/desktop/hosts/add/choice_chips.h"
#include "view/desktop/hosts/add/labelled_field.h"
#include "view/desktop/term/tunnel/tunnel_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kGap = 10;
constexpr int kTitlePixels = 18;

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QLabel *heading(const char *utf8, int pixels)
{
    auto *label = new QLabel(text(utf8));
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLabel *wrapped(const char *utf8)
{
    auto *label = new QLabel(text(utf8));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Both %1 are filled by the single arg(), so text and border share one colour. QColor::name()
// gives #RRGGBB, which drops the alpha.
QString emptyStyle()
{
    return QStringLiteral("QLabel { color: %1; border: 1px solid %1; border-radius: 8px; }")
        .arg(QColor::fromRgba(CustomAppTheme::kGrey).name());
}

} // namespace

// The session must not be null, as its host id is read at once. Only that id is copied and the
// logic keeps a weak pointer, so an open dialog does not hold the session alive. Members are
// initialised in the order of their declaration, which puts m_forwards ahead of the logic that
// takes it.
TunnelWidget::TunnelWidget(std::shared_ptr<TermModel> session, QWidget *parent)
    : QWidget(parent), m_forwards(Locator::getOrPut<ForwardServiceLogic>()), m_hostId(session->host->id),
      m_logic(session, m_forwards), m_list(new QWidget), m_listLayout(new QVBoxLayout(m_list)),
      m_listArea(new QScrollArea(this)), m_empty(new QLabel(text(kEmpty)))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kGap);
    layout->addWidget(heading(kTitle, kTitlePixels), 0, Qt::AlignHCenter);
    layout->addWidget(heading(kListHeading, kHeadingPixels));
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    m_listArea->setWidget(m_list);
    // The list follows the width of the area, which lets the rows wrap their text and makes a
    // horizontal bar needless.
    m_listArea->setWidgetResizable(true);
    m_listArea->setFrameShape(QFrame::NoFrame);
    m_listArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setStyleSheet(emptyStyle());
    // As tall as the smallest list, so going from no tunnel to one short row does not shift the
    // form below.
    m_empty->setFixedHeight(kListMinHeight);
    layout->addWidget(m_listArea);
    layout->addWidget(m_empty);
    layout->addWidget(heading(kAddHeading, kHeadingPixels));
    layout->addWidget(buildForm());
    layout->addWidget(heading(kTipsHeading, kHeadingPixels));
    layout->addWidget(wrapped(kTipNetstat));
    layout->addWidget(wrapped(kTipGateway));
    layout->addStretch();
    connect(&m_forwards.state.forwards, &ObservableBase::changed, this, &TunnelWidget::rebuildList);
    // The signal tells only of later changes, so the first fill is done by hand.
    rebuildList();
}

void TunnelWidget::showDialog(const std::shared_ptr<TermModel> &session)
{
    GlassDialog::showNewDialog(true, new TunnelWidget(session), kDialogWidth, kDialogHeight);
}

// Called once by the constructor; it also sets m_tips, m_type and m_add, which are null until
// then.
QWidget *TunnelWidget::buildForm()
{
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kGap);
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    // The order of the field() calls is the order in which fields() returns the edits, so moving a
    // line here changes that list too.
    row->addWidget(LabelledField::make(text(kLocalAddress), field(m_state.localIP)), 3);
    row->addWidget(LabelledField::make(text(kPort), field(m_state.localPort)), 2);
    row->addWidget(new QLabel(text(kArrow)), 0, Qt::AlignBottom);
    row->addWidget(LabelledField::make(text(kTargetAddress), field(m_state.remoteHost)), 3);
    row->addWidget(LabelledField::make(text(kPort), field(m_state.remotePort)), 2);
    column->addLayout(row);
    column->addWidget(LabelledField::make(text(kRemark), field(m_state.name)));

    // The state wrote its first sentence in its own constructor, before anything could listen, so
    // the label starts from the value.
    m_tips = new QLabel(m_state.tips.value());
    m_tips->setWordWrap(true);
    connect(&m_state.tips, &ObservableBase::changed, m_tips, [this] { m_tips->setText(m_state.tips.value()); });
    column->addWidget(m_tips);

    auto *actions = new QHBoxLayout;
    // The chips' order matters: the picked index goes to setType() as it is, with 0 for local and
    // 1 for remote.
    m_type = new ChoiceChips({text(kLocal), text(kRemote)});
    m_type->setChosen(m_state.type.value());
    connect(m_type, &ChoiceChips::picked, this, [this](int index) { m_state.setType(index); });
    m_add = new QPushButton(text(kAdd));
    m_add->setCursor(Qt::PointingHandCursor);
    connect(m_add, &QPushButton::clicked, this, [this] { m_logic.add(m_state); });
    actions->addWidget(m_type, 1);
    actions->addWidget(m_add);
    column->addLayout(actions);
    return form;
}

// Binds one way, from the edit to the value: setting the value elsewhere does not change the shown
// text. The lambda keeps a reference to the observable itself, so pass a member of m_state, not a
// temporary.
QLineEdit *TunnelWidget::field(Observable<QString> &value)
{
    auto *edit = new QLineEdit(value.value());
    connect(edit, &QLineEdit::textChanged, this, [&value](const QString &typed) { value.set(typed); });
    m_fields.append(edit);
    return edit;
}

// Throws away all rows and builds new ones, so pointers taken earlier from rows() must not be kept
// across a change.
void TunnelWidget::rebuildList()
{
    // Later: the change may come from within a row's own button.
    while (QLayoutItem *item = m_listLayout->takeAt(0)) {
        if (QWidget *row = item->widget()) {
            // Deletion waits for the event loop, so the row is detached first; otherwise rows()
            // would still find it and rowsHeight() would count it.
            row->setParent(nullptr);
            row->deleteLater();
        }
        // takeAt() gives up the item to the caller; the trailing stretch is an item without a
        // widget and is freed here as well.
        delete item;
    }
    const QList<ForwardServiceLogic::Ptr> forwards = m_forwards.getForwardsByHostUUID(m_hostId);
    for (qsizetype index = 0; index < forwards.size(); ++index)
        m_listLayout->addWidget(new TunnelRow(int(index) + 1, forwards.at(index), m_logic, m_list));
    m_listLayout->addStretch();
    m_listArea->setVisible(!forwards.isEmpty());
    m_empty->setVisible(forwards.isEmpty());
    // Rows of a shown list are shown only later, so the list's own size hint would leave them out.
    const int all = rowsHeight(forwards.size());
    // With rows of 60 the limit stays 280: one row gives 60 and is raised to 100, four give 240,
    // five give 300 and are cut to 280. With rows of 110 the first three need 330, which becomes
    // the limit. It cannot fall below 280, so the clamp's bounds stay in order.
    const int maxHeight = std::max(kListMaxHeight, rowsHeight(kRowsBeforeScrolling));
    m_listArea->setFixedHeight(std::clamp(all, kListMinHeight, maxHeight));
}

// The height of the first rows of the list. Rows are taller than a third of the usual list height, and a list
// that scrolls after two would hide the third.
int TunnelWidget::rowsHeight(qsizetype count) const
{
    const QMargins margins = m_listLayout->contentsMargins();
    int height = margins.top() + margins.bottom();
    const QList<TunnelRow *> shown = rows();
    // A count above the number of rows is cut to what is there, and spacing is added only between
    // rows, not before the first.
    for (qsizetype index = 0; index < std::min(shown.size(), count); ++index)
        height += shown.at(index)->sizeHint().height() + (index > 0 ? m_listLayout->spacing() : 0);
    return height;
}

QList<TunnelRow *> TunnelWidget::rows() const
{
    // Children come back in the order they were added, which is the list's order from top to
    // bottom.
    return m_list->findChildren<TunnelRow *>(Qt::FindDirectChildrenOnly);
}
