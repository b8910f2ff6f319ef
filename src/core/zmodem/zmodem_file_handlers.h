#pragma once

#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>

class ZmodemFilePicker;
class ZmodemFileRequest;
class ZmodemFolderPicker;
class ZmodemIncomingOffer;
class ZmodemReceiver;

// The session's two decisions in a transfer: where an offered file goes (the folder picker, asked once per
// batch: the later files of a batch follow the first, or are skipped with it) and which file a waiting
// receiver gets (the file picker). Without a picker an offer is skipped and a request gets no file.
class ZmodemFileHandlers
{
public:
    using Print = std::function<void(const QString &text)>;

    static constexpr QStringView kRejectedText{u"\r\nRejected "};
    static constexpr QLatin1StringView kSentMode{"100644"};

    ZmodemFileHandlers(Print print, std::shared_ptr<ZmodemFolderPicker> folders,
                       std::shared_ptr<ZmodemFilePicker> files);

    void handleFileOffer(const std::shared_ptr<ZmodemIncomingOffer> &offer);
    void handleFileRequest(const std::shared_ptr<ZmodemFileRequest> &request);

private:
    struct Batch
    {
        std::weak_ptr<ZmodemReceiver> receiver;
        // Empty when the user chose none: the batch's files are skipped.
        std::optional<QString> folder;
    };

    Print m_print;
    // The batch whose folder is known; shared with the picker's answer, which may outlive these handlers.
    std::shared_ptr<std::optional<Batch>> m_batch = std::make_shared<std::optional<Batch>>();
    std::shared_ptr<ZmodemFolderPicker> m_folders;
    std::shared_ptr<ZmodemFilePicker> m_files;
};
