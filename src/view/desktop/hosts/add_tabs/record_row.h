#pragma once

#include "view/desktop/hosts/add_tabs/outlined_card.h"

#include <QStringList>

class IconButton;

// One stored group or key in its tab's list: an optional leading badge, a name with further
// lines under it, and the edit and delete buttons.
class RecordRow : public OutlinedCard
{
    Q_OBJECT
public:
    RecordRow(QWidget *leading, const QString &name, const QStringList &lines, QWidget *parent = nullptr);

    IconButton *editButton() const { return m_edit; }
    IconButton *deleteButton() const { return m_delete; }

private:
    IconButton *m_edit;
    IconButton *m_delete;
};
