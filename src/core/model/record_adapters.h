#pragma once

#include "base/result.h"
#include "core/model/active_id_model.h"
#include "core/model/active_status_model.h"
#include "core/model/certificate_model.h"
#include "core/model/command_group_model.h"
#include "core/model/command_model.h"
#include "core/model/config_item.h"
#include "core/model/config_option.h"
#include "core/model/forward_model.h"
#include "core/model/group_model.h"
#include "core/model/highlight_model.h"
#include "core/model/host_model.h"
#include "core/model/note_group_model.h"
#include "core/model/note_model.h"
#include "core/model/schema_adapter.h"
#include "core/model/user_model.h"

class DataProtection;
class TypeRegistry;

// The serializers of the record types; each one's type id is its record's typeId.
using HostModelAdapter = SchemaAdapter<HostModel>;
using GroupModelAdapter = SchemaAdapter<GroupModel>;
using CertificateModelAdapter = SchemaAdapter<CertificateModel>;
using UserModelAdapter = SchemaAdapter<UserModel>;
using CommandModelAdapter = SchemaAdapter<CommandModel>;
using ConfigItemAdapter = SchemaAdapter<ConfigItem>;
using ConfigOptionAdapter = SchemaAdapter<ConfigOption>;
using CommandGroupModelAdapter = SchemaAdapter<CommandGroupModel>;
using ActiveStatusModelAdapter = SchemaAdapter<ActiveStatusModel>;
using HighlightModelAdapter = SchemaAdapter<HighlightModel>;
using NoteModelAdapter = SchemaAdapter<NoteModel>;
using NoteGroupModelAdapter = SchemaAdapter<NoteGroupModel>;
using ForwardModelAdapter = SchemaAdapter<ForwardModel>;
using ActiveIdModelAdapter = SchemaAdapter<ActiveIdModel>;

// Registers all fourteen serializers, in the order older installations registered them; their
// secret fields are protected with protection. Fails at the first id already taken.
Status registerRecordAdapters(TypeRegistry &registry, const DataProtection &protection);
