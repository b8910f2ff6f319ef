#pragma once

#include <QLineEdit>

class QAction;

// A password field labelled "Password": its text is hidden with "•" until the eye at its end
// shows it (an open eye while hidden, a crossed-out eye while shown).
class SyncPasswordField : public QLineEdit
{
    Q_OBJECT
public:
    explicit SyncPasswordField(const QString &hint, QWidget *parent = nullptr);

    QAction *eye() const { return m_eye; }

private:
    void showEye();

    QAction *m_eye;
};
