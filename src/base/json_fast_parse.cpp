#include "base/json_dom.h"
#include "base/json_stream.h"

#include <array>
#include <cmath>
#include <unordered_set>

// simdjson reads the text several times faster than nlohmann's parser; the values are then built
// as nlohmann would build them: non-negative integers unsigned, negative ones signed, other numbers
// reals, a repeated key keeping its first place and its last value. Where the two parsers could
// disagree (a negative zero, whose text form simdjson does not keep; anything simdjson refuses),
// the text goes through nlohmann's parser instead, so the result is always the same as parse().
namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

struct Builder {
    bool exact = true;

    Json build(element value)
    {
        switch (value.type()) {
        case element_type::ARRAY: {
            Json out = Json::array();
            auto &items = out.get_ref<Json::array_t &>();
            const simdjson::dom::array array = value.get_array().value_unsafe();
            items.reserve(array.size());
            for (element item : array)
                items.push_back(build(item));
            return out;
        }
        case element_type::OBJECT:
            return buildObject(value.get_object().value_unsafe());
        case element_type::INT64: {
            const std::int64_t number = value.get_int64().value_unsafe();
            return number < 0 ? Json(number) : Json(std::uint64_t(number));
        }
        case element_type::UINT64:
            return Json(value.get_uint64().value_unsafe());
        case element_type::DOUBLE: {
            const double number = value.get_double().value_unsafe();
            if (number == 0 && std::signbit(number))
                exact = false;
            return Json(number);
        }
        case element_type::STRING: {
            const std::string_view text = value.get_string().value_unsafe();
            return Json(std::string(text));
        }
        case element_type::BOOL:
            return Json(value.get_bool().value_unsafe());
        case element_type::NULL_VALUE:
            return Json(nullptr);
        }
        exact = false;
        return Json();
    }

    Json buildObject(simdjson::dom::object object)
    {
        Json out = Json::object();
        auto &members = out.get_ref<Json::object_t &>();
        const std::size_t size = object.size();
        members.reserve(size);
        // Small objects look keys up as they go; larger ones first make sure no key repeats.
        bool unique = size <= 1;
        if (size > 1 && size <= 12) {
            for (const auto field : object) {
                if (members.find(field.key) != members.end()) {
                    members[std::string(field.key)] = build(field.value);
                    continue;
                }
                members.emplace_back(std::string(field.key), build(field.value));
            }
            return out;
        }
        if (!unique) {
            std::unordered_set<std::string_view> keys;
            keys.reserve(size);
            unique = true;
            for (const auto field : object)
                if (!keys.insert(field.key).second) {
                    unique = false;
                    break;
                }
        }
        for (const auto field : object) {
            if (unique)
                members.emplace_back(std::string(field.key), build(field.value));
            else
                members[std::string(field.key)] = build(field.value);
        }
        return out;
    }
};

} // namespace

namespace jsonio {

namespace {

bool isJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

constexpr std::array<bool, 256> characterTable(std::string_view characters)
{
    std::array<bool, 256> table{};
    for (const char c : characters)
        table[static_cast<unsigned char>(c)] = true;
    return table;
}
constexpr std::array<bool, 256> kStructural = characterTable("\"[]{},");
constexpr std::array<bool, 256> kInString = characterTable("\"\\");

// Cuts a JSON list's text into runs of whole elements of about a given size, so that each run can be
// parsed on its own: simdjson's parser needs several times the memory of the text it parses, and a
// coach's largest answer is tens of megabytes. Only the structure is looked at (strings, their
// escapes, brackets); whether the elements are valid JSON the parser decides.
class ListCutter {
public:
    explicit ListCutter(std::string_view text) : m_text(text)
    {
        while (m_at < m_text.size() && isJsonSpace(m_text[m_at]))
            ++m_at;
        m_valid = m_at < m_text.size() && m_text[m_at] == '[';
        ++m_at;
    }

    // The next run of elements, without the commas around it; false at the list's end or when the
    // text is not a list of the expected shape.
    bool next(std::size_t size, std::string_view &run)
    {
        if (!m_valid || m_done)
            return false;
        const std::size_t begin = m_at;
        int depth = 0;
        const char *const start = m_text.data();
        const char *const end = start + m_text.size();
        const char *p = start + m_at;
        while (true) {
            // Outside strings only brackets, commas and quotes matter; inside, quotes and backslashes.
            while (p < end && !kStructural[static_cast<unsigned char>(*p)])
                ++p;
            if (p >= end)
                break;
            const char c = *p;
            if (c == '"') {
                ++p;
                while (p < end) {
                    while (p < end && !kInString[static_cast<unsigned char>(*p)])
                        ++p;
                    if (p >= end)
                        break;
                    if (*p == '\\') {
                        p += 2;
                        continue;
                    }
                    break;
                }
                if (p >= end)
                    break;
                ++p;
                continue;
            }
            if (c == '[' || c == '{') {
                ++depth;
            } else if (c == ']' || c == '}') {
                if (depth == 0) {
                    // The list's own end.
                    m_at = std::size_t(p - start);
                    if (c != ']')
                        return fail();
                    m_done = true;
                    run = m_text.substr(begin, m_at - begin);
                    ++m_at;
                    while (m_at < m_text.size() && isJsonSpace(m_text[m_at]))
                        ++m_at;
                    if (m_at != m_text.size())
                        return fail();
                    return true;
                }
                --depth;
            } else if (c == ',' && depth == 0 && std::size_t(p - start) - begin >= size) {
                m_at = std::size_t(p - start);
                run = m_text.substr(begin, m_at - begin);
                ++m_at;
                return true;
            }
            ++p;
        }
        m_at = m_text.size();
        return fail();
    }

    bool valid() const { return m_valid; }

private:
    bool fail()
    {
        m_valid = false;
        return false;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    bool m_valid = false;
    bool m_done = false;
};

// The elements of one run, parsed as a list of its own (simdjson's parsed form of a run is small,
// and its parser picks the processor's fastest instructions at run time); false where simdjson
// refuses the text.
bool streamRun(simdjson::dom::parser &parser, std::string &buffer, std::string_view run,
               const std::function<void(element)> &take)
{
    buffer.clear();
    buffer += '[';
    buffer += run;
    buffer += ']';
    element root;
    if (parser.parse(buffer.data(), buffer.size(), true).get(root) != simdjson::SUCCESS ||
        root.type() != element_type::ARRAY)
        return false;
    const simdjson::dom::array array = root.get_array().value_unsafe();
    for (element item : array)
        take(item);
    return true;
}

} // namespace

Json jsonOf(element value)
{
    Builder builder;
    Json out = builder.build(value);
    if (!builder.exact)
        throw PlainParseNeeded{};
    return out;
}

bool forEachListElement(std::string_view text, const std::function<void(element)> &take,
                        const std::function<void(Json &&)> &takeJson, const std::function<void()> &restart)
{
    // Runs of about this many bytes: the parser's buffers stay a few megabytes however long the list.
    constexpr std::size_t kRunBytes = 512 * 1024;
    {
        ListCutter cutter(text);
        simdjson::dom::parser parser;
        std::string buffer;
        bool streamed = cutter.valid();
        bool empty = true;
        std::string_view run;
        try {
            while (streamed && cutter.next(kRunBytes, run)) {
                // "[]" gives one empty run; any other empty run is a stray comma.
                const bool blank = run.find_first_not_of(" \t\n\r") == std::string_view::npos;
                if (blank) {
                    streamed = empty && cutter.next(kRunBytes, run) == false && cutter.valid();
                    break;
                }
                empty = false;
                streamed = streamRun(parser, buffer, run, take);
            }
        } catch (const PlainParseNeeded &) {
            streamed = false;
        }
        streamed = streamed && cutter.valid();
        if (streamed)
            return true;
        // Whatever the fast path stumbled over, the plain parser decides: a different number, or an
        // error that it sees too.
        restart();
    }
    const auto items = parseListFast(text);
    if (!items)
        return false;
    for (const Json &item : *items)
        takeJson(Json(item));
    return true;
}

bool forEachListItem(std::string_view text, const std::function<void(Json &&)> &take,
                     const std::function<void()> &restart)
{
    return forEachListElement(text, [&take](element item) { take(jsonOf(item)); }, take, restart);
}

Json parseFast(std::string_view text)
{
    simdjson::dom::parser parser;
    element root;
    if (parser.parse(text.data(), text.size(), true).get(root) == simdjson::SUCCESS) {
        Builder builder;
        Json value = builder.build(root);
        if (builder.exact)
            return value;
    }
    return parse(text);
}

std::optional<std::vector<Json>> parseListFast(std::string_view text)
{
    std::vector<Json> out;
    {
        simdjson::dom::parser parser;
        element root;
        if (parser.parse(text.data(), text.size(), true).get(root) == simdjson::SUCCESS) {
            if (root.type() != element_type::ARRAY)
                return std::nullopt;
            const simdjson::dom::array array = root.get_array().value_unsafe();
            out.reserve(array.size());
            Builder builder;
            for (element item : array)
                out.push_back(builder.build(item));
            if (builder.exact)
                return out;
            out.clear();
        }
    }
    // Any text nlohmann refuses (a number beyond a real's range included) reads as no list, as the
    // backend client has always taken it.
    Json value;
    try {
        value = Json::parse(text);
    } catch (const Json::exception &) {
        return std::nullopt;
    }
    if (!value.is_array())
        return std::nullopt;
    auto &items = value.get_ref<Json::array_t &>();
    out.reserve(items.size());
    for (Json &item : items)
        out.push_back(std::move(item));
    return out;
}

} // namespace jsonio
