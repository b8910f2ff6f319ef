#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

// Shows one main page at a time. A new page takes the old one's place at once; the old one is
// gone for good, there is no history.
class PageNavigator : public QWidget
{
    Q_OBJECT
public:
    explicit PageNavigator(QWidget *parent = nullptr);

    // Takes the page.
    void replace(QWidget *page);
    QWidget *currentPage() const { return m_page; }

private:
    QVBoxLayout *m_layout;
    QPointer<QWidget> m_page;
};
