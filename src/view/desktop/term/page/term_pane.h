#pragma once

#include <QPointer>
#include <QWidget>

class TermState;
class TermTab;

// One tab pane of the terminal page: its tab strip over its terminal while the pane has
// sessions, over quick connect while it has none.
class TermPane : public QWidget
{
    Q_OBJECT
public:
    TermPane(int pane, TermState &state, QWidget *parent = nullptr);

    TermTab *tab() const { return m_tab; }
    QWidget *body() const { return m_body; }

private:
    void followTerms();

    int m_pane;
    TermState &m_state;
    TermTab *m_tab;
    QPointer<QWidget> m_body;
};
