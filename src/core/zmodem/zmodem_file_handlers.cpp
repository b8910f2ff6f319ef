/*
 * Answers the offers and requests of a transfer with real files, asking the user through pickers
 * that reply by callback. An incoming offer leads to a folder, and the choice is kept in m_batch
 * so that one answer serves the whole batch. A request from the peer leads to one picked file,
 * described at once but opened only when the peer accepts it. With no picker, or no choice made,
 * the offer is skipped or the request answered with nothing.
 */
#include "zmodem_file_handlers.h"

#include "zmodem_file_name.h"
#include "zmodem_file_picker.h"
#include "zmodem_file_request.h"
#include "zmodem_folder_picker.h"
#include "zmodem_incoming_offer.h"
#include "zmodem_received_file.h"
#include "zmodem_sent_file.h"
#include "core/common/error_hook.h"

#include <QDebug>
#include <QFileInfo>

namespace {

using Print = ZmodemFileHandlers::Print;

// Missing numbers are logged as -1 and a missing mode as an empty string.
void printInfo(const ZmodemFileInfo &info)
{
    qInfo() << "ZMODEM offer:" << info.name << "size" << info.size.value_or(-1) << "mode" << info.mode.value_or(QString())
            << "files remaining" << info.filesRemaining.value_or(-1) << "bytes remaining"
            << info.bytesRemaining.value_or(-1);
}

// Skips just this offer when the file cannot be created; the chosen folder stays in force for the
// rest of the batch.
void receiveInto(const QString &folder, ZmodemIncomingOffer &offer, const Print &print)
{
    Result<std::unique_ptr<ZmodemReceivedFile>> file = ZmodemReceivedFile::create(folder, offer.info(), print);
    if (!file) {
        ErrorHook::report(file.error());
        return offer.skip();
    }
    offer.accept(0, std::move(file).value());
}

ZmodemOutgoingOffer offerFor(const QString &path, const Print &print)
{
    const QFileInfo file(path);
    // Read once and used for both the announcement and the later open, so the two work from the
    // same size even if the file changes in between.
    const qint64 size = file.size();
    ZmodemOutgoingOffer offer;
    offer.info.name = file.fileName();
    offer.info.size = size;
    // Equal to the file's size because the offer is for a single file.
    offer.info.bytesRemaining = size;
    offer.info.mode = ZmodemFileHandlers::kSentMode;
    offer.info.filesRemaining = 1;
    // Runs after this function has returned, so path, size and print are captured by value.
    offer.accept = [path, size, print](qint64 offset) -> Result<std::unique_ptr<ZmodemFileSource>> {
        Result<std::unique_ptr<ZmodemSentFile>> opened = ZmodemSentFile::open(path, offset, size, print);
        // The two Result types differ, so the error is wrapped again, and on success the file is
        // handed over as its base type.
        if (!opened)
            return Result<std::unique_ptr<ZmodemFileSource>>::failure(opened.error());
        return std::unique_ptr<ZmodemFileSource>(std::move(opened).value());
    };
    // Only the text for the terminal uses the printable form; the offer itself keeps the file's
    // real name.
    const QString shown = ZmodemFileName::printable(file.fileName());
    offer.reject = [shown, print] { print(ZmodemFileHandlers::kRejectedText.toString() + shown); };
    return offer;
}

} // namespace

ZmodemFileHandlers::ZmodemFileHandlers(Print print, std::shared_ptr<ZmodemFolderPicker> folders,
                                       std::shared_ptr<ZmodemFilePicker> files)
    : m_print(std::move(print)), m_folders(std::move(folders)), m_files(std::move(files))
{
}

void ZmodemFileHandlers::handleFileOffer(const std::shared_ptr<ZmodemIncomingOffer> &offer)
{
    printInfo(offer->info());
    if (!m_folders)
        return offer->skip();
    const std::optional<Batch> &known = *m_batch;
    // There are two levels of absence: no batch means nobody has been asked yet, while a batch
    // without a folder means the user declined. Of three files in a batch, the first opens the
    // picker and the other two follow its answer, including a refusal.
    if (known && offer->sameBatch(known->receiver)) {
        if (!known->folder)
            return offer->skip();
        return receiveInto(*known->folder, *offer, m_print);
    }
    // The answer may come after the session is gone; a closed offer means nobody waits for it.
    m_folders->pickFolder([offer, print = m_print, batch = m_batch](std::optional<QString> folder) {
        *batch = Batch{offer->batch(), folder};
        // The choice is stored before this check, so it holds for later offers of the batch even
        // if this one has closed.
        if (!offer->isOpen())
            return;
        if (!folder)
            return offer->skip();
        receiveInto(*folder, *offer, print);
    });
}

void ZmodemFileHandlers::handleFileRequest(const std::shared_ptr<ZmodemFileRequest> &request)
{
    if (!m_files)
        return request->answer({});
    m_files->pickFile([request, print = m_print](std::optional<QString> path) {
        // The request may have closed while the picker was open, and then no answer is due.
        if (!request->isOpen())
            return;
        if (!path)
            return request->answer({});
        request->answer({offerFor(*path, print)});
    });
}
