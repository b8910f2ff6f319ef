/*
 * Runs a terminal widget against a local test sshd and gives tests the means to type, drag, read
 * the screen and change settings. SetUp starts the server and stores its host before the terminal
 * logic is created. A test then calls openLive, or putIdle followed by showWidget; the helpers
 * that type, point or read the buffer need the widget to exist by then. Results that arrive
 * through the event loop are awaited by polling.
 */
#include "term_widget_fixture.h"

#include "core/logic/config/config_service_logic.h"
#include "core/logic/repository/repository_store.h"
#include "core/storage/store_helper.h"
#include "core/model/config_item.h"
#include "view/desktop/ai/ai_logic.h"
#include "view/terminal/terminal_view.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>

namespace {

// SetUp waits for exactly this many key bindings, so it must change along with the set that is
// loaded.
constexpr int kBindingCount = 11;

} // namespace

void TermWidgetFixture::SetUp()
{
    ASSERT_TRUE(sshd.start().ok());
    host = storeHost(sshd, QStringLiteral("w1"));
    // Questions asked from the terminal go nowhere outside this machine.
    Locator::put<AiLogic>(QUrl(QStringLiteral("http://127.0.0.1:9")));
    // The locator keeps the object; this pointer only borrows it.
    logic = &Locator::put<TermLogic>();
    // The bindings arrive after the logic is created, and a key pressed earlier would find none.
    ASSERT_TRUE(waitFor([&] { return state().keyBindings.size() == kBindingCount; }));
    setClipboard(QString());
    // The what's-new dialog was dismissed for good, so it takes the keyboard from no view.
    ASSERT_TRUE(wait([](auto done) { RepositoryStore::helper().put(done); }).ok());
}

// Views go first, then sessions, and both before the server does.
void TermWidgetFixture::TearDown()
{
    widget.reset();
    for (TermMap *pane : {&state().mainTerms, &state().splitTerms})
        for (const QString &id : pane->ids())
            logic->closeTerm(id);
    // Lets work queued by the closing run before the fixture's members, the sshd among them, are
    // destroyed.
    settle();
}

std::shared_ptr<TermModel> TermWidgetFixture::openLive()
{
    std::shared_ptr<TermModel> model = logic->createTerm(host, TermState::kMainPane);
    // A second call adds a session to the pane and keeps the widget already shown.
    if (!widget)
        showWidget();
    const bool ready = waitFor([&] {
        return model->hasShell && model->status.value() == TermStatus::Connected &&
               model->currentDirectory.value() != QStringLiteral("/");
    });
    EXPECT_TRUE(ready) << "no shell";
    return model;
}

std::shared_ptr<TermModel> TermWidgetFixture::putIdle(std::shared_ptr<HostModel> sessionHost)
{
    const QString id = QStringLiteral("idle-%1").arg(++m_idleSessions);
    auto model = std::make_shared<TermModel>(
        std::make_unique<TerminalEmulator>(TermLogic::kColumns, TermLogic::kRows, TermLogic::kScrollback),
        std::move(sessionHost), id, nullptr);
    // The model goes in before its id becomes the active key, so whatever follows that key can
    // find it.
    state().mainTerms.put(id, model);
    state().activeMainKey.set(id);
    return model;
}

void TermWidgetFixture::showWidget()
{
    widget = std::make_unique<TermWidget>(TermState::kMainPane);
    widget->resize(kWidth, kHeight);
    widget->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
    settle();
}

// The awaited text must not occur in the command, or its echo would satisfy the wait. Tests use
// sums, as in typed$((6*7)) for typed42, or a leading newline.
bool TermWidgetFixture::runs(const QString &command, const QString &shown)
{
    QTest::keyClicks(&view(), command);
    QTest::keyClick(&view(), Qt::Key_Return);
    return shows(shown);
}

bool TermWidgetFixture::shows(const QString &text) const
{
    return waitFor([&] { return view().terminal().bufferText().contains(text); }, 15000);
}

// Searches from the bottom and compares the whole trimmed row, so a command row with its prompt
// does not match.
std::optional<int> TermWidgetFixture::rowOf(const QString &text) const
{
    const TerminalEmulator &term = view().terminal();
    for (int row = term.totalRows() - 1; row >= 0; --row) {
        if (term.rowText(row).trimmed() == text)
            return row;
    }
    return std::nullopt;
}

// Gives the centre of a cell. With cells 10 by 20 and row 50 at the top of the view, row 52,
// column 3 lies 35 across and 50 down from the padding.
QPoint TermWidgetFixture::pointOf(TermCellPos cell) const
{
    const CellMetrics &metrics = view().cellMetrics();
    return {TerminalView::kDefaultPadding.left() + cell.col * metrics.width() + metrics.width() / 2,
            TerminalView::kDefaultPadding.top() + (cell.row - view().topRow()) * metrics.height() + metrics.height() / 2};
}

void TermWidgetFixture::drag(TermCellPos from, TermCellPos to) const
{
    QTest::mousePress(&view(), Qt::LeftButton, {}, pointOf(from));
    QTest::mouseMove(&view(), pointOf(to));
    QTest::mouseRelease(&view(), Qt::LeftButton, {}, pointOf(to));
}

void TermWidgetFixture::storeSetting(const QString &name, const QString &type, StoreValue value)
{
    auto item = std::make_shared<ConfigItem>();
    item->name = name;
    item->type = type;
    item->value = std::move(value);
    EXPECT_TRUE(wait([&](auto done) { Locator::get<ConfigServiceLogic>().saveConfig(item, done); }).ok());
}

std::optional<StoreValue> TermWidgetFixture::storedSetting(const QString &name)
{
    // Stays empty when the setting is missing or the load fails; the separate flag tells that from
    // an answer still to come.
    std::optional<StoreValue> found;
    bool read = false;
    Locator::get<ConfigServiceLogic>().loadConfig(name, [&](Result<ConfigServiceLogic::Ptr> item) {
        read = true;
        if (item && item.value())
            found = item.value()->value;
    });
    EXPECT_TRUE(waitFor([&] { return read; }));
    return found;
}

QString TermWidgetFixture::clipboard()
{
    return QApplication::clipboard()->text();
}

void TermWidgetFixture::setClipboard(const QString &text)
{
    QApplication::clipboard()->setText(text);
}

// Returns null when no menu pops up within five seconds, so callers check it before use.
QMenu *TermWidgetFixture::openMenu()
{
    QMenu *menu = nullptr;
    waitFor([&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) != nullptr; }, 5000);
    return menu;
}
