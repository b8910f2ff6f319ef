#pragma once

#include "core/common/observable.h"
#include "core/common/observable_list.h"
#include "core/model/file_item.h"

#include <QString>

// The SFTP panel's state of one session: the listing and the path field.
struct TermSftp
{
    ObservableList<FileItem> sftpFiles;
    Observable<QString> sftpPathController{QStringLiteral("/")};
};
