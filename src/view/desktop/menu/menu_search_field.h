#pragma once

#include <QWidget>

class QLineEdit;

// The search field of the side menu: a filled, rounded box with a search icon and no border.
// It takes text and does nothing with it yet.
class MenuSearchField : public QWidget
{
    Q_OBJECT
public:
    static constexpr char kHint[] = "搜索";

    explicit MenuSearchField(QWidget *parent = nullptr);

    QLineEdit *edit() const { return m_edit; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLineEdit *m_edit;
};
