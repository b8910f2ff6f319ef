/*
 * Creates one schema adapter per record type and registers them in a fixed order, all sharing a
 * single secret codec.
 */
#include "core/model/record_adapters.h"

#include "core/storage/type_registry.h"
#include "platform/data_protection.h"

namespace {

template <typename... Records>
Status registerInOrder(TypeRegistry &registry, const std::shared_ptr<const SecretCodec> &secrets)
{
    // The fold runs left to right and stops at the first failure, whose status is returned;
    // registrations made before it are not undone here.
    Status status;
    ((status = registry.registerAdapter(Records::typeId, std::make_unique<SchemaAdapter<Records>>(secrets)))
     && ...);
    return status;
}

}

Status registerRecordAdapters(TypeRegistry &registry, const DataProtection &protection)
{
    const auto secrets = std::make_shared<const SecretCodec>(protection);
    return registerInOrder<HostModel, GroupModel, CertificateModel, UserModel, CommandModel,
                           ConfigItem, ConfigOption, CommandGroupModel, ActiveStatusModel,
                           HighlightModel, NoteGroupModel, NoteModel, ForwardModel,
                           ActiveIdModel>(registry, secrets);
}
