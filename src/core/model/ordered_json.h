#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <utility>
#include <variant>
#include <vector>

class OrderedJson;
using JsonMembers = std::vector<std::pair<QString, OrderedJson>>;
using JsonElements = std::vector<OrderedJson>;

// A JSON value whose objects keep their members in the order given. QJsonObject sorts its keys,
// and the backup bundle and the stored key bindings depend on the order.
class OrderedJson
{
public:
    OrderedJson(QJsonValue scalar = QJsonValue::Null);
    OrderedJson(JsonMembers members);
    OrderedJson(JsonElements elements);

    // Compact UTF-8 text. Keys and scalars are encoded by Qt's JSON writer; only the brackets,
    // braces, colons and commas are ours.
    QByteArray toText() const;

private:
    void appendTo(QByteArray &text) const;

    std::variant<QJsonValue, JsonMembers, JsonElements> m_value;
};
