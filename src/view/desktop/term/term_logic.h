#pragma once

#include "core/logic/term/shortcut_store.h"
#include "core/session/data_written_sink.h"
#include "view/desktop/term/term_state.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ConfigServiceLogic;
class HostModel;
class HostServiceLogic;
class IndexState;
class OpenTermCount;

// Knows which terminal sessions are open: opens them for stored hosts, closes, switches,
// duplicates and splits them, and drives the terminal page's tool panel. One per application,
// in the locator. The sessions announce their output through it: dataWritten is delivered in a
// later turn of the event loop, in the order the events came.
class TermLogic : public QObject, public DataWrittenSink
{
    Q_OBJECT

public:
    static constexpr int kPanelAnimationMs = 400;
    static constexpr int kScrollback = 1000;
    static constexpr int kColumns = 80;
    static constexpr int kRows = 24;
    // Puts a text on the clipboard as plain text; the system clipboard by default.
    using Clipboard = std::function<void(const QString &text)>;

    explicit TermLogic(Clipboard clipboard = {});
    ~TermLogic() override;

    void onInit();

    TermState state;

    // The session is in its pane, active and connecting at once; while the split pane is empty
    // the panel and menu settings are applied first. It opens with the stored host of that id,
    // stamped with the time; only a host that is gone opens from `host`.
    std::shared_ptr<TermModel> createTerm(std::shared_ptr<HostModel> host, int pane);
    void closeTerm(const QString &id);
    void closeOtherTerms(const QString &id);
    void splitTerm(const QString &id);
    void copyTerm(const QString &id);
    void copyIp(const QString &id);
    void switchToNextTerm();
    void switchToPreviousTerm();
    void openRight(PanelView view);
    void setFontSize(double size);
    // Also follows every change of the setting, as fontSize does.
    void loadFontFamilyTerm();

    void createShortcutsModel(ShortcutStore::Done done = {});
    void updateShortcutModel(qsizetype index, ShortcutModel binding, ShortcutStore::Done done = {});

    void add(const QStringList &event) override;

signals:
    void dataWritten(const QStringList &event);
    // A tool has typed into the pane's active session (a command sent from the panel): its terminal
    // takes the keys again, so the user goes on typing there.
    void keysWanted(int pane);

private:
    static QString newTermId(const HostModel &host);
    std::shared_ptr<TermModel> newTerm(std::shared_ptr<HostModel> host, const QString &id);
    // Stores the stored host with the new time and returns the host the session opens with.
    std::shared_ptr<HostModel> stampLastConnection(std::shared_ptr<HostModel> host);
    void applyPanelSettings();
    void followFontSettings();
    void closeSession(TermModel &model);
    void moveActiveAfterClose(const QString &id, int pane);
    void useFontFamily(const QString &family);
    void switchBy(int step, const QString &message);
    std::shared_ptr<TermModel> findMain(const QString &id);
    void countOpenTerms();

    HostServiceLogic &m_hostService;
    ConfigServiceLogic &m_configService;
    IndexState &m_indexState;
    OpenTermCount &m_openTermCount;
    ShortcutStore m_shortcuts;
    Clipboard m_clipboard;
};
