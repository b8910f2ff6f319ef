#pragma once

#include "host_key_asker.h"
#include "keyboard_interactive_prompter.h"
#include "core/zmodem/zmodem_file_picker.h"
#include "core/zmodem/zmodem_folder_picker.h"

#include <QString>

#include <memory>

// What every session of the application shares for its connections: where accepted host keys are kept and
// the dialogs that ask the user. Registered once in the locator; the UI sets the dialogs. Without a
// host-key dialog a new server is refused; without a prompt dialog every prompt counts as cancelled;
// without the ZMODEM pickers an offered file is skipped and a waiting receiver gets no file.
class SessionServices
{
public:
    explicit SessionServices(QString knownHostsPath);

    const QString &knownHostsPath() const { return m_knownHostsPath; }

    std::shared_ptr<HostKeyAsker> hostKeyAsker;
    std::shared_ptr<KeyboardInteractivePrompter> keyboardInteractivePrompter;
    std::shared_ptr<ZmodemFolderPicker> zmodemFolderPicker;
    std::shared_ptr<ZmodemFilePicker> zmodemFilePicker;

private:
    QString m_knownHostsPath;
};
