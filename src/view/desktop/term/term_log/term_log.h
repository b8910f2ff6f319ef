#pragma once

#include "core/common/term_theme_colors.h"

#include <QFileInfo>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class GlassDialog;
class QListWidget;
class TermLogReplay;
class TerminalView;

// The replay viewer: the recordings, newest first, beside a read-only terminal that replays the one
// tapped with its colours and cursor moves. The list is read once, when the viewer opens.
class TermLog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kListWidth = 300;
    static constexpr int kTitleSize = 16;
    static constexpr qreal kHeightShare = 0.9;
    static constexpr QStringView kTitle{u"会话录制列表"};
    static constexpr QStringView kOpenFolderTip{u"打开日志目录"};
    static constexpr quint32 kDarkForeground = 0xCCFFFFFF;
    static constexpr quint32 kLightForeground = 0xDD000000;

    explicit TermLog(QWidget *parent = nullptr);

    // In the shared dialog over the window, as wide as it allows and 90 % of its height high.
    static GlassDialog *showDialog();
    static TermThemeColors replayTheme(bool dark, quint32 pageBackground);

    const QList<QFileInfo> &files() const { return m_files; }
    const QString &selectedName() const { return m_selectedName; }
    QListWidget *list() const { return m_list; }
    TerminalView *terminalView() const { return m_view; }
    TermLogReplay &replay() const { return *m_replay; }

    // Reads the recording of the row and, once read, replays it; a recording that cannot be read
    // changes nothing on screen.
    void openRecording(int row);

private:
    QWidget *buildColumn();
    void openFolder();
    void followTheme();
    void showSelection();

    std::optional<QString> m_folderPath;
    QList<QFileInfo> m_files;
    QString m_selectedName;
    QListWidget *m_list = nullptr;
    TerminalView *m_view;
    TermLogReplay *m_replay;
    // Only the latest tap's read is shown.
    quint64 m_reads = 0;
};
