#pragma once

// The two writers of a record's JSON form. A record lists its members once, in a function template
// over the writer, and gets from that one list both its JSON tree (TreeWriter, what toJson gives)
// and the compact text of that tree (TextWriter), written straight from the values: byte for byte
// what dump() gives the tree, without building it. The store writes a coach's whole file, tens of
// megabytes, at every save of many students.

#include "base/date_time.h"
#include "base/json_support.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace jsonio {

// Whether the text holds a surrogate, paired or not: such texts are written by the JSON library
// itself, and two keys holding lone ones may meet in one UTF-8 key.
inline bool hasSurrogate(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); });
}

// Builds a JSON tree value by value. Containers are opened and closed around their values; an
// object's members are each a key() followed by one value.
class TreeWriter {
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The key of the next member: a record's own key, none of the object's other keys.
    void key(std::string_view key);

    void null();
    void boolean(bool value);
    void integer(std::int64_t number);
    // None is null.
    void integer(const std::optional<int> &number);
    void real(double number);
    void text(const QString &text);
    void text(QStringView text);
    void text(const std::optional<QString> &text);
    void date(const DateTime &when);
    void date(const std::optional<DateTime> &when);
    // A finished value.
    void json(Json value);
    // A record's JSON form.
    template <class Record> void record(const Record &record) { json(record.toJson()); }

    // An object of the entries (pairs of a text and a value) in their order, each value written by
    // write(writer, value). Two keys whose UTF-8 forms are the same (texts with lone surrogates)
    // give one member, at the first one's place with the last one's value, as operator[] gives.
    template <class Entries, class Write> void object(const Entries &entries, Write write)
    {
        beginObject();
        for (const auto &[entryKey, value] : entries) {
            mapKey(entryKey);
            write(*this, value);
        }
        endObject();
    }

    // The value written; the writer is empty again.
    Json take();

private:
    void mapKey(QStringView key);
    void deliver(Json value);

    struct Open {
        Json value;
        // The key of the member whose value comes next, and whether it may be one the object
        // holds already.
        std::string key;
        bool mayRepeat = false;
    };
    std::vector<Open> m_open;
    Json m_done;
};

// Where a piece of a written text stands.
struct TextSpan {
    std::size_t at = 0;
    std::size_t length = 0;
};

// Where the members of objects stand in a text a TextWriter wrote, for the objects written at the
// depths it was asked to note, so that the texts of their values can be used again (the backend
// rows of a record are made of the texts of its members). Only members written with key() are
// noted, not the entries of a map; objects written whole by json() or as text are not seen.
class TextOutline {
public:
    struct Member {
        // The writer's key, which must outlive the outline (a record's key constants do).
        std::string_view key;
        TextSpan value;
    };
    struct Object {
        // 1 for the outermost value.
        int depth = 0;
        // The key of the member that holds it in the nearest noted object around it; empty when
        // none is around it.
        std::string_view within;
        TextSpan text;
        // In the order they were written.
        std::vector<Member> members;
    };

    // In the order the objects began.
    const std::vector<Object> &objects() const { return m_objects; }
    // The value of the object's member of that key; none when it has no such member.
    static std::optional<TextSpan> member(const Object &object, std::string_view key)
    {
        for (const Member &member : object.members)
            if (member.key == key)
                return member.value;
        return std::nullopt;
    }

private:
    friend class TextWriter;
    std::vector<Object> m_objects;
};

// The units of a text as they are: the common case of TextWriter::body.
struct UnchangedUnits {
    static constexpr bool unchanged = true;
    char16_t operator()(char16_t unit) const { return unit; }
};

// Writes the compact JSON text of a value, the same text dump() gives the tree a TreeWriter builds
// from the same calls, at a cursor into room made beforehand. Commas go where they belong.
class TextWriter {
public:
    explicit TextWriter(std::size_t expected = 1024);

    // Notes in `outline` the members of the objects written from now on at the depths whose bits
    // are set in `depths` (bit d for depth d, 1 the outermost value).
    void noteObjects(TextOutline &outline, std::uint32_t depths);

    void beginObject()
    {
        beginValue();
        ++m_depth;
        if (noting())
            openNoted();
        character('{');
    }
    void endObject()
    {
        if (noting())
            closeNoted();
        --m_depth;
        character('}');
    }
    void beginArray()
    {
        beginValue();
        ++m_depth;
        character('[');
    }
    void endArray()
    {
        --m_depth;
        character(']');
    }
    // A member's key: plain ASCII (no quote, backslash or control), written as it stands.
    void key(std::string_view key)
    {
        if (noting())
            noteMember(key);
        room(key.size() + 4);
        if (m_p[-1] != '{')
            *m_p++ = ',';
        *m_p++ = '"';
        std::memcpy(m_p, key.data(), key.size());
        m_p += key.size();
        *m_p++ = '"';
        *m_p++ = ':';
    }

    void null()
    {
        beginValue();
        literal("null");
    }
    void boolean(bool value)
    {
        beginValue();
        if (value)
            literal("true");
        else
            literal("false");
    }
    void integer(std::int64_t number);
    void integer(const std::optional<int> &number)
    {
        if (number)
            integer(std::int64_t(*number));
        else
            null();
    }
    // As dump() writes a real: the shortest digits that read back, "45.0" for a whole number,
    // null for one that is not finite.
    void real(double number);
    void text(const QString &text) { this->text(QStringView(text)); }
    void text(QStringView text)
    {
        beginValue();
        quoted(text);
    }
    void text(const std::optional<QString> &text)
    {
        if (text)
            this->text(*text);
        else
            null();
    }
    void date(const DateTime &when);
    void date(const std::optional<DateTime> &when)
    {
        if (when)
            date(*when);
        else
            null();
    }
    // A finished value, as dump() writes it.
    void json(const Json &value);
    // A record's JSON form, which the record writes here itself.
    template <class Record> void record(const Record &record) { record.writeJson(*this); }
    // The text of a value written before (a member's value of an outline), as it stands.
    void valueText(std::string_view text)
    {
        beginValue();
        raw(text);
    }

    // As TreeWriter::object writes it. Entries whose keys hold surrogates are written through the
    // tree, where keys that meet become one member.
    template <class Entries, class Write> void object(const Entries &entries, Write write)
    {
        for (const auto &entry : entries)
            if (hasSurrogate(entry.first)) {
                TreeWriter tree;
                tree.object(entries, write);
                json(tree.take());
                return;
            }
        beginObject();
        for (const auto &[entryKey, value] : entries) {
            room(1);
            if (m_p[-1] != '{')
                *m_p++ = ',';
            quoted(entryKey);
            character(':');
            write(*this, value);
        }
        endObject();
    }

    // --- Pieces of values, for writers that write a form's text themselves ----------------------

    // The comma before a value, where one belongs: not at the start, after a key or at the start
    // of a list.
    void beginValue()
    {
        if (m_p != m_begin && m_p[-1] != ':' && m_p[-1] != '[') {
            room(1);
            *m_p++ = ',';
        }
    }
    template <std::size_t N> void literal(const char (&text)[N])
    {
        room(N - 1);
        std::memcpy(m_p, text, N - 1);
        m_p += N - 1;
    }
    void character(char c)
    {
        room(1);
        *m_p++ = c;
    }
    void raw(std::string_view text)
    {
        room(text.size());
        std::memcpy(m_p, text.data(), text.size());
        m_p += text.size();
    }
    // The text as a JSON string, in quotes, as dump() writes it.
    void quoted(QStringView text)
    {
        character('"');
        if (!body(text, UnchangedUnits{})) {
            --m_p;
            quotedByLibrary(text);
            return;
        }
        character('"');
    }
    // The body of a JSON string (no quotes) of the text with each unit passed through map; false,
    // with nothing written, for a text that holds surrogates, which only the JSON library writes
    // as it does.
    template <class Map> bool body(QStringView text, Map map);
    // Text written before, again.
    void copy(TextSpan span)
    {
        room(span.length);
        std::memcpy(m_p, m_begin + span.at, span.length);
        m_p += span.length;
    }
    // The text as the JSON library quotes it (for texts with surrogates).
    void quotedByLibrary(QStringView text);

    std::size_t position() const { return std::size_t(m_p - m_begin); }
    // Back to an earlier position: what was written since is gone.
    void rewind(std::size_t position) { m_p = m_begin + position; }
    std::string_view view(TextSpan span) const { return std::string_view(m_begin + span.at, span.length); }
    // The text written; the writer is empty again.
    std::string take();
    // The same as bytes, without a copy.
    QByteArray takeBytes();

private:
    void room(std::size_t size)
    {
        if (std::size_t(m_end - m_p) < size) [[unlikely]]
            grow(size);
    }
    void grow(std::size_t size);
    void start(std::size_t expected);

    bool noting() const { return m_outline != nullptr && m_depth < 32 && (m_depths >> m_depth & 1u) != 0; }
    void openNoted();
    void noteMember(std::string_view key);
    void endLastMember(TextOutline::Object &object);
    void closeNoted();

    // Grows without filling the room it gains.
    QByteArray m_out;
    char *m_begin = nullptr;
    char *m_p = nullptr;
    char *m_end = nullptr;

    int m_depth = 0;
    TextOutline *m_outline = nullptr;
    std::uint32_t m_depths = 0;
    // By depth: the noted object open there (an index of the outline's objects), none when the
    // object open there is not noted.
    static constexpr std::size_t kNotOpen = std::size_t(-1);
    std::size_t m_openNoted[32];
};

// A list of the items into either writer, each written by write(writer, item).
template <class Writer, class Items, class Write> void writeList(Writer &out, const Items &items, Write write)
{
    out.beginArray();
    for (const auto &item : items)
        write(out, item);
    out.endArray();
}

namespace detail {

// The ASCII units that a JSON string holds as they are: no control, quote or backslash.
inline constexpr std::array<bool, 128> kPlainAscii = [] {
    std::array<bool, 128> plain{};
    for (std::size_t c = 0x20; c < 0x80; ++c)
        plain[c] = c != '"' && c != '\\';
    return plain;
}();

// A quote, a backslash or a control as dump() escapes it: the short escapes, \u00xx for the other
// controls.
inline char *escapeAscii(char *p, char16_t unit)
{
    static constexpr char kHex[] = "0123456789abcdef";
    switch (unit) {
    case u'"':
        *p++ = '\\';
        *p++ = '"';
        return p;
    case u'\\':
        *p++ = '\\';
        *p++ = '\\';
        return p;
    case u'\b':
        *p++ = '\\';
        *p++ = 'b';
        return p;
    case u'\f':
        *p++ = '\\';
        *p++ = 'f';
        return p;
    case u'\n':
        *p++ = '\\';
        *p++ = 'n';
        return p;
    case u'\r':
        *p++ = '\\';
        *p++ = 'r';
        return p;
    case u'\t':
        *p++ = '\\';
        *p++ = 't';
        return p;
    default:
        std::memcpy(p, "\\u00", 4);
        p[4] = kHex[(unit >> 4) & 0xf];
        p[5] = kHex[unit & 0xf];
        return p + 6;
    }
}

// Copies the run of plain ASCII units at the start, eight at a time where the processor allows it.
inline void copyPlainAscii(const char16_t *&unitAt, const char16_t *end, char *&p)
{
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i below = _mm_set1_epi16(0x20);
    const __m128i above = _mm_set1_epi16(0x7f);
    const __m128i quote = _mm_set1_epi16('"');
    const __m128i backslash = _mm_set1_epi16('\\');
    while (end - unitAt >= 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(unitAt));
        // Signed: units from 0x8000 on count as below 0x20.
        __m128i special = _mm_or_si128(_mm_cmplt_epi16(units, below), _mm_cmpgt_epi16(units, above));
        special = _mm_or_si128(
            special, _mm_or_si128(_mm_cmpeq_epi16(units, quote), _mm_cmpeq_epi16(units, backslash)));
        if (_mm_movemask_epi8(special) != 0)
            return;
        _mm_storel_epi64(reinterpret_cast<__m128i *>(p), _mm_packus_epi16(units, units));
        unitAt += 8;
        p += 8;
    }
#else
    (void)unitAt;
    (void)end;
    (void)p;
#endif
}

} // namespace detail

template <class Map> bool TextWriter::body(QStringView text, Map map)
{
    // At most six bytes for a unit ("\u001f").
    room(6 * std::size_t(text.size()));
    char *p = m_p;
    const char16_t *unitAt = text.utf16();
    const char16_t *const end = unitAt + text.size();
    if constexpr (Map::unchanged)
        detail::copyPlainAscii(unitAt, end, p);
    for (; unitAt < end; ++unitAt) {
        const char16_t unit = map(*unitAt);
        if (unit < 0x80) {
            if (detail::kPlainAscii[unit])
                *p++ = char(unit);
            else
                p = detail::escapeAscii(p, unit);
        } else if (unit < 0x800) {
            *p++ = char(0xc0 | (unit >> 6));
            *p++ = char(0x80 | (unit & 0x3f));
        } else if (unit < 0xd800 || unit > 0xdfff) {
            *p++ = char(0xe0 | (unit >> 12));
            *p++ = char(0x80 | ((unit >> 6) & 0x3f));
            *p++ = char(0x80 | (unit & 0x3f));
        } else {
            return false;
        }
    }
    m_p = p;
    return true;
}

} // namespace jsonio
