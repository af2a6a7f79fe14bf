#include "base/json_dom.h"
#include "base/json_stream.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <optional>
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

// The list is parsed in runs of whole elements of about this size, each run as a list of its own:
// simdjson's parsed form takes many times the memory of its text, and one parser kept per thread
// for runs of this size stays small and warm.
constexpr std::size_t kRunBytes = 64 * 1024;
// Text taken in at a time from a long piece, so that the text held stays about a run. What follows
// a run's cut moves to the front of the held text; steps of a quarter run keep that to less than a
// step and a row, where steps of a whole run would move most of a run again after every cut.
constexpr std::size_t kStepBytes = kRunBytes / 4;
// A run of elements longer than this (a huge element) is parsed by a parser of its own, so that a
// thread's parser does not keep room for it.
constexpr std::size_t kKeptParserBytes = 4 * kRunBytes;
// Where the rows' openings give no cut for this long, the structure scan finds one.
constexpr std::size_t kScanAfterBytes = 8 * kRunBytes;
// A piece read in place joins the held text this much at a time until a cut falls inside it.
constexpr std::size_t kJoinStepBytes = 2 * 1024;
// How many guesses of the last cut in a piece read in place are tried before its rest is held.
constexpr int kLastCutGuesses = 8;
static_assert(kListPieceRoom >= simdjson::SIMDJSON_PADDING, "a piece read in place has room for simdjson's padding");
constexpr std::size_t kNone = std::string_view::npos;

simdjson::dom::parser &threadParser()
{
    thread_local simdjson::dom::parser parser = [] {
        simdjson::dom::parser made;
        // Room for a run and its last element at once: growing it run by run would make it anew each time.
        // Without the room made, parsing makes it as needed.
        [[maybe_unused]] const simdjson::error_code error = made.allocate(2 * kRunBytes);
        return made;
    }();
    return parser;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the text may hold "-0" as a whole number, which simdjson reads as a 0 of no sign while
// nlohmann keeps it a signed integer. Dates and ids hold "-0" after a digit or letter; a text
// that merely looks so costs a plain reading, nothing more.
bool mayHoldNegativeZero(std::string_view text)
{
    for (std::size_t at = text.find("-0"); at != std::string_view::npos; at = text.find("-0", at + 2)) {
        const char before = at > 0 ? text[at - 1] : ' ';
        const char after = at + 2 < text.size() ? text[at + 2] : ' ';
        if (!isDigit(before) && !std::isalpha(static_cast<unsigned char>(before)) && !isDigit(after) &&
            after != '.' && after != 'e' && after != 'E')
            return true;
    }
    return false;
}

// The elements of a run as nlohmann reads them; none when it refuses the text. Any failure of the
// JSON library counts, a number beyond a real's range included.
std::optional<std::vector<Json>> plainItems(std::string_view text)
{
    // What parse() refuses beyond the JSON library's own refusals.
    if (holdsNul(text))
        return std::nullopt;
    Json value;
    try {
        value = Json::parse(text);
    } catch (const Json::exception &) {
        return std::nullopt;
    }
    if (!value.is_array())
        return std::nullopt;
    std::vector<Json> out;
    auto &items = value.get_ref<Json::array_t &>();
    out.reserve(items.size());
    for (Json &item : items)
        out.push_back(std::move(item));
    return out;
}

} // namespace

// The text not yet handed out is held as "[" followed by the elements after the last cut; a run
// ends at a comma between two elements, which is replaced by "]" while simdjson parses the run in
// place, and then becomes the "[" of the next run. The held text lies in a buffer of the stream's,
// or, while a piece given for reading in place is read, in that piece itself: the piece's bytes
// join the held text only until a cut falls inside them, and only what follows its last cut is
// kept when the call ends, so that most of a long answer is never copied. A cut is first guessed where the next element
// opens the way the first did (its first key and what follows), which is cheap; a guess that falls
// inside an element makes a run simdjson refuses, and the cut is then found by scanning the
// structure (strings, escapes, brackets). Whether a cut falls between elements is never trusted to
// the guess: a run that parses is a list of whole elements, and runs that all parse, cut at commas,
// make a well-formed list of the same elements.
struct ListStream::State {
    enum class Mode { opening, streaming, whole, failed };

    std::function<void(element)> take;
    std::function<void(Json &&)> takeJson;
    IntegerZero zero = IntegerZero::keptSign;
    Mode mode = Mode::opening;
    // Streaming: the held text is the `size` bytes at `text`, in `buffer` or in a piece read in
    // place; `room` bytes may be read from `text` on, at least simdjson's padding past the held
    // text. Whole (a text that opens otherwise than a list does): all of it, for the plain parser
    // at the end, in `buffer`.
    std::vector<char> buffer;
    char *text = nullptr;
    std::size_t size = 0;
    std::size_t room = 0;
    bool inPiece = false;
    // Whether a run was handed out: the rest must then hold an element.
    bool cutBefore = false;
    // The opening of the first element, as far as it tells rows apart from what is inside them;
    // empty when the first element opens otherwise.
    std::string opening;
    bool openingKnown = false;
    std::size_t searchFrom = 0;
    // The structure scan: the state after the first `scanned` bytes, and the last comma between
    // elements it has seen.
    std::size_t scanned = 1;
    int depth = 1;
    bool inString = false;
    bool escaped = false;
    std::size_t lastComma = kNone;

    std::string_view held() const { return {text, size}; }

    void fail() { mode = Mode::failed; }

    // Appends to the held text, which is in the buffer; a held text that cuts have left further on
    // moves to the buffer's front when the buffer has no room after it.
    void add(std::string_view more)
    {
        std::size_t start = text == nullptr ? 0 : std::size_t(text - buffer.data());
        if (start + size + more.size() + simdjson::SIMDJSON_PADDING > buffer.size()) {
            if (start > 0)
                std::memmove(buffer.data(), text, size);
            start = 0;
            if (size + more.size() + simdjson::SIMDJSON_PADDING > buffer.size())
                buffer.resize(std::max(buffer.size() * 2, size + more.size() + simdjson::SIMDJSON_PADDING));
        }
        text = buffer.data() + start;
        std::memcpy(text + size, more.data(), more.size());
        size += more.size();
        room = buffer.size() - start;
    }

    // The held text, read in a piece so far, goes to the buffer: the piece is the caller's only
    // while the call lasts.
    void keepHeld()
    {
        if (!inPiece)
            return;
        if (buffer.size() < size + simdjson::SIMDJSON_PADDING)
            buffer.resize(std::max(buffer.size(), size + simdjson::SIMDJSON_PADDING));
        std::memcpy(buffer.data(), text, size);
        text = buffer.data();
        room = buffer.size();
        inPiece = false;
    }

    void open(std::string_view text)
    {
        std::size_t at = 0;
        while (at < text.size() && isJsonSpace(text[at]))
            ++at;
        if (at == text.size())
            return;
        if (text[at] == '[') {
            mode = Mode::streaming;
            add("[");
            add(text.substr(at + 1));
        } else {
            mode = Mode::whole;
            add(text.substr(at));
        }
    }

    // The first element's opening: "{", its first key in quotes, the colon and the byte after it.
    // False while the text does not reach that far yet.
    bool learnOpening()
    {
        // Keys with escapes, or longer than any column name, tell nothing.
        constexpr std::size_t kLongestKey = 64;
        const std::string_view text = held();
        std::size_t at = 1;
        while (at < text.size() && isJsonSpace(text[at]))
            ++at;
        if (text.size() - at < 2)
            return false;
        if (text[at] != '{' || text[at + 1] != '"')
            return openingKnown = true;
        const std::size_t keyEnd = text.find_first_of("\"\\", at + 2);
        if (keyEnd == kNone)
            return openingKnown = text.size() - at > kLongestKey;
        if (text[keyEnd] == '\\' || keyEnd - at > kLongestKey)
            return openingKnown = true;
        if (keyEnd + 2 >= text.size())
            return false;
        openingKnown = true;
        if (text[keyEnd + 1] == ':')
            opening = std::string(text.substr(at, keyEnd + 3 - at));
        return true;
    }

    // The comma before an element that opens as the first one did at `at`, where an element
    // ends before it; none where the opening follows no such comma.
    std::size_t commaBefore(std::size_t at) const
    {
        const std::string_view held = this->held();
        std::size_t before = at;
        while (before > 0 && isJsonSpace(held[before - 1]))
            --before;
        if (before == 0 || held[before - 1] != ',')
            return kNone;
        const std::size_t comma = before - 1;
        while (before > 1 && isJsonSpace(held[before - 2]))
            --before;
        return before > 1 && held[before - 2] == '}' ? comma : kNone;
    }

    // A comma before an element that opens as the first one did, at least a run's length in.
    std::size_t guessCut()
    {
        const std::string_view held = this->held();
        for (std::size_t at = held.find(opening, std::max(searchFrom, kRunBytes)); at != kNone;
             at = held.find(opening, at + 1))
            if (const std::size_t comma = commaBefore(at); comma != kNone)
                return comma;
        // Continue after what was looked through once the text has grown.
        searchFrom = std::max(kRunBytes, held.size() - std::min(held.size(), opening.size()));
        return kNone;
    }

    // The same from `from` on, however short the run before it.
    std::size_t guessCutFrom(std::size_t from) const
    {
        const std::string_view held = this->held();
        for (std::size_t at = held.find(opening, from + 1); at != kNone; at = held.find(opening, at + 1))
            if (const std::size_t comma = commaBefore(at); comma != kNone && comma >= from)
                return comma;
        return kNone;
    }

    // The last such comma before `limit`.
    std::size_t guessLastCut(std::size_t limit) const
    {
        const std::string_view held = this->held();
        for (std::size_t at = limit == 0 ? kNone : held.rfind(opening, limit - 1); at != kNone && at > 0;
             at = held.rfind(opening, at - 1))
            if (const std::size_t comma = commaBefore(at); comma != kNone && comma < limit)
                return comma;
        return kNone;
    }

    // The last comma between elements of the held text, found by its structure.
    std::size_t scanCut()
    {
        const char *const data = text;
        const char *p = data + scanned;
        const char *const end = data + size;
        if (escaped && p < end) {
            ++p;
            escaped = false;
        }
        while (p < end && depth > 0) {
            if (inString) {
                while (p < end && !kInString[static_cast<unsigned char>(*p)])
                    ++p;
                if (p >= end)
                    break;
                if (*p == '\\') {
                    if (end - p < 2) {
                        escaped = true;
                        p = end;
                        break;
                    }
                    p += 2;
                    continue;
                }
                inString = false;
                ++p;
                continue;
            }
            while (p < end && !kStructural[static_cast<unsigned char>(*p)])
                ++p;
            if (p >= end)
                break;
            switch (*p) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                ++depth;
                break;
            case ']':
            case '}':
                --depth;
                break;
            default:
                if (depth == 1)
                    lastComma = std::size_t(p - data);
                break;
            }
            ++p;
        }
        scanned = std::size_t(p - data);
        return lastComma;
    }

    // Hands out the elements of the run parsed as `root`, whose text is `text`.
    void handOut(element root, std::string_view text)
    {
        std::optional<std::vector<Json>> plain;
        std::size_t index = 0;
        const simdjson::dom::array items = root.get_array().value_unsafe();
        for (const element item : items) {
            try {
                take(item);
            } catch (const PlainParseNeeded &) {
                if (!plain)
                    plain = plainItems(text);
                if (!plain || index >= plain->size())
                    return fail();
                takeJson(std::move((*plain)[index]));
            }
            ++index;
        }
    }

    // Parses the first `length` bytes of the held text as a run and hands out its elements. False
    // when simdjson refuses the run and `mayBeMisplaced` says the cut may lie inside an element;
    // otherwise a run simdjson refuses is read by the plain parser, and one that it refuses too, or
    // that holds no element where one must be, fails the reading.
    bool readRun(std::size_t length, bool mayBeMisplaced, bool mustHoldElement)
    {
        const std::string_view run(text, length);
        if (zero == IntegerZero::aZero || !mayHoldNegativeZero(run)) {
            simdjson::dom::parser spare;
            simdjson::dom::parser &parser = length <= kKeptParserBytes ? threadParser() : spare;
            element root;
            if (parser.parse(text, length, false).get(root) == simdjson::SUCCESS &&
                root.type() == element_type::ARRAY) {
                const simdjson::dom::array items = root.get_array().value_unsafe();
                if (mustHoldElement && items.begin() == items.end())
                    fail();
                else
                    handOut(root, run);
                return true;
            }
            if (mayBeMisplaced)
                return false;
        }
        auto items = plainItems(run);
        if (!items && mayBeMisplaced)
            return false;
        if (!items || (mustHoldElement && items->empty())) {
            fail();
            return true;
        }
        for (Json &item : *items)
            takeJson(std::move(item));
        return true;
    }

    // Reads the run before the comma at `comma`; false when a guessed cut turned out misplaced.
    bool cutAt(std::size_t comma, bool guessed)
    {
        text[comma] = ']';
        const bool read = readRun(comma + 1, guessed, true);
        text[comma] = ',';
        if (!read || mode == Mode::failed)
            return read;
        // The comma becomes the next run's opening bracket, where the held text now starts.
        text[comma] = '[';
        text += comma;
        size -= comma;
        room -= comma;
        cutBefore = true;
        searchFrom = 0;
        if (scanned > comma) {
            scanned -= comma;
            lastComma = lastComma != kNone && lastComma > comma ? lastComma - comma : kNone;
        } else {
            scanned = 1;
            depth = 1;
            inString = false;
            escaped = false;
            lastComma = kNone;
        }
        return true;
    }

    // Reads every run the held text completes.
    void readRuns()
    {
        while (mode == Mode::streaming) {
            if (!openingKnown && !learnOpening())
                return;
            if (size <= kRunBytes)
                return;
            if (!opening.empty()) {
                const std::size_t guess = guessCut();
                if (guess != kNone) {
                    if (cutAt(guess, true))
                        continue;
                    // Inside an element: the structure tells, and later guesses look beyond it.
                    const std::size_t comma = scanCut();
                    if (comma == kNone || comma == 0) {
                        searchFrom = guess + 1;
                        return;
                    }
                    cutAt(comma, false);
                    continue;
                }
                if (size < kScanAfterBytes)
                    return;
            }
            const std::size_t comma = scanCut();
            if (comma == kNone || comma == 0)
                return;
            cutAt(comma, false);
        }
    }

    // Reads a piece where it lies (ListStream::appendInPlace).
    void appendInPlace(char *piece, std::size_t length, std::size_t pieceRoom)
    {
        if (mode != Mode::streaming || inPiece || !openingKnown || opening.empty() ||
            pieceRoom < length + simdjson::SIMDJSON_PADDING) {
            append({piece, length});
            return;
        }
        // The held text's unfinished element goes on in the piece: the piece's bytes join the held
        // text until a cut falls among them, and from that cut on the held text is the piece's.
        const std::size_t joinAt = size;
        std::size_t taken = 0;
        std::size_t from = joinAt;
        while (!inPiece && taken < length && mode == Mode::streaming) {
            const std::size_t step = std::min(kJoinStepBytes, length - taken);
            add({piece + taken, step});
            taken += step;
            for (std::size_t comma = guessCutFrom(from); comma != kNone; comma = guessCutFrom(from)) {
                if (!cutAt(comma, true)) {
                    if (mode != Mode::streaming)
                        return;
                    from = comma + 1;
                    continue;
                }
                // The cut left the held text starting at that comma, now "[": in the piece too.
                const std::size_t at = comma - joinAt;
                piece[at] = '[';
                text = piece + at;
                size = length - at;
                room = pieceRoom - at;
                inPiece = true;
                break;
            }
            if (!inPiece) {
                from = std::max(from, size - std::min(size, opening.size() + 1));
                // An element longer than a run: the piece is read the plain way.
                if (taken >= kRunBytes)
                    break;
            }
        }
        if (!inPiece) {
            if (taken < length && mode != Mode::failed)
                append({piece + taken, length - taken});
            return;
        }
        readRuns();
        // Of the piece only what follows its last whole element is kept.
        std::size_t limit = size;
        for (int guess = 0; guess < kLastCutGuesses && mode == Mode::streaming; ++guess) {
            const std::size_t comma = guessLastCut(limit);
            if (comma == kNone || comma == 0 || cutAt(comma, true))
                break;
            limit = comma;
        }
        if (mode == Mode::streaming)
            keepHeld();
    }

    void append(std::string_view piece)
    {
        while (!piece.empty() && mode != Mode::failed) {
            const std::string_view step = piece.substr(0, kStepBytes);
            piece.remove_prefix(step.size());
            switch (mode) {
            case Mode::opening:
                open(step);
                break;
            case Mode::streaming:
                add(step);
                break;
            case Mode::whole:
                add(step);
                continue;
            case Mode::failed:
                return;
            }
            readRuns();
        }
    }

    bool finish()
    {
        switch (mode) {
        case Mode::opening:
        case Mode::failed:
            return false;
        case Mode::whole: {
            const auto items = parseListFast(held());
            if (!items)
                return false;
            for (const Json &item : *items)
                takeJson(Json(item));
            return true;
        }
        case Mode::streaming:
            break;
        }
        // The last run holds the list's own closing bracket; what may follow it the parsers judge.
        readRun(size, false, cutBefore);
        return mode != Mode::failed;
    }
};

ListStream::ListStream(std::function<void(element)> take, std::function<void(Json &&)> takeJson, IntegerZero zero)
    : m_state(std::make_unique<State>())
{
    m_state->take = std::move(take);
    m_state->takeJson = std::move(takeJson);
    m_state->zero = zero;
}

ListStream::~ListStream() = default;

void ListStream::append(std::string_view piece)
{
    try {
        m_state->append(piece);
    } catch (...) {
        m_state->fail();
        throw;
    }
}

void ListStream::appendInPlace(char *piece, std::size_t length, std::size_t room)
{
    try {
        m_state->appendInPlace(piece, length, room);
    } catch (...) {
        m_state->fail();
        throw;
    }
}

bool ListStream::finish()
{
    try {
        const bool read = m_state->finish();
        m_state->fail();
        return read;
    } catch (...) {
        m_state->fail();
        throw;
    }
}

Json jsonOf(element value)
{
    Builder builder;
    Json out = builder.build(value);
    if (!builder.exact)
        throw PlainParseNeeded{};
    return out;
}

Json jsonOf(simdjson::dom::object value)
{
    Builder builder;
    Json out = builder.buildObject(value);
    if (!builder.exact)
        throw PlainParseNeeded{};
    return out;
}

bool forEachListElement(std::string_view text, const std::function<void(element)> &take,
                        const std::function<void(Json &&)> &takeJson)
{
    ListStream stream(take, takeJson);
    stream.append(text);
    return stream.finish();
}

ListItemStream::ListItemStream(std::function<void(Json &&)> take)
    : m_stream(std::make_unique<ListStream>([take](element item) { take(jsonOf(item)); }, take))
{
}

ListItemStream::~ListItemStream() = default;

void ListItemStream::append(std::string_view piece) { m_stream->append(piece); }

void ListItemStream::appendInPlace(char *piece, std::size_t length, std::size_t room)
{
    m_stream->appendInPlace(piece, length, room);
}

bool ListItemStream::finish() { return m_stream->finish(); }

bool forEachListItem(std::string_view text, const std::function<void(Json &&)> &take)
{
    ListItemStream stream(take);
    stream.append(text);
    return stream.finish();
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
    return plainItems(text);
}

} // namespace jsonio
