/*
 * Shows the key bindings as a grid of cells inside a scroll area. A cell's edit goes to m_logic
 * together with the binding's position in the list. The class connects to no change signal of the
 * bindings, so its owner has to call refresh() after a change, which builds a whole new grid.
 */
#include "view/desktop/term/key_binding/shortcut_widget.h"
#include "core/logic/repository/save_failure.h"

#include "view/desktop/term/key_binding/key_capture_box.h"
#include "view/desktop/term/key_binding/shortcut_cell.h"
#include "view/desktop/term/term_logic.h"

#include <QGridLayout>

ShortcutWidget::ShortcutWidget(TermLogic &logic, QWidget *parent) : QScrollArea(parent), m_logic(logic)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panel's backdrop shows through the whole grid.
    setStyleSheet(QStringLiteral("ShortcutWidget, ShortcutWidget > QWidget, #shortcutGrid { background: transparent; }"));
    refresh();
}

void ShortcutWidget::refresh()
{
    // The focus is remembered by position, as the cells themselves are replaced. If the new list
    // is too short for it, no box gets the focus.
    qsizetype focused = -1;
    for (qsizetype index = 0; index < m_cells.size(); ++index) {
        if (m_cells[index]->keyBox()->hasFocus())
            focused = index;
    }
    // Drops the pointers only; the cells are children of the old grid and go with it.
    m_cells.clear();
    auto *grid = new QWidget;
    grid->setObjectName(QStringLiteral("shortcutGrid"));
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    const QList<ShortcutModel> &bindings = m_logic.state.keyBindings.value();
    for (qsizetype index = 0; index < bindings.size(); ++index) {
        auto *cell = new ShortcutCell(bindings[index], [this, index](ShortcutModel edited) {
            m_logic.updateShortcutModel(index, std::move(edited), SaveFailure::told());
        });
        // With two columns, index 5 lands in row 5 / 2 = 2, column 5 % 2 = 1.
        layout->addWidget(cell, int(index / kColumns), int(index % kColumns));
        m_cells.append(cell);
    }
    layout->setRowStretch(layout->rowCount(), 1);
    // The old grid may be the sender of the edit that led here.
    if (QWidget *old = takeWidget())
        old->deleteLater();
    setWidget(grid);
    // A widget set while the area is shown stays hidden until told.
    grid->show();
    fitCells();
    if (focused >= 0 && focused < m_cells.size())
        m_cells[focused]->keyBox()->setFocus(Qt::OtherFocusReason);
}

void ShortcutWidget::fitCells()
{
    // A viewport of 800 px gives columns of 400 and cells 100 high; below 576 px the minimum of 72
    // applies.
    const int width = viewport()->width() / kColumns;
    for (ShortcutCell *cell : m_cells)
        cell->setFixedHeight(std::max(72, width / 4));
}

void ShortcutWidget::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    fitCells();
}
