#pragma once

#include <QString>
#include <QStringView>

#include <functional>
#include <memory>

class ZmodemFilePicker;
class ZmodemFileRequest;
class ZmodemFolderPicker;
class ZmodemIncomingOffer;

// The session's two decisions in a transfer: where an offered file goes (the folder picker) and which file
// a waiting receiver gets (the file picker). They keep no state between transfers. Without a picker an offer
// is skipped and a request gets no file.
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
    Print m_print;
    std::shared_ptr<ZmodemFolderPicker> m_folders;
    std::shared_ptr<ZmodemFilePicker> m_files;
};
