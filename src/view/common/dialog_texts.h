#pragma once

// The two answers every question dialog offers, as the translation table knows them.
namespace DialogTexts {

constexpr char kCancel[] = "取消";
constexpr char kConfirm[] = "确定";

} // namespace DialogTexts
