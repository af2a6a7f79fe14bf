#pragma once

#include "base/enum_text.h" // nullableInt32
#include "base/json_support.h"

#include <QList>

#include <initializer_list>
#include <optional>
#include <string_view>

// Readers and writers shared by the records of the coaching file, on top of the value layer.
namespace jsonio {

// The value of the first key whose value is present and not null, or nullptr. Older stored forms
// used other key names; the first key is the current one.
const Json *firstPresent(const Json &object, std::initializer_list<std::string_view> keys);

// The positive-integer rule: a number cut toward zero, else the text form as a whole number; only
// a result above zero counts.
std::optional<int> positiveInt(const Json *value);

// Strict int: none when missing or null, DataFormatError for any other type than a JSON integer or
// for an integer beyond the int range.
std::optional<int> strictInt32(const Json &object, std::string_view key);

// A strict list of objects: none when missing or null; DataFormatError when the value is no list or
// one of its items is no object; otherwise every item read by the reader, in order.
template <class T, class Reader>
QList<T> strictObjectList(const Json &object, std::string_view key, Reader reader)
{
    QList<T> out;
    const Json *items = strictList(object, key);
    if (items == nullptr)
        return out;
    for (const Json &item : *items) {
        if (!item.is_object())
            failType(key, u"nesne listesi");
        out.append(reader(item));
    }
    return out;
}

// Reals as the records write them: always a JSON real, and a value that is not finite (which JSON
// cannot hold) written as 0.0, so a record always encodes to text that reads back.
Json finiteReal(double number);
Json finiteReal(const std::optional<double> &number);
// An object of the map's entries in the map's order, each value written by the writer.
template <class V, class Write> Json objectOf(const OrderedMap<V> &map, Write write)
{
    Json out = Json::object();
    for (const auto &[key, item] : map)
        out[toStd(key)] = write(item);
    return out;
}
// The same into a writer of json_writers.h.
template <class Writer> void finiteReal(Writer &out, double number)
{
    out.real(finiteOr(number, 0));
}
template <class Writer> void finiteReal(Writer &out, const std::optional<double> &number)
{
    if (number)
        out.real(finiteOr(*number, 0));
    else
        out.null();
}
inline Json finiteRealObject(const OrderedMap<double> &map)
{
    return objectOf(map, [](double number) { return finiteReal(number); });
}
inline Json boolObject(const OrderedMap<bool> &map)
{
    return objectOf(map, [](bool flag) { return Json(flag); });
}
inline Json intObject(const OrderedMap<int> &map)
{
    return objectOf(map, [](int number) { return Json(number); });
}

// The microseconds or milliseconds of a time since the epoch as decimal text: the ids of records
// made on the device.
QString microsId(const DateTime &when);
QString millisId(const DateTime &when);

} // namespace jsonio
