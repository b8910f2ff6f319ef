#pragma once

#include "view/desktop/sync/cloud_download_logic.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class CloudCard;

// "从云端恢复": the backups stored on the service, each restorable or deletable, and the reset
// of the local backup password. Rebuilt whenever HostsState.clouds changes.
class CloudDownload : public QWidget
{
    Q_OBJECT
public:
    static constexpr char kTitle[] = "从云端恢复";
    static constexpr char kReset[] = "重置同步密码";
    static constexpr char kEmpty[] = "云端暂无同步数据";
    static constexpr char kResetNotice[] =
        "1.本功能仅用于本地同步密码输入错误导致无法解密云端同步数据时使用\n2.仅清除本地的同步密码\n3.不会影响任何已同步的数据\n\n"
        "不适用于忘记同步密码的情况！";
    static constexpr char kResetConfirm[] = "我已知晓,确认重置";
    static constexpr int kWidth = 500;
    static constexpr int kHeight = 650;

    // Opens the dialog over the active window, in the translucent style.
    static void open();

    explicit CloudDownload(QWidget *parent = nullptr);

    QPushButton *resetButton() const { return m_reset; }
    QList<CloudCard *> cards() const;
    // The text shown while there is no backup; hidden otherwise.
    QLabel *emptyLabel() const { return m_empty; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();
    void askDelete(const QString &id);
    void askReset();

    CloudDownloadLogic m_logic;
    QPushButton *m_reset;
    QLabel *m_empty;
    QScrollArea *m_scroll;
    QWidget *m_list;
    QVBoxLayout *m_cards;
    bool m_loaded = false;
};
