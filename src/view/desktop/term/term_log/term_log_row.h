#pragma once

#include <QWidget>

// One recording in the replay list: a terminal icon, the start time in bold, the address in grey.
class TermLogRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kIconSize = 22;
    static constexpr int kTitleSize = 14;
    static constexpr int kAddressSize = 12;

    TermLogRow(const QString &title, const QString &address, QWidget *parent = nullptr);
};
