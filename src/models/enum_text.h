#pragma once

#include "models/enum_support.h"
#include "models/json_support.h"
#include "models/record_json.h"

#include <QList>
#include <QString>

#include <optional>

// The names, labels and values of an enumeration that specialises EnumInfo, under the `...Info`
// name its pages use (CoachResourceUnitInfo::label). An enumeration with a JSON reader of its own
// adds it with its fallback.
template <class E> struct NamedEnumInfo {
    static QString name(E value) { return valueName(value); }
    static QString label(E value) { return ::label(value); }
    static QList<E> values()
    {
        QList<E> out;
        for (const auto &entry : EnumInfo<E>::entries)
            out.append(entry.value);
        return out;
    }
    // The value whose stored name equals the text exactly (case counts), or none.
    static std::optional<E> fromName(const QString &text)
    {
        const std::string name = toStd(text);
        for (const auto &entry : EnumInfo<E>::entries)
            if (entry.name == name)
                return entry.value;
        return std::nullopt;
    }
};

namespace jsonio {

inline int int32(const Json *value, int fallback = 0) { return nullableInt32(value).value_or(fallback); }
inline Json integer(const std::optional<int> &number) { return number ? Json(*number) : Json(nullptr); }

} // namespace jsonio
