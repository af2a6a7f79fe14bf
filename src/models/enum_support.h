#pragma once

#include "models/json_support.h"

#include <QString>

#include <array>
#include <cstddef>
#include <string_view>

// Enumerations of the records are stored by value name and shown by a Turkish label. Each one
// specialises EnumInfo with its type name and, in value order, its values, names and labels.
template <class E> struct EnumInfo;

template <class E> struct EnumEntry {
    E value;
    std::string_view name;
    const char16_t *label;
};

// The stored name of a value ("meeting").
template <class E> QString valueName(E value)
{
    for (const auto &entry : EnumInfo<E>::entries)
        if (entry.value == value)
            return QString::fromUtf8(entry.name.data(), qsizetype(entry.name.size()));
    return QString();
}

// The label pages show ("Görüşme").
template <class E> QString label(E value)
{
    for (const auto &entry : EnumInfo<E>::entries)
        if (entry.value == value)
            return QString::fromUtf16(entry.label);
    return QString();
}

// The text form for diagnostics and page keys: type name, "." and value name.
template <class E> QString enumText(E value)
{
    return QString::fromUtf8(EnumInfo<E>::typeName) + u'.' + valueName(value);
}

// The value whose stored name equals the value's text form exactly (case matters), else the fallback.
template <class E> E enumByName(const Json *value, E fallback)
{
    const auto text = jsonio::textForm(value);
    if (!text)
        return fallback;
    const std::string name = toStd(*text);
    for (const auto &entry : EnumInfo<E>::entries)
        if (entry.name == name)
            return entry.value;
    return fallback;
}

// Every value in value order.
template <class E> auto enumValues()
{
    std::array<E, EnumInfo<E>::entries.size()> out{};
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = EnumInfo<E>::entries[i].value;
    return out;
}

template <class E> Json enumJson(E value) { return jsonio::value(valueName(value)); }
