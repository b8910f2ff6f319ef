/*
 * Lays out name and value labels in a fixed grid and later updates their texts and the names'
 * colour. The constructor stores the labels in creation order, and setValues fills them by that
 * index. The name colour comes from the palette, so colourNames runs once the labels exist and
 * again on a palette change.
 */
#include "monitor_detail_grid.h"

#include "core/common/color_util.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

MonitorDetailGrid::MonitorDetailGrid(const QStringList &names, QWidget *parent) : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    for (qsizetype i = 0; i < names.size(); ++i) {
        auto *cell = new QWidget(this);
        auto *layout = new QHBoxLayout(cell);
        layout->setContentsMargins(0, 2, 0, 2);
        auto *name = new QLabel(names[i], cell);
        auto *value = new QLabel(cell);
        value->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: bold"));
        layout->addWidget(name);
        layout->addStretch();
        layout->addWidget(value);
        // Index 3 lands in row 1, column 1.
        grid->addWidget(cell, int(i / 2), int(i % 2));
        m_names << name;
        m_values << value;
    }
    colourNames();
}

void MonitorDetailGrid::setValues(const QStringList &values)
{
    // The shorter list sets the limit: three values for four names leave the fourth text as it
    // was.
    for (qsizetype i = 0; i < std::min(values.size(), m_values.size()); ++i) {
        if (m_values[i]->text() != values[i])
            m_values[i]->setText(values[i]);
    }
}

void MonitorDetailGrid::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The style sheets hold a fixed colour, which would not follow the new palette by itself.
    if (event->type() == QEvent::PaletteChange)
        colourNames();
}

void MonitorDetailGrid::colourNames()
{
    const QColor color = ColorUtil::adjustColorBrightness(palette().color(QPalette::WindowText), 0.8);
    const QString style = QStringLiteral("font-size: 13px; color: %1").arg(color.name());
    for (QLabel *name : m_names) {
        if (name->styleSheet() != style)
            name->setStyleSheet(style);
    }
}
