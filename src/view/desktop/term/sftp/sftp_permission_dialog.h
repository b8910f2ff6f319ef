#pragma once

#include "view/desktop/term/sftp/sftp_permissions.h"

#include <QDialog>
#include <QList>

#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;

// The nine permission boxes of one remote path, with its octal digits kept up to date.
class SftpPermissionDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 520;

    // Without a mode the boxes start at 644 and no kind is shown.
    SftpPermissionDialog(const QString &path, std::optional<quint32> mode, QWidget *parent);

    QString digits() const;
    // Owner read, write, execute; group; others.
    QCheckBox *box(int index) const { return m_boxes.at(index); }
    QLabel *digitsLabel() const { return m_digits; }
    QLabel *kindLabel() const { return m_kind; }
    QPushButton *confirmButton() const { return m_confirm; }

signals:
    void confirmed(const QString &digits);

private:
    void showDigits();

    QList<QCheckBox *> m_boxes;
    QLabel *m_digits;
    QLabel *m_kind = nullptr;
    QPushButton *m_confirm;
};
