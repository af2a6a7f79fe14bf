#include "base/json_writers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <utility>

namespace jsonio {

// --- TreeWriter ----------------------------------------------------------------------------------

void TreeWriter::beginObject() { m_open.push_back({Json::object(), {}, false}); }

void TreeWriter::beginArray() { m_open.push_back({Json::array(), {}, false}); }

void TreeWriter::endObject()
{
    Json done = std::move(m_open.back().value);
    m_open.pop_back();
    deliver(std::move(done));
}

void TreeWriter::endArray() { endObject(); }

void TreeWriter::key(std::string_view key)
{
    Open &open = m_open.back();
    open.key.assign(key);
    open.mayRepeat = false;
}

void TreeWriter::mapKey(QStringView key)
{
    Open &open = m_open.back();
    open.key = key.toUtf8().toStdString();
    open.mayRepeat = true;
}

void TreeWriter::deliver(Json value)
{
    if (m_open.empty()) {
        m_done = std::move(value);
        return;
    }
    Open &open = m_open.back();
    if (open.value.is_array())
        open.value.push_back(std::move(value));
    else if (open.mayRepeat)
        open.value[open.key] = std::move(value);
    else
        // A record's keys are distinct: appended without looking, where operator[] would look first.
        open.value.get_ref<Json::object_t &>().emplace_back(std::move(open.key), std::move(value));
}

void TreeWriter::null() { deliver(Json(nullptr)); }
void TreeWriter::boolean(bool value) { deliver(Json(value)); }
void TreeWriter::integer(std::int64_t number) { deliver(Json(number)); }
void TreeWriter::integer(const std::optional<int> &number)
{
    deliver(number ? Json(*number) : Json(nullptr));
}
void TreeWriter::real(double number) { deliver(Json(number)); }
void TreeWriter::text(const QString &text) { deliver(Json(toStd(text))); }
void TreeWriter::text(QStringView text) { deliver(Json(text.toUtf8().toStdString())); }
void TreeWriter::text(const std::optional<QString> &text)
{
    deliver(text ? Json(toStd(*text)) : Json(nullptr));
}
void TreeWriter::date(const DateTime &when) { deliver(Json(when.toIsoStd())); }
void TreeWriter::date(const std::optional<DateTime> &when)
{
    deliver(when ? Json(when->toIsoStd()) : Json(nullptr));
}
void TreeWriter::json(Json value) { deliver(std::move(value)); }

Json TreeWriter::take() { return std::exchange(m_done, Json()); }

// --- TextWriter ----------------------------------------------------------------------------------

TextWriter::TextWriter(std::size_t expected) { start(expected); }

void TextWriter::start(std::size_t expected)
{
    m_out = QByteArray();
    m_out.resize(qsizetype(std::max<std::size_t>(expected, 64)));
    m_begin = m_out.data();
    m_p = m_begin;
    m_end = m_begin + m_out.size();
    m_depth = 0;
}

void TextWriter::grow(std::size_t size)
{
    const std::size_t used = position();
    m_out.resize(qsizetype(std::max(2 * std::size_t(m_out.size()), used + size)));
    m_begin = m_out.data();
    m_p = m_begin + used;
    m_end = m_begin + m_out.size();
}

void TextWriter::integer(std::int64_t number)
{
    beginValue();
    room(24);
    m_p = std::to_chars(m_p, m_p + 24, number).ptr;
}

void TextWriter::real(double number)
{
    beginValue();
    if (!std::isfinite(number)) {
        literal("null");
        return;
    }
    room(realTextRoom);
    m_p = writeFiniteReal(m_p, number);
}

void TextWriter::date(const DateTime &when)
{
    beginValue();
    room(DateTime::kIsoTextRoom + 2);
    *m_p++ = '"';
    m_p = when.writeIso(m_p);
    *m_p++ = '"';
}

void TextWriter::json(const Json &value)
{
    beginValue();
    raw(dump(value));
}

void TextWriter::quotedByLibrary(QStringView text) { raw(dump(Json(text.toUtf8().toStdString()))); }

std::string TextWriter::take()
{
    std::string out(m_begin, position());
    start(64);
    return out;
}

QByteArray TextWriter::takeBytes()
{
    m_out.resize(qsizetype(position()));
    QByteArray out = std::move(m_out);
    start(64);
    return out;
}

void TextWriter::noteObjects(TextOutline &outline, std::uint32_t depths)
{
    m_outline = &outline;
    m_depths = depths;
    std::fill(std::begin(m_openNoted), std::end(m_openNoted), kNotOpen);
}

void TextWriter::openNoted()
{
    TextOutline::Object object;
    object.depth = m_depth;
    object.text.at = position();
    // The member of the nearest noted object around it that holds it.
    for (int depth = m_depth - 1; depth > 0; --depth) {
        const std::size_t around = m_openNoted[depth];
        if (around == kNotOpen)
            continue;
        const TextOutline::Object &outer = m_outline->m_objects[around];
        if (!outer.members.empty())
            object.within = outer.members.back().key;
        break;
    }
    m_openNoted[m_depth] = m_outline->m_objects.size();
    m_outline->m_objects.push_back(std::move(object));
}

// The value of the object's last member ends here.
void TextWriter::endLastMember(TextOutline::Object &object)
{
    if (!object.members.empty()) {
        TextSpan &last = object.members.back().value;
        last.length = position() - last.at;
    }
}

void TextWriter::noteMember(std::string_view key)
{
    const std::size_t open = m_openNoted[m_depth];
    if (open == kNotOpen)
        return;
    TextOutline::Object &object = m_outline->m_objects[open];
    endLastMember(object);
    // The value starts after the comma, the quoted key and the colon.
    const std::size_t comma = m_p[-1] != '{' ? 1 : 0;
    object.members.push_back({key, TextSpan{position() + comma + key.size() + 3, 0}});
}

void TextWriter::closeNoted()
{
    const std::size_t open = m_openNoted[m_depth];
    if (open == kNotOpen)
        return;
    TextOutline::Object &object = m_outline->m_objects[open];
    endLastMember(object);
    // With the closing brace, written next.
    object.text.length = position() + 1 - object.text.at;
    m_openNoted[m_depth] = kNotOpen;
}

} // namespace jsonio
