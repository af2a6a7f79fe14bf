#pragma once

#include "base/json_support.h"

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

// A value outside the table (an integer cast to the enumeration) reads as the first entry instead
// of reading past the table's end.
template <class E, std::size_t N>
const EnumText<E> &enumEntry(const std::array<EnumText<E>, N> &table, E value)
{
    const auto index = static_cast<std::size_t>(value);
    return index < N ? table[index] : table[0];
}

template <class E, std::size_t N> QList<E> enumValues(const std::array<EnumText<E>, N> &table)
{
    QList<E> out;
    for (const auto &entry : table)
        out.append(entry.value);
    return out;
}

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

// The stored name of a JSON value's text form, or the fallback when it names no value.
template <class E, std::size_t N>
E enumFromJson(const std::array<EnumText<E>, N> &table, const Json *value, E fallback)
{
    return enumFromName(table, jsonio::textForm(value)).value_or(fallback);
}

// The names, labels and values of an enumeration whose table is declared in its header, under the
// `...Info` name its pages use: `struct CoachResourceUnitInfo : EnumTableInfo<kCoachResourceUnitTexts> {};`
template <const auto &Table> struct EnumTableInfo {
    using Enum = std::remove_cvref_t<decltype(Table[0].value)>;

    static constexpr const auto &table() { return Table; }
    static QString name(Enum value) { return enumEntry(Table, value).name.toString(); }
    static QString label(Enum value) { return enumEntry(Table, value).label.toString(); }
    static QList<Enum> values() { return enumValues(Table); }
    static std::optional<Enum> fromName(const QString &text) { return enumFromName(Table, text); }
    // The value named exactly by a JSON value's text form, or the fallback.
    static Enum fromJson(const Json *value, Enum fallback) { return enumFromJson(Table, value, fallback); }
};

namespace jsonio {

// A whole number that fits an int: a number's integer part, otherwise the text form parsed as a
// whole number; none when missing, unreadable or out of range.
std::optional<int> nullableInt32(const Json *value);
inline int int32(const Json *value, int fallback = 0)
{
    return nullableInt32(value).value_or(fallback);
}
inline Json integer(const std::optional<int> &number)
{
    return number ? Json(*number) : Json(nullptr);
}

} // namespace jsonio
