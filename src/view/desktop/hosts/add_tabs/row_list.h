#pragma once

#include <QList>
#include <QScrollArea>

class QVBoxLayout;

// A scrolling column of rows that is rebuilt as a whole whenever its source list changes.
class RowList : public QScrollArea
{
public:
    static constexpr int kSpacing = 8;

    explicit RowList(QWidget *parent = nullptr);

    // The list takes the rows, dropping those it held.
    void setRows(const QList<QWidget *> &rows);
    const QList<QWidget *> &rows() const { return m_rows; }

private:
    QVBoxLayout *m_column;
    QList<QWidget *> m_rows;
};
