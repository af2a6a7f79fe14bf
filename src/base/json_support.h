#pragma once

// src/base, the value layer every other folder stands on: errors, DateTime, clocks and random
// sources, ordered maps, JSON readers and writers, enumeration tables, number and date texts.

#include "base/app_error.h"
#include "base/date_time.h"
#include "base/ordered_map.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The JSON value of every record: keeps key order, tells 45 from 45.0.
using Json = nlohmann::ordered_json;

// Locale-free decimal parsing: optional sign, digits with an optional point and exponent,
// surrounding white space allowed. No "nan", "inf" or hex; a non-finite result is unreadable.
std::optional<double> parseDecimal(std::string_view text);
// A whole decimal number with an optional sign, surrounding white space allowed; out of range of
// 64 bits is unreadable.
std::optional<std::int64_t> parseWholeNumber(std::string_view text);
// A real that is not finite becomes the fallback; records never hold NaN or infinity. Inline: the
// readers call it for every number of a load.
inline double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

// Text read from JSON. While a SharedTexts lives on the calling thread, short texts that repeat
// come back as one shared QString each.
QString toQString(const std::string &text);
QString toQString(std::string_view text);
std::string toStd(const QString &text);

// Makes the texts a thread reads from JSON while it lives share their storage: one QString for
// each distinct short text, however often it repeats. A coach's whole file names the same lessons,
// topics, statuses and titles hundreds of thousands of times; reading it under one of these makes
// each of them once instead of once per use. The characters of most shared texts are kept for the
// process's life, so that their copies cost no reference counting. Scoped to the thread that made
// it; nests.
class SharedTexts {
    struct Table;

public:
    // The texts of one reading that goes on from thread to thread, one thread at a time (an answer
    // read piece by piece on whichever worker is free): each step takes them up with
    // SharedTexts(store).
    class Store {
    public:
        Store();
        ~Store();
        Store(Store &&) noexcept;
        Store &operator=(Store &&) noexcept;

    private:
        friend class SharedTexts;
        std::unique_ptr<Table> m_table;
    };

    SharedTexts();
    // The store's texts, on this thread while this lives.
    explicit SharedTexts(Store &store);
    ~SharedTexts();
    SharedTexts(const SharedTexts &) = delete;
    SharedTexts &operator=(const SharedTexts &) = delete;

    // The shared QString of the text, valid until the next call; none when the text is not one
    // to share (empty, long, or an id that never repeats) or the table is full.
    const QString *find(std::string_view text);

private:
    std::unique_ptr<Table> m_own;
    Table *m_table;
    SharedTexts *m_outer;
};

// Reading helpers shared by the records. Lenient readers fall back and never throw; strict readers
// throw DataFormatError when a present value has the wrong JSON type. Null counts as missing.
namespace jsonio {

// Writes a record's JSON text straight (json_writers.h).
class TextWriter;

// The member value of an object, or nullptr when the object is no object or lacks the key.
const Json *find(const Json &object, std::string_view key);
inline bool isMissing(const Json *value) { return value == nullptr || value->is_null(); }

// The text form of a present value: a string as it is, any other value as its compact JSON text
// (12 gives "12", true gives "true"). Missing or null gives none.
std::optional<QString> textForm(const Json *value);
inline QString text(const Json *value, const QString &fallback = QString())
{
    return textForm(value).value_or(fallback);
}

// A number as a real; null or missing gives the fallback; any other value's text form is parsed with
// every "," read as "." and an unreadable text gives the fallback.
double toDouble(const Json *value, double fallback = 0);
// None when missing or null, otherwise toDouble with fallback 0.
std::optional<double> nullableDouble(const Json *value);
// A JSON integer unchanged, a real cut toward zero, otherwise the text form as a whole number.
std::optional<std::int64_t> nullableInt(const Json *value);
// A text list: a non-list gives the fallback; items' text forms, blank ones (after trimming) dropped,
// the rest kept untrimmed; an empty result gives the fallback.
QStringList stringList(const Json *value, const QStringList &fallback);
// An object of numbers in the object's order; a non-object gives an empty map.
OrderedMap<double> doubleMap(const Json *value);
// A date read from the value's text form; missing or unparseable gives none.
std::optional<DateTime> date(const Json *value);

// Items of a list that are objects, read by the reader; other items are skipped; a non-list gives
// an empty list.
template <class T, class Reader> QList<T> list(const Json *value, Reader reader)
{
    QList<T> out;
    if (value == nullptr || !value->is_array())
        return out;
    for (const Json &item : *value)
        if (item.is_object())
            out.append(reader(item));
    return out;
}

// Strict readers: none when missing or null; the value when it has the type; DataFormatError otherwise.
std::optional<QString> strictText(const Json &object, std::string_view key);
std::optional<std::int64_t> strictInt(const Json &object, std::string_view key);
std::optional<double> strictNumber(const Json &object, std::string_view key);
std::optional<bool> strictBool(const Json &object, std::string_view key);
const Json *strictList(const Json &object, std::string_view key);
const Json *strictObject(const Json &object, std::string_view key);
[[noreturn]] void failType(std::string_view key, std::u16string_view expected);

// Writing helpers.
inline Json value(const QString &text) { return Json(toStd(text)); }
inline Json value(const std::optional<QString> &text) { return text ? Json(toStd(*text)) : Json(nullptr); }
// Reals are always written as JSON reals, so 3 is written as 3.0 and reads back the same.
inline Json real(double number) { return Json(static_cast<double>(number)); }
inline Json real(const std::optional<double> &number) { return number ? Json(*number) : Json(nullptr); }
inline Json integer(std::int64_t number) { return Json(number); }
inline Json integer(const std::optional<std::int64_t> &number) { return number ? Json(*number) : Json(nullptr); }
inline Json date(const DateTime &when) { return Json(when.toIsoStd()); }
inline Json date(const std::optional<DateTime> &when) { return when ? Json(when->toIsoStd()) : Json(nullptr); }
Json stringArray(const QStringList &items);
Json realObject(const OrderedMap<double> &map);
Json textObject(const OrderedMap<QString> &map);

// The compact text of a value, the form the store compares.
std::string dump(const Json &value);
// Writes a finite real at `out` as dump() writes it (the shortest digits that read back, "45.0" for a
// whole number) and returns the end; room for realTextRoom characters must be there.
inline constexpr std::size_t realTextRoom = 32;
char *writeFiniteReal(char *out, double number);
// Parses text into JSON; malformed text throws DataFormatError.
Json parse(std::string_view text);
// Whether the text holds a NUL byte, which no JSON text does.
inline bool holdsNul(std::string_view text)
{
    return text.find('\0') != std::string_view::npos;
}
// The same value as parse() gives, read several times faster (for large texts such as the
// backend's answers); malformed text throws DataFormatError.
Json parseFast(std::string_view text);
// The elements of a JSON list, each a value of its own, as parseFast reads them; none when the
// text is malformed or no list.
std::optional<std::vector<Json>> parseListFast(std::string_view text);

} // namespace jsonio
