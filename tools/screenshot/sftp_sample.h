#pragma once

#include "base/result.h"

#include <QTemporaryDir>

// Transfers shown in the SFTP panel of the open session: one upload under way, one paused and one done,
// into a folder of the tool's own that goes when the tool ends.
class SftpSample
{
public:
    // The size of the upload under way in MiB; the file is sparse, so it costs no disk.
    Status start(int megabytes);
    // A small script in the folder, opened in the internal editor.
    Status edit();

private:
    Status showFolder();

    QTemporaryDir m_local;
    QTemporaryDir m_remote;
};
