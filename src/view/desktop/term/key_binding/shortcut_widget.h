#pragma once

#include <QList>
#include <QScrollArea>

class ShortcutCell;
class TermLogic;

// The grid of the key bindings, two to a row in list order, each cell four times as wide as
// high. It edits through the session manager, which stores the whole list.
class ShortcutWidget : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int kColumns = 2;

    explicit ShortcutWidget(TermLogic &logic, QWidget *parent = nullptr);

    // Builds the cells anew from the bindings; the cell whose key box had the focus keeps it.
    void refresh();
    const QList<ShortcutCell *> &cells() const { return m_cells; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitCells();

    TermLogic &m_logic;
    QList<ShortcutCell *> m_cells;
};
