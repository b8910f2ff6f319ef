/*
 * Writes a JSON tree as compact text by walking it recursively. Objects and arrays add their own
 * punctuation and hand each child the same buffer, while keys and scalars go through Qt, which
 * does the quoting and escaping. Duplicate keys are written as given.
 */
#include "core/model/ordered_json.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Qt encodes only whole documents, so a scalar goes into a one-element array whose
// brackets are then cut off.
QByteArray encodeScalar(const QJsonValue &value)
{
    // For the text a this yields ["a"], and dropping the first and last byte leaves "a" with its
    // quotes.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

}

OrderedJson::OrderedJson(QJsonValue scalar) : m_value(std::move(scalar)) {}

OrderedJson::OrderedJson(JsonMembers members) : m_value(std::move(members)) {}

OrderedJson::OrderedJson(JsonElements elements) : m_value(std::move(elements)) {}

QByteArray OrderedJson::toText() const
{
    QByteArray text;
    appendTo(text);
    return text;
}

void OrderedJson::appendTo(QByteArray &text) const
{
    if (const auto *scalar = std::get_if<QJsonValue>(&m_value)) {
        text += encodeScalar(*scalar);
        return;
    }
    if (const auto *members = std::get_if<JsonMembers>(&m_value)) {
        text += '{';
        for (const auto &[key, value] : *members) {
            // Comparing addresses finds the first member, so the loop must bind by reference; a
            // copy would put a comma before it too. An empty list never reaches front().
            if (&key != &members->front().first)
                text += ',';
            text += encodeScalar(key);
            text += ':';
            value.appendTo(text);
        }
        text += '}';
        return;
    }
    // The only alternative left after the two checks above, so get cannot throw for a wrong type
    // here.
    const auto &elements = std::get<JsonElements>(m_value);
    text += '[';
    for (const OrderedJson &element : elements) {
        if (&element != &elements.front())
            text += ',';
        element.appendTo(text);
    }
    text += ']';
}
