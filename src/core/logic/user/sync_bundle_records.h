#pragma once

#include "base/result.h"
#include "core/model/certificate_model.h"
#include "core/model/command_group_model.h"
#include "core/model/command_model.h"
#include "core/model/forward_model.h"
#include "core/model/group_model.h"
#include "core/model/host_model.h"
#include "core/model/note_group_model.h"
#include "core/model/note_model.h"

#include <QByteArray>
#include <QList>

#include <memory>
#include <optional>

// A decrypted backup read back into records. Reading is all or nothing: a text that is not an
// object, a missing or non-array collection (tunnels may be absent), or one element that is
// not a valid record refuses the whole bundle, so a merge never starts on half of it.
// Plain data: it may be read on any thread.
class SyncBundleRecords
{
public:
    static Result<SyncBundleRecords> parse(const QByteArray &text);

    qsizetype recordCount() const;

    QList<std::shared_ptr<HostModel>> hosts;
    QList<std::shared_ptr<CommandModel>> commands;
    QList<std::shared_ptr<CertificateModel>> certificates;
    QList<std::shared_ptr<GroupModel>> groups;
    QList<std::shared_ptr<CommandGroupModel>> commandGroups;
    QList<std::shared_ptr<NoteModel>> notes;
    QList<std::shared_ptr<NoteGroupModel>> noteGroups;
    // Absent in a bundle without the key: the tunnels are then left alone.
    std::optional<QList<std::shared_ptr<ForwardModel>>> forwards;
};
