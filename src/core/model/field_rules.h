#pragma once

#include <optional>

// What a reader does when a field is absent (a stored null counts as absent).
enum class Missing {
    Fail,    // the record cannot be read
    Null,    // the field becomes null, whatever the constructor default
    Default, // the field keeps its constructor default
};

// The field index of a member that only the JSON form carries.
constexpr int kNotStored = -1;

// Rules of one field that differ from the usual ones: a nullable field becomes null when
// absent, any other field is required, and no field is secret.
template <typename T>
struct FieldRules
{
    std::optional<Missing> onRead = std::nullopt; // reading a stored body
    std::optional<Missing> inJson = std::nullopt; // fromJson
    bool (*secret)(const T &) = nullptr;
};

// For FieldRules::secret: a field that always holds a secret.
template <typename T>
bool alwaysSecret(const T &)
{
    return true;
}
