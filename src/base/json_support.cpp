#include "base/json_support.h"

#include "base/inline_hint.h"
#include "base/short_bytes.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <charconv>
#include <cmath>

namespace {

std::string_view trimmed(std::string_view text)
{
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Only the characters of a plain decimal number; this keeps out "nan", "inf" and hex forms that
// std::from_chars would accept.
bool looksDecimal(std::string_view text)
{
    bool digit = false;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-')
            return false;
    }
    return digit;
}

} // namespace

std::optional<double> parseDecimal(std::string_view text)
{
    text = trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || !looksDecimal(text))
        return std::nullopt;
    double out = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::general);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(out))
        return std::nullopt;
    return out;
}

std::optional<std::int64_t> parseWholeNumber(std::string_view text)
{
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    if (text.empty())
        return std::nullopt;
    std::int64_t out = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out, 10);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return out;
}

namespace {

using shortbytes::load64;
using shortbytes::sameBytes;
using shortbytes::shortWord;

thread_local SharedTexts *t_sharedTexts = nullptr;


// Texts longer than this are rarely repeated and cost their own storage anyway.
constexpr std::size_t kLongestSharedText = 64;
// Enough for every lesson, topic and title of a coach's file; texts beyond it are made one by one.
constexpr std::size_t kMostSharedTexts = 8192;

// A UUID (8-4-4-4-12 characters) names one record: sharing it gains nothing.
VESTREL_HOT_INLINE bool looksLikeId(std::string_view text)
{
    return text.size() == 36 && text[8] == '-' && text[13] == '-' && text[18] == '-' && text[23] == '-';
}

// A hash of a short text, eight bytes at a time, every byte reaching the low bits that pick a
// bucket: texts that differ only in their last bytes ("Konu 12", "Konu 13") must not share one.
VESTREL_HOT_INLINE std::uint64_t textHash(std::string_view text)
{
    std::uint64_t hash = 0x9e3779b97f4a7c15ULL ^ text.size();
    const auto mix = [&hash](std::uint64_t chunk) {
        hash = (hash ^ chunk) * 0xff51afd7ed558ccdULL;
        hash ^= hash >> 29;
    };
    if (text.size() < 8) {
        mix(shortWord(text.data(), text.size()));
    } else {
        std::size_t at = 0;
        for (; at + 8 <= text.size(); at += 8)
            mix(load64(text.data() + at));
        // The last eight bytes, overlapping the words before.
        if (at < text.size())
            mix(load64(text.data() + text.size() - 8));
    }
    hash ^= hash >> 32;
    hash *= 0xc4ceb9fe1a85ec53ULL;
    return hash ^ (hash >> 29);
}

} // namespace

// The characters of the shared texts, kept for the life of the process, each distinct text once.
// A shared text is a QString over them (QString::fromRawData), as a literal is: copying or
// dropping one touches no reference count, where a load's hundreds of thousands of copies of its
// lesson, topic and status names would otherwise each cost an atomic operation, when made and
// again when dropped. The store is bounded; past the bound, tables make texts of their own.
class KeptTexts {
public:
    static KeptTexts &instance()
    {
        static KeptTexts kept;
        return kept;
    }

    // The kept text of the UTF-8 bytes, kept now where it is new; none once the store is full.
    std::optional<QString> find(std::string_view text)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (const auto known = m_texts.find(std::string(text)); known != m_texts.end())
            return known->second;
        const QString made = QString::fromUtf8(text.data(), qsizetype(text.size()));
        const std::size_t units = std::size_t(made.size());
        if (m_units + units > kMostUnits)
            return std::nullopt;
        if (m_chunks.empty() || m_used + units > kChunkUnits) {
            m_chunks.push_back(std::make_unique<char16_t[]>(kChunkUnits));
            m_used = 0;
        }
        char16_t *at = m_chunks.back().get() + m_used;
        std::copy_n(made.utf16(), units, at);
        m_used += units;
        m_units += units;
        const QString kept = QString::fromRawData(reinterpret_cast<const QChar *>(at), qsizetype(units));
        m_texts.emplace(std::string(text), kept);
        return kept;
    }

private:
    // Room for every lesson, topic and status name of the catalogues and a good many titles:
    // 2 MB at most, whatever the process reads.
    static constexpr std::size_t kMostUnits = std::size_t(1) << 20;
    static constexpr std::size_t kChunkUnits = 32 * 1024;

    std::mutex m_mutex;
    std::unordered_map<std::string, QString> m_texts;
    std::vector<std::unique_ptr<char16_t[]>> m_chunks;
    std::size_t m_used = 0;
    std::size_t m_units = 0;
};

// Open addressing over a power-of-two number of buckets, kept at most half full: a coach's file looks
// up hundreds of thousands of short texts, most of them found at the first slot tried. A bucket
// holds the upper half of its text's hash beside the entry's index, so that a slot of another text
// is passed over without reading its entry, and an entry holds its text's bytes in place. A table
// belongs to one thread at a time and asks the kept store only for a text it has not seen yet.
struct SharedTexts::Table {
    struct Entry {
        std::uint32_t size;
        char bytes[kLongestSharedText];
        QString shared;
    };
    std::vector<Entry> entries;
    // The hash's upper half, then the entry's index plus one; 0 for an empty slot.
    std::vector<std::uint64_t> buckets = std::vector<std::uint64_t>(256, 0);

    static std::uint64_t bucket(std::uint64_t hash, std::size_t index)
    {
        return (hash & 0xffffffff00000000ULL) | std::uint64_t(index + 1);
    }

    // The entry of the text, or the empty slot where it goes.
    std::size_t slotOf(std::uint64_t hash, std::string_view text) const
    {
        const std::size_t mask = buckets.size() - 1;
        const std::uint64_t tag = hash & 0xffffffff00000000ULL;
        for (std::size_t slot = std::size_t(hash) & mask;; slot = (slot + 1) & mask) {
            const std::uint64_t held = buckets[slot];
            if (held == 0)
                return slot;
            if ((held & 0xffffffff00000000ULL) != tag)
                continue;
            const Entry &entry = entries[std::uint32_t(held) - 1];
            if (entry.size == text.size() && sameBytes(entry.bytes, text.data(), text.size()))
                return slot;
        }
    }

    void grow()
    {
        std::vector<std::uint64_t> old = std::move(buckets);
        buckets.assign(old.size() * 2, 0);
        const std::size_t mask = buckets.size() - 1;
        for (const std::uint64_t held : old) {
            if (held == 0)
                continue;
            // The low half of the hash picked the old slot; the entry's text gives it again.
            const Entry &entry = entries[std::uint32_t(held) - 1];
            std::size_t slot = std::size_t(textHash({entry.bytes, entry.size})) & mask;
            while (buckets[slot] != 0)
                slot = (slot + 1) & mask;
            buckets[slot] = held;
        }
    }
};

SharedTexts::Store::Store() : m_table(std::make_unique<Table>()) {}
SharedTexts::Store::~Store() = default;
SharedTexts::Store::Store(Store &&) noexcept = default;
SharedTexts::Store &SharedTexts::Store::operator=(Store &&) noexcept = default;

SharedTexts::SharedTexts() : m_own(std::make_unique<Table>()), m_table(m_own.get()), m_outer(t_sharedTexts)
{
    t_sharedTexts = this;
}

SharedTexts::SharedTexts(Store &store) : m_table(store.m_table.get()), m_outer(t_sharedTexts)
{
    t_sharedTexts = this;
}

SharedTexts::~SharedTexts() { t_sharedTexts = m_outer; }

const QString *SharedTexts::find(std::string_view text)
{
    // The empty text stays as QString::fromUtf8 makes it.
    if (text.empty() || text.size() > kLongestSharedText || looksLikeId(text))
        return nullptr;
    Table &table = *m_table;
    const std::uint64_t hash = textHash(text);
    const std::size_t slot = table.slotOf(hash, text);
    if (const std::uint64_t held = table.buckets[slot]; held != 0)
        return &table.entries[std::uint32_t(held) - 1].shared;
    if (table.entries.size() >= kMostSharedTexts)
        return nullptr;
    std::optional<QString> kept = KeptTexts::instance().find(text);
    Table::Entry &entry = table.entries.emplace_back();
    entry.size = std::uint32_t(text.size());
    std::memcpy(entry.bytes, text.data(), text.size());
    entry.shared = kept ? *std::move(kept) : QString::fromUtf8(text.data(), qsizetype(text.size()));
    const std::size_t index = table.entries.size() - 1;
    table.buckets[slot] = Table::bucket(hash, index);
    if (table.entries.size() * 2 > table.buckets.size())
        table.grow();
    return &table.entries[index].shared;
}

QString toQString(std::string_view text)
{
    if (t_sharedTexts != nullptr)
        if (const QString *shared = t_sharedTexts->find(text))
            return *shared;
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString toQString(const std::string &text) { return toQString(std::string_view(text)); }
std::string toStd(const QString &text) { return text.toStdString(); }

namespace jsonio {

const Json *find(const Json &object, std::string_view key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(std::string(key));
    return it == object.end() ? nullptr : &*it;
}

std::optional<QString> textForm(const Json *value)
{
    if (isMissing(value))
        return std::nullopt;
    if (value->is_string())
        return toQString(value->get_ref<const std::string &>());
    return toQString(dump(*value));
}

double toDouble(const Json *value, double fallback)
{
    if (isMissing(value))
        return fallback;
    if (value->is_number())
        return finiteOr(value->get<double>(), fallback);
    std::string text = value->is_string() ? value->get<std::string>() : dump(*value);
    for (char &c : text)
        if (c == ',')
            c = '.';
    return parseDecimal(text).value_or(fallback);
}

std::optional<double> nullableDouble(const Json *value)
{
    if (isMissing(value))
        return std::nullopt;
    return toDouble(value, 0);
}

std::optional<std::int64_t> nullableInt(const Json *value)
{
    if (isMissing(value))
        return std::nullopt;
    if (value->is_number_integer())
        return value->get<std::int64_t>();
    if (value->is_number_float()) {
        const double real = value->get<double>();
        if (!std::isfinite(real) || std::fabs(real) >= 9.2e18)
            return std::nullopt;
        return static_cast<std::int64_t>(std::trunc(real));
    }
    const auto text = textForm(value);
    return parseWholeNumber(toStd(*text));
}

QStringList stringList(const Json *value, const QStringList &fallback)
{
    if (value == nullptr || !value->is_array())
        return fallback;
    QStringList out;
    for (const Json &item : *value) {
        const auto text = textForm(&item);
        if (text && !text->trimmed().isEmpty())
            out.append(*text);
    }
    return out.isEmpty() ? fallback : out;
}

OrderedMap<double> doubleMap(const Json *value)
{
    OrderedMap<double> out;
    if (value == nullptr || !value->is_object())
        return out;
    for (auto it = value->begin(); it != value->end(); ++it)
        out.insert(toQString(it.key()), toDouble(&it.value(), 0));
    return out;
}

std::optional<DateTime> date(const Json *value)
{
    const auto text = textForm(value);
    if (!text)
        return std::nullopt;
    return DateTime::parse(toStd(*text));
}

void failType(std::string_view key, std::u16string_view expected)
{
    throw DataFormatError(QStringLiteral("Veri biçimi hatalı: \"%1\" alanı %2 olmalı.")
                              .arg(QString::fromUtf8(key.data(), qsizetype(key.size())),
                                   QString::fromUtf16(expected.data(), qsizetype(expected.size()))));
}

std::optional<QString> strictText(const Json &object, std::string_view key)
{
    const Json *v = find(object, key);
    if (isMissing(v))
        return std::nullopt;
    if (!v->is_string())
        failType(key, u"metin");
    return toQString(v->get_ref<const std::string &>());
}

std::optional<std::int64_t> strictInt(const Json &object, std::string_view key)
{
    const Json *v = find(object, key);
    if (isMissing(v))
        return std::nullopt;
    if (!v->is_number_integer())
        failType(key, u"tam sayı");
    return v->get<std::int64_t>();
}

std::optional<double> strictNumber(const Json &object, std::string_view key)
{
    const Json *v = find(object, key);
    if (isMissing(v))
        return std::nullopt;
    if (!v->is_number())
        failType(key, u"sayı");
    const double out = v->get<double>();
    if (!std::isfinite(out))
        failType(key, u"sonlu sayı");
    return out;
}

std::optional<bool> strictBool(const Json &object, std::string_view key)
{
    const Json *v = find(object, key);
    if (isMissing(v))
        return std::nullopt;
    if (!v->is_boolean())
        failType(key, u"doğru/yanlış");
    return v->get<bool>();
}

const Json *strictList(const Json &object, std::string_view key)
{
    const Json *v = find(object, key);
    if (isMissing(v))
        return nullptr;
    if (!v->is_array())
        failType(key, u"liste");
    return v;
}

const Json *strictObject(const Json &object, std::string_view key)
{
    const Json *v = find(object, key);
    if (isMissing(v))
        return nullptr;
    if (!v->is_object())
        failType(key, u"nesne");
    return v;
}

Json stringArray(const QStringList &items)
{
    Json out = Json::array();
    for (const QString &item : items)
        out.push_back(toStd(item));
    return out;
}

Json realObject(const OrderedMap<double> &map)
{
    Json out = Json::object();
    for (const auto &[key, number] : map)
        out[toStd(key)] = number;
    return out;
}

Json textObject(const OrderedMap<QString> &map)
{
    Json out = Json::object();
    for (const auto &[key, text] : map)
        out[toStd(key)] = toStd(text);
    return out;
}

std::string dump(const Json &value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

char *writeFiniteReal(char *out, double number)
{
    // The library's own number writer, the one its dump() calls for every finite real.
    return nlohmann::detail::to_chars(out, out + realTextRoom, number);
}

Json parse(std::string_view text)
{
    // The JSON library takes a NUL byte for the end of its input and what follows for nothing,
    // though no JSON text holds one: a text run together with another, or garbled after a NUL,
    // would read as the part before it.
    if (jsonio::holdsNul(text))
        throw DataFormatError(QStringLiteral("Veri biçimi hatalı: geçersiz JSON."));
    // Every failure of the JSON library counts, not only syntax: a number beyond a double's range
    // ("1e400") fails with another of its exceptions.
    try {
        return Json::parse(text);
    } catch (const Json::exception &) {
        throw DataFormatError(QStringLiteral("Veri biçimi hatalı: geçersiz JSON."));
    }
}

} // namespace jsonio
