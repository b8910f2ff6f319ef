#pragma once

#include <QWidget>

class RowList;
class TabTitleRow;

// The frame of the group and key tabs: the title with its add button over the list of records.
class RecordTab : public QWidget
{
public:
    explicit RecordTab(const QString &title, QWidget *parent = nullptr);

    TabTitleRow *titleRow() const { return m_title; }
    RowList *list() const { return m_list; }

private:
    TabTitleRow *m_title;
    RowList *m_list;
};
