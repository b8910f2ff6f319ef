#pragma once

// The answers the question and form dialogs offer, as the translation table knows them.
namespace DialogTexts {

constexpr char kCancel[] = "取消";
constexpr char kConfirm[] = "确定";
constexpr char kSave[] = "保存";

} // namespace DialogTexts
