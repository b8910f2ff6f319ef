// The notes page over 10,000 stored notes: building it and one search keystroke; a rich-text
// note of about 1 MB of Delta opened in its editor and saved; the preview of a 120 KB Markdown
// note. Usage: notes_bench (works in a temporary folder).
#include "core/common/locator.h"
#include "core/logic/notes/notes_service_logic.h"
#include "core/model/record_adapters.h"
#include "core/storage/store_engine.h"
#include "core/storage/store_helper.h"
#include "platform/data_protection.h"
#include "view/desktop/notes/notes_logic.h"
#include "view/desktop/notes/notes_page.h"
#include "view/desktop/notes/widget/delta_converter.h"
#include "view/desktop/notes/widget/markdown_preview.h"
#include "view/desktop/notes/widget/note_editor_page.h"
#include "view/desktop/notes/widget/rich_text_edit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// Times the notes screens in one process, with the offscreen platform unless the environment names
// another. It fills a temporary store, waits until NotesLogic has loaded the notes, then measures
// the page, the search, the editor and the preview in turn. Store calls answer through callbacks,
// so the code spins the event loop until a flag or a count changes. Widgets are painted with
// repaint(), which draws before it returns, so a figure covers the drawing too. Sample data is
// made outside the timed stretches.
constexpr int kNotes = 10000;
constexpr qsizetype kDeltaBytes = 1 << 20;
constexpr qsizetype kMarkdownBytes = 120 * 1024;

int fail(const QString &message)
{
    std::fprintf(stderr, "notes_bench: %s\n", qPrintable(message));
    return 1;
}

// Handling an event may post further ones, so one pass is not enough; fifty turns let such chains
// run out before a timer starts.
void settle()
{
    for (int turn = 0; turn < 50; ++turn)
        QCoreApplication::processEvents();
}

double msSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

std::shared_ptr<NoteModel> sampleNote(int index)
{
    auto note = std::make_shared<NoteModel>();
    // Padded to five digits, as in note-00042, so the ids sort as text in the order of their
    // index.
    note->id = QStringLiteral("note-%1").arg(index, 5, 10, QLatin1Char('0'));
    note->title = QStringLiteral("巡检记录 %1").arg(index);
    // The remainder decides what the search finds: it is 42 for 42, 139, 236 and so on, so 103 of
    // the 10,000 notes contain "worker 42".
    note->plainText = QStringLiteral("Check disk %1, rotate the logs, restart worker %2.\n").arg(index).arg(index % 97);
    note->content = note->plainText;
    note->createdAt = QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addSecs(index * 60);
    note->updatedAt = note->createdAt;
    return note;
}

Status storeNotes(StoreHelper &helper)
{
    // Stays empty until the box fails to open or putAll reports. The callbacks write to this local
    // by reference, so the function must not return before one of them has set it.
    std::optional<Status> written;
    helper.openBox(QString::fromLatin1(NotesServiceLogic::collectionName), typeid(NoteModel),
                   [&written](Result<StoreBox *> box) {
                       if (!box)
                           return void(written = Status::failure(box.error()));
                       StoreEntries entries;
                       for (int i = 0; i < kNotes; ++i) {
                           auto note = sampleNote(i);
                           // Copied first, because the note pointer is empty once it has been
                           // moved into the record.
                           const QString key = note->id;
                           entries.emplace_back(key, RecordPtr(std::move(note)));
                       }
                       box.value()->putAll(std::move(entries), [&written](Status status) { written = status; });
                   });
    while (!written)
        QCoreApplication::processEvents();
    return *written;
}

// Paragraphs in every inline format, headers, lists and code blocks, to about `bytes` of JSON.
QJsonArray largeDelta(qsizetype bytes)
{
    // The empty first entry stands for plain text. Run j of paragraph i takes format (i + j) % 6,
    // so paragraph 3 uses entries 3, 4, 5 and 0. Neighbouring runs in a paragraph thus differ in
    // format and have no reason to be merged into one op.
    const QJsonObject inlineFormats[] = {{}, {{"bold", true}}, {{"italic", true}}, {{"color", "#e60000"}},
                                         {{"link", "https://example.com"}}, {{"code", true}}};
    const QJsonObject lineFormats[] = {{}, {{"header", 2}}, {{"list", "ordered"}}, {{"list", "bullet"}},
                                       {{"list", "unchecked"}}, {{"code-block", true}}};
    QJsonArray ops;
    qsizetype size = 0;
    for (int i = 0; size < bytes; ++i) {
        for (int j = 0; j < 4; ++j) {
            QJsonObject op{{"insert", QStringLiteral("段落 %1 word %2 ").arg(i).arg(j)}};
            // Plain runs get no attributes key at all: main compares the saved ops with these
            // exactly, and an empty object would count as a difference.
            if (!inlineFormats[(i + j) % 6].isEmpty())
                op.insert("attributes", inlineFormats[(i + j) % 6]);
            ops.append(op);
            // An estimate, which spares serializing the array on each turn. A paragraph counts 4 *
            // 60 + 50 = 290, so 1 MiB is reached after 3,616 paragraphs.
            size += 60;
        }
        // In a Delta the newline op carries the format of the line it ends, so headers, lists and
        // code blocks are set here and not on the text runs.
        QJsonObject line{{"insert", "\n"}};
        if (!lineFormats[i % 6].isEmpty())
            line.insert("attributes", lineFormats[i % 6]);
        ops.append(line);
        size += 50;
    }
    return ops;
}

// Sections of headings, emphasis, code, links, task lists and code blocks, with a table now and
// then: Qt's reader builds a table several times slower than the same text in paragraphs.
QString largeMarkdown(qsizetype bytes)
{
    QString text;
    // Measured in UTF-8 bytes, as the Chinese characters take three each. The last section is kept
    // whole, so the text may run a little past the limit.
    for (int i = 0; text.toUtf8().size() < bytes; ++i) {
        text += QStringLiteral("## 第 %1 节 :rocket:\n\nSome **bold** and `code :smile:` with a [link](https://example.com/%1), "
                               "then a sentence of plain words 中文段落。\n\n- [x] done %1\n- [ ] todo :+1:\n\n"
                               "```\nls -la %1\n```\n\n")
                    .arg(i);
        // Sections 0, 25, 50 and so on get a table.
        if (i % 25 == 0)
            text += QStringLiteral("| a | b |\n|---|---|\n| %1 | 中文 |\n\n").arg(i);
    }
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    StoreEngine engine;
    DataProtection protection(folder.filePath(QStringLiteral("keys")));
    if (Status registered = registerRecordAdapters(engine.registry(), protection); !registered)
        return fail(registered.error());
    // The record adapters must be registered before this helper opens the store, and the notes
    // written before NotesLogic is created below, as its state is expected to hold the full set.
    StoreHelper &helper = Locator::put<StoreHelper>(engine, folder.path(), folder.filePath(QStringLiteral("documents")));
    if (Status initialised = helper.initStore(); !initialised)
        return fail(initialised.error());
    if (Status stored = storeNotes(helper); !stored)
        return fail(stored.error());
    NotesLogic &logic = Locator::put<NotesLogic>();
    while (logic.notesService.state.notes.size() < kNotes)
        QCoreApplication::processEvents();

    // Each visit of the route builds the page anew; the first one also loads fonts and styles.
    QElapsedTimer timer;
    std::unique_ptr<NotesPage> page;
    QList<double> builds;
    for (int visit = 0; visit < 4; ++visit) {
        // The old page is destroyed and its leftover events handled before the timer restarts, so
        // a build is not charged for the previous one.
        page.reset();
        settle();
        timer.restart();
        page = std::make_unique<NotesPage>();
        page->resize(1280, 800);
        page->show();
        page->repaint();
        builds.append(msSince(timer));
    }
    // Taking the first visit out leaves three, and the figure printed after sorting is the middle
    // one.
    std::printf("notes_page_build_first: %.1f ms\n", builds.takeFirst());
    std::sort(builds.begin(), builds.end());
    std::printf("notes_page_build: %.1f ms\n", builds.at(builds.size() / 2));
    timer.restart();
    logic.searchNotes(QStringLiteral("worker 42"));
    page->repaint();
    std::printf("notes_filter: %.1f ms\n", msSince(timer));
    std::printf("notes_filter_matches: %lld notes\n", qint64(logic.notesService.state.notes.size()));
    page.reset();
    settle();

    // Stored indexes end at 9,999, so this note's id, note-10000, clashes with none of them.
    auto note = std::make_shared<NoteModel>(*sampleNote(kNotes));
    const QJsonArray delta = largeDelta(kDeltaBytes);
    note->content = DeltaConverter::toJson(delta);
    timer.restart();
    auto editor = std::make_unique<NoteEditorPage>(note);
    editor->resize(1280, 800);
    editor->show();
    editor->repaint();
    std::printf("delta_open: %.1f ms\n", msSince(timer));
    std::printf("delta_size: %.0f KB\n", note->content.toUtf8().size() / 1024.0);
    timer.restart();
    // The timed save is the read-back from the document, its JSON and its plain text; nothing is
    // written to the store.
    const QJsonArray saved = DeltaConverter::toDelta(*editor->edit()->document());
    const QString json = DeltaConverter::toJson(saved);
    const QString plain = DeltaConverter::plainText(saved);
    std::printf("delta_save: %.1f ms\n", msSince(timer));
    // A quick time counts only if the content came through the editor unchanged.
    if (saved != delta || plain.isEmpty())
        return fail(QStringLiteral("the saved Delta differs from the opened one"));
    editor.reset();

    MarkdownPreview preview;
    preview.resize(640, 800);
    preview.show();
    const QString markdown = largeMarkdown(kMarkdownBytes);
    timer.restart();
    preview.render(markdown);
    preview.repaint();
    std::printf("md_render: %.1f ms\n", msSince(timer));
    std::printf("md_size: %.0f KB\n", markdown.toUtf8().size() / 1024.0);

    // The helper and the logic were put in the locator and work on the engine, so they are let go
    // before it closes; neither reference may be used after this.
    Locator::reset();
    bool closed = false;
    engine.close([&closed] { closed = true; });
    while (!closed)
        QCoreApplication::processEvents();
    return 0;
}
