/*
 * Covers the ways text gets into the terminal view: key events, typed characters with their caret
 * position, input method composition, and the read-only variant that refuses them all. Key events
 * pass the key callback first; what it does not consume is encoded by the terminal and lands in
 * the fixture's byte array. Printable text and committed input method text are also reported
 * through the insert callback.
 */
#include "view/terminal/terminal_view_fixture.h"
#include "support/term_feed.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {

using TerminalViewInput = TerminalViewFixture;

TEST_F(TerminalViewInput, KeysReachTheCallbackFirstAndTheShellWhenPassedOn)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *neighbour = new QLineEdit(&window);
    layout->addWidget(neighbour);
    auto *shown = new TerminalView(term, &window);
    layout->addWidget(shown);
    // A window shortcut on the same keys as one of the cases: Qt would activate it instead of
    // delivering Ctrl+V unless the view claims the key first.
    QShortcut paste(QKeySequence(Qt::CTRL | Qt::Key_V), &window);
    QSignalSpy pasted(&paste, &QShortcut::activated);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    shown->setFocus();

    QList<QKeyCombination> seen;
    shown->setKeyCallback([&](QKeyEvent *event) {
        // QTest::keyClick() with a modifier also presses the modifier key itself, which would add
        // a second entry for each such case.
        const bool modifierAlone = event->key() == Qt::Key_Control || event->key() == Qt::Key_Alt;
        if (event->type() == QEvent::KeyPress && !modifierAlone)
            seen << event->keyCombination();
        // Returning true consumes the key, which is why the F2 case expects no bytes although the
        // callback saw it.
        return event->key() == Qt::Key_F2;
    });
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QByteArray bytes;
    };
    // Ctrl with a letter sends the letter's low five bits: C is 0x43 and gives 0x03, V is 0x56 and
    // gives 0x16. Alt puts an escape byte in front of the character.
    const Case cases[] = {
        {Qt::Key_C, Qt::ControlModifier, "\x03"},
        {Qt::Key_V, Qt::ControlModifier, "\x16"},
        {Qt::Key_A, Qt::ControlModifier, "\x01"},
        {Qt::Key_Tab, Qt::NoModifier, "\t"},
        {Qt::Key_Up, Qt::NoModifier, "\033[A"},
        {Qt::Key_X, Qt::AltModifier, "\033x"},
        {Qt::Key_F2, Qt::NoModifier, ""},
    };
    for (const Case &c : cases) {
        sent.clear();
        seen.clear();
        QTest::keyClick(shown, c.key, c.modifiers);
        EXPECT_EQ(sent, c.bytes) << QKeySequence(c.key | c.modifiers).toString().toStdString();
        EXPECT_EQ(seen, QList<QKeyCombination>{QKeyCombination(c.modifiers, c.key)});
    }
    EXPECT_EQ(pasted.count(), 0) << "the window's shortcut never saw Ctrl+V";
    EXPECT_TRUE(shown->hasFocus()) << "Tab did not move the focus";
}

TEST_F(TerminalViewInput, TypedTextReportsTheCaretOfEachCharacterBeforeItGoesIn)
{
    struct Insert
    {
        QString text;
        QRect inView;
        QRect inWindow;
    };
    QList<Insert> inserts;
    view->setInsertCallback([&](const QString &text, const QRect &inView, const QRect &inWindow) {
        inserts << Insert{text, inView, inWindow};
        // The echo moves the cursor from inside the callback. "$ " fills columns 0 and 1, so "a"
        // is reported at column 2 and, after its echo, "b" at column 3.
        feedBytes(term, text.toUtf8()); // the shell's echo
    });
    feedBytes(term, "$ ");
    QTest::keyClicks(view.get(), "ab");
    ASSERT_EQ(inserts.size(), 2);
    EXPECT_EQ(sent, "ab");
    EXPECT_EQ(inserts[0].text, "a");
    EXPECT_EQ(inserts[0].inView, cellRect(0, 2));
    EXPECT_EQ(inserts[1].inView, cellRect(0, 3));
    EXPECT_EQ(inserts[1].inWindow, inserts[1].inView) << "the view is its own window here";
}

TEST_F(TerminalViewInput, KeypadDigitsAreTypedTextButKeysWithoutTextAreNot)
{
    QStringList inserted;
    view->setInsertCallback([&](const QString &text, const QRect &, const QRect &) { inserted << text; });
    // All three keys send bytes, but the insert callback hears of the digit alone: a cursor
    // sequence or a control byte is not text that appears at the caret.
    QTest::keyClick(view.get(), Qt::Key_5, Qt::KeypadModifier);
    QTest::keyClick(view.get(), Qt::Key_Up);
    QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(sent, "5\033[A\x03");
    EXPECT_EQ(inserted, QStringList{"5"});
}

TEST_F(TerminalViewInput, InputMethodComposesAtTheCursorAndCommitsAsTypedText)
{
    feedBytes(term, "$ ");
    QStringList inserted;
    view->setInsertCallback([&](const QString &text, const QRect &, const QRect &) { inserted << text; });
    const QRect caret = cellRect(0, 2);
    EXPECT_EQ(view->inputMethodQuery(Qt::ImCursorRectangle).toRect(), caret);
    EXPECT_TRUE(view->inputMethodQuery(Qt::ImEnabled).toBool());

    // Preedit text without a commit string: it is shown at the cursor but must not reach the
    // shell.
    QInputMethodEvent compose(QStringLiteral("ni"), {});
    QApplication::sendEvent(view.get(), &compose);
    const QImage composing = picture();
    EXPECT_NE(composing.pixel(caret.center()), theme().cursor()) << "the preedit text replaces the block";
    // "ni" takes two cells from the caret on.
    EXPECT_GT(inkIn(composing, cellRect(0, 2, 2)), 0);
    EXPECT_TRUE(sent.isEmpty());
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_TRUE(sent.isEmpty()) << "keys belong to the input method while it composes";

    // This event has an empty preedit text, so it ends the composition as well as committing; that
    // is what lets the cursor block return.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("你"));
    QApplication::sendEvent(view.get(), &commit);
    EXPECT_EQ(sent, "你");
    EXPECT_EQ(inserted, QStringList{"你"});
    EXPECT_EQ(picture().pixel(caret.center()), theme().cursor()) << "the block is back";
}

TEST_F(TerminalViewInput, ReadOnlyVariantTakesNoInput)
{
    // createReadOnly() returns a raw pointer, which the unique_ptr takes over. The new view shows
    // a terminal other than the fixture's, so the test below feeds and watches that one.
    show(std::unique_ptr<TerminalView>(TerminalView::createReadOnly()));
    TerminalEmulator &replay = view->terminal();
    EXPECT_EQ(replay.scrollbackLimit(), TerminalView::kReadOnlyScrollback);
    QByteArray replies;
    replay.setOutputCallback([&](QByteArrayView bytes) { replies += bytes.toByteArray(); });
    bool asked = false;
    // Assigns and returns true; the callback being reached at all is the failure looked for here.
    view->setKeyCallback([&](QKeyEvent *) { return asked = true; });
    QTest::keyClicks(view.get(), "ls");
    QTest::keyClick(view.get(), Qt::Key_Return);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("你"));
    QApplication::sendEvent(view.get(), &commit);
    EXPECT_TRUE(replies.isEmpty());
    EXPECT_FALSE(asked);
    EXPECT_FALSE(view->inputMethodQuery(Qt::ImEnabled).toBool());
    // The red space leaves the cursor in column 1, so no cursor block can cover the pixel sampled
    // in column 0.
    feedBytes(replay, "\033[41m \033[0m");
    EXPECT_EQ(picture().pixel(cellRect(0, 0).topLeft() + QPoint(1, 1)), theme().palette(1)) << "it still paints";
}

} // namespace
