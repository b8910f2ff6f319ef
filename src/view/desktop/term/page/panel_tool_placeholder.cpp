/*
 * Keeps the name beside the label that shows it, so callers can read it back.
 */
#include "view/desktop/term/page/panel_tool_placeholder.h"

#include <QLabel>
#include <QVBoxLayout>

PanelToolPlaceholder::PanelToolPlaceholder(const QString &name, QWidget *parent) : QWidget(parent), m_name(name)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(name, this), 0, Qt::AlignCenter);
}
