/*
 * Offers the stored hosts for the jump chain. Typing goes to HostJumpState, whose filtered list
 * comes back as a change that rebuilds the rows; a click goes the same way round, since addHop
 * changes the form's chain and that rebuilds them too. No row is updated in place.
 */
#include "view/desktop/hosts/add_tabs/jump_host_column.h"

#include "view/look/custom_app_theme.h"
#include "view/desktop/hosts/add_state.h"
#include "view/desktop/hosts/add_tabs/jump_host_entry.h"
#include "view/desktop/hosts/add_tabs/row_list.h"
#include "view/desktop/hosts/add_tabs/tab_label.h"
#include "view/desktop/hosts/host_jump_state.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int kHintPixels = 14;
}

JumpHostColumn::JumpHostColumn(HostJumpState &jump, AddState &form, QWidget *parent)
    : QWidget(parent), m_jump(jump), m_form(form), m_search(new QLineEdit), m_list(new RowList)
{
    setFixedWidth(kWidth);
    m_search->setPlaceholderText(tr(kSearchHint));
    m_search->setClearButtonEnabled(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(RowList::kSpacing);
    layout->addWidget(m_search);
    layout->addWidget(m_list, 1);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) { m_jump.search(text); });
    connect(&m_jump.filteredHosts, &ObservableBase::changed, this, &JumpHostColumn::rebuild);
    connect(&m_form.jumpHostIds, &ObservableBase::changed, this, &JumpHostColumn::rebuild);
    // The signals report only changes, so the lists as they stand now need a first build.
    rebuild();
}

void JumpHostColumn::rebuild()
{
    if (m_jump.filteredHosts.value().isEmpty()) {
        QLabel *none = TabLabel::make(tr(kNoHosts), kHintPixels, QFont::Normal, QColor::fromRgba(CustomAppTheme::kGrey));
        none->setAlignment(Qt::AlignCenter);
        return m_list->setRows({none});
    }
    const QStringList &chain = m_form.jumpHostIds.value();
    QList<QWidget *> rows;
    for (const HostJumpState::Ptr &host : m_jump.filteredHosts.value()) {
        auto *entry = new JumpHostEntry(*host, chain.contains(host->id));
        // The id is captured by value because the click can lead back into rebuild, which replaces
        // this entry while its handler is still running.
        connect(entry, &JumpHostEntry::clicked, this, [this, id = host->id] { m_jump.addHop(id); });
        rows.append(entry);
    }
    m_list->setRows(rows);
}
