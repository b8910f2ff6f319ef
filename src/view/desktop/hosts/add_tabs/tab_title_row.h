#pragma once

#include <QWidget>

class IconButton;

// The head of the group and key tabs: the tab's title with an add button at the right.
class TabTitleRow : public QWidget
{
public:
    explicit TabTitleRow(const QString &title, QWidget *parent = nullptr);

    IconButton *addButton() const { return m_add; }

private:
    IconButton *m_add;
};
