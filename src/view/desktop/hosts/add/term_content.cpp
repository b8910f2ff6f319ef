/*
 * Offers the known encodings in one drop-down and ties it to the form's encoding both ways: a
 * change of the form is shown in the box, and a pick is set on the form.
 */
#include "view/desktop/hosts/add/term_content.h"

#include "core/common/term_encodings.h"
#include "view/desktop/hosts/add/hint_combo_box.h"
#include "view/desktop/hosts/add/labelled_field.h"
#include "view/desktop/hosts/add/tab_heading.h"
#include "view/desktop/hosts/add_logic.h"

#include <QLabel>
#include <QVBoxLayout>

TermContent::TermContent(AddLogic &logic, QWidget *parent)
    : QWidget(parent), m_encoding(new HintComboBox(tr(kEncodingHint)))
{
    m_encoding->setObjectName(QString::fromUtf8(kEncodingLabel));
    QList<HintComboBox::Entry> entries;
    for (const QString &name : TermEncodings::names())
        entries.append({name, name});
    m_encoding->setEntries(entries);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(TabHeading::kSpacing);
    layout->addWidget(TabHeading::make(tr(kTitle)));
    layout->addWidget(LabelledField::make(tr(kEncodingLabel), m_encoding));
    layout->addStretch();

    Observable<QString> &encoding = logic.state().encoding;
    // Here encoding refers to the form's own field, so capturing it by reference stays valid after
    // the constructor ends, as long as the form lives.
    const auto follow = [this, &encoding] { m_encoding->showValue(encoding.value()); };
    connect(&encoding, &ObservableBase::changed, this, follow);
    // Shows the value already loaded; the entries have to be in place by now, or none would match.
    follow();
    connect(m_encoding, &HintComboBox::valueChosen, this, [&encoding](const QString &name) { encoding.set(name); });
}
