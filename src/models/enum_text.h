#pragma once

#include "models/json_support.h"
#include "models/record_json.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>
#include <type_traits>

// One value of an enumeration with the name it is stored under and the label pages show. Tables
// of these are listed in value order, so a value's index is its place in the table.
template <class E> struct EnumText {
    E value;
    QStringView name;
    QStringView label;
};

// The first value whose stored name equals the text exactly (case counts); none otherwise.
template <class E, std::size_t N>
std::optional<E> enumFromName(const std::array<EnumText<E>, N> &table, const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    for (const auto &entry : table)
        if (entry.name == *text)
            return entry.value;
    return std::nullopt;
}

// The names, labels and values of an enumeration given by its table; each enumeration's `...Info`
// derives from this and adds its JSON reader where it has one.
template <const auto &Table> struct EnumInfo {
    using Enum = decltype(Table[0].value);

    static QString name(Enum value) { return Table[static_cast<std::size_t>(value)].name.toString(); }
    static QString label(Enum value) { return Table[static_cast<std::size_t>(value)].label.toString(); }
    static QList<Enum> values()
    {
        QList<Enum> out;
        for (const auto &entry : Table)
            out.append(entry.value);
        return out;
    }
    static std::optional<Enum> fromName(const QString &text) { return enumFromName(Table, text); }
    // The value named exactly by a JSON value's text form, or the fallback.
    static Enum fromJson(const Json *value, Enum fallback)
    {
        return enumFromName(Table, jsonio::textForm(value)).value_or(fallback);
    }
};

namespace jsonio {

inline int int32(const Json *value, int fallback = 0) { return nullableInt32(value).value_or(fallback); }
inline Json integer(const std::optional<int> &number) { return number ? Json(*number) : Json(nullptr); }

} // namespace jsonio
