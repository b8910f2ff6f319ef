#pragma once

#include <QString>

#include <variant>

// A key of a collection: an unsigned 32-bit integer or a text.
class StoreKey
{
public:
    StoreKey(quint32 number) : m_key(number) {}
    StoreKey(QString text) : m_key(std::move(text)) {}
    StoreKey(const char *text) : m_key(QString::fromUtf8(text)) {}

    bool isInt() const { return std::holds_alternative<quint32>(m_key); }
    quint32 toInt() const { return std::get<quint32>(m_key); }
    const QString &text() const { return std::get<QString>(m_key); }

    // Integer keys first, ascending; then texts by UTF-16 code units, a proper prefix first.
    friend bool operator<(const StoreKey &a, const StoreKey &b)
    {
        if (a.isInt() != b.isInt())
            return a.isInt();
        if (a.isInt())
            return a.toInt() < b.toInt();
        const QString &x = a.text();
        const QString &y = b.text();
        return std::u16string_view(reinterpret_cast<const char16_t *>(x.utf16()), x.size())
            < std::u16string_view(reinterpret_cast<const char16_t *>(y.utf16()), y.size());
    }
    friend bool operator==(const StoreKey &a, const StoreKey &b) { return a.m_key == b.m_key; }

private:
    std::variant<quint32, QString> m_key;
};
