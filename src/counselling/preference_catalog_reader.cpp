#include "counselling/preference_catalog_reader.h"

#include <QFile>
#include <QFileInfo>

#include <simdjson.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// A failure of the programme file, carrying the Turkish text the page shows after its own prefix.
struct CatalogFormatFailure {
    QString message;
};

enum class Expected { text, number, boolean, array };

QString expectedText(Expected expected)
{
    switch (expected) {
    case Expected::text:
        return u"metin"_s;
    case Expected::number:
        return u"sayı"_s;
    case Expected::boolean:
        return u"true ya da false"_s;
    case Expected::array:
        return u"dizi"_s;
    }
    return {};
}

// Where a value sits in the file, built only when a failure is reported.
struct FieldPath {
    std::string_view list;
    qsizetype index = -1;
    std::string_view inner;
    qsizetype innerIndex = -1;

    QString text(std::string_view key) const
    {
        QString out;
        if (!list.empty()) {
            out += QString::fromUtf8(list.data(), qsizetype(list.size()));
            if (index >= 0)
                out += u'[' + QString::number(index) + u']';
        }
        if (!inner.empty()) {
            out += u'.' + QString::fromUtf8(inner.data(), qsizetype(inner.size()));
            if (innerIndex >= 0)
                out += u'[' + QString::number(innerIndex) + u']';
        }
        if (!out.isEmpty())
            out += u'.';
        return out + QString::fromUtf8(key.data(), qsizetype(key.size()));
    }
};

[[noreturn]] void failType(const FieldPath &path, std::string_view key, Expected expected)
{
    throw CatalogFormatFailure{u"\""_s + path.text(key) + u"\" alanı "_s + expectedText(expected) + u" olmalı."_s};
}

[[noreturn]] void failMissing(const FieldPath &path, std::string_view key)
{
    throw CatalogFormatFailure{u"\""_s + path.text(key) + u"\" alanı eksik."_s};
}

[[noreturn]] void failRange(const FieldPath &path, std::string_view key)
{
    throw CatalogFormatFailure{u"\""_s + path.text(key) + u"\" alanındaki sayı geçerli aralığın dışında."_s};
}

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Texts that repeat across thousands of programmes (cities, faculties, scholarships, languages)
// are made once and shared.
class TextPool {
public:
    QString get(std::string_view text)
    {
        // A raw view for the lookup; the key is copied only when the text is new.
        auto it = m_texts.constFind(QByteArray::fromRawData(text.data(), qsizetype(text.size())));
        if (it != m_texts.cend())
            return it.value();
        QByteArray key(text.data(), qsizetype(text.size()));
        QString value = fromUtf8(text);
        m_texts.insert(key, value);
        return value;
    }

private:
    QHash<QByteArray, QString> m_texts;
};

std::optional<std::string_view> textValue(element value, const FieldPath &path, std::string_view key)
{
    if (value.is_null())
        return std::nullopt;
    std::string_view text;
    if (value.get_string().get(text))
        failType(path, key, Expected::text);
    return text;
}

// A JSON number as a whole number of `int`: an integer as it is, a real cut towards zero; a value
// outside the range of `int` (or not finite) fails like a value of the wrong type.
std::optional<int> wholeValue(element value, const FieldPath &path, std::string_view key)
{
    constexpr auto lowest = std::numeric_limits<int>::min();
    constexpr auto highest = std::numeric_limits<int>::max();
    switch (value.type()) {
    case element_type::NULL_VALUE:
        return std::nullopt;
    case element_type::INT64: {
        const std::int64_t number = value.get_int64().value_unsafe();
        if (number < lowest || number > highest)
            failRange(path, key);
        return int(number);
    }
    case element_type::UINT64:
        failRange(path, key);
    case element_type::DOUBLE: {
        const double number = std::trunc(value.get_double().value_unsafe());
        if (!std::isfinite(number) || number < double(lowest) || number > double(highest))
            failRange(path, key);
        return int(number);
    }
    default:
        failType(path, key, Expected::number);
    }
}

std::optional<double> realValue(element value, const FieldPath &path, std::string_view key)
{
    if (value.is_null())
        return std::nullopt;
    double number = 0;
    if (value.get_double().get(number))
        failType(path, key, Expected::number);
    return number;
}

std::optional<bool> boolValue(element value, const FieldPath &path, std::string_view key)
{
    if (value.is_null())
        return std::nullopt;
    bool flag = false;
    if (value.get_bool().get(flag))
        failType(path, key, Expected::boolean);
    return flag;
}

// The array of a key: none when absent or null; fails for any other type.
std::optional<simdjson::dom::array> arrayValue(element value, const FieldPath &path, std::string_view key)
{
    if (value.is_null())
        return std::nullopt;
    simdjson::dom::array array;
    if (value.get_array().get(array))
        failType(path, key, Expected::array);
    return array;
}

UniversityType universityTypeOf(std::optional<std::string_view> text)
{
    if (text == "foundation")
        return UniversityType::foundation;
    if (text == "kktc")
        return UniversityType::kktc;
    if (text == "abroad")
        return UniversityType::abroad;
    return UniversityType::state;
}

YksScoreType scoreTypeOf(std::optional<std::string_view> text)
{
    if (text == "SAY")
        return YksScoreType::say;
    if (text == "EA")
        return YksScoreType::ea;
    // The file's texts are UTF-8 bytes; the Turkish letters are spelled as bytes so that no
    // compiler's source character set can change them.
    if (text == "S\xC3\x96Z") // SÖZ
        return YksScoreType::soz;
    if (text == "D\xC4\xB0L") // DİL
        return YksScoreType::dil;
    return YksScoreType::tyt;
}

PreferenceUniversity universityFromJson(simdjson::dom::object object, const FieldPath &path, TextPool &pool)
{
    std::optional<std::string_view> id, name, city, type;
    for (const auto field : object) {
        const std::string_view key = field.key;
        if (key == "id")
            id = textValue(field.value, path, key);
        else if (key == "name")
            name = textValue(field.value, path, key);
        else if (key == "city")
            city = textValue(field.value, path, key);
        else if (key == "type")
            type = textValue(field.value, path, key);
    }
    if (!id)
        failMissing(path, "id");
    if (!name)
        failMissing(path, "name");
    if (!city)
        failMissing(path, "city");
    PreferenceUniversity out;
    out.id = fromUtf8(*id);
    out.name = fromUtf8(*name);
    out.city = pool.get(*city);
    out.type = universityTypeOf(type);
    return out;
}

YearlyProgramStat statFromJson(simdjson::dom::object object, const FieldPath &path)
{
    YearlyProgramStat out;
    bool hasYear = false;
    for (const auto field : object) {
        const std::string_view key = field.key;
        if (key == "year") {
            const auto year = wholeValue(field.value, path, key);
            hasYear = year.has_value();
            out.year = year.value_or(0);
        } else if (key == "quota") {
            out.quota = wholeValue(field.value, path, key);
        } else if (key == "successRank") {
            out.successRank = wholeValue(field.value, path, key);
        } else if (key == "baseScore") {
            out.baseScore = realValue(field.value, path, key);
        }
    }
    if (!hasYear)
        failMissing(path, "year");
    return out;
}

struct ProgramFields {
    std::optional<std::string_view> code, universityId, name, faculty, scoreType, level, universityType, city,
        scholarship, educationLanguage, specialConditions;
    std::optional<int> currentQuota;
    std::optional<bool> hasPreparation;
    std::optional<simdjson::dom::array> accreditations, stats;
};

PreferenceProgram programFromJson(simdjson::dom::object object, FieldPath path,
                                  const QHash<QString, PreferenceUniversity> &universityById, TextPool &pool)
{
    ProgramFields f;
    for (const auto field : object) {
        const std::string_view key = field.key;
        const element value = field.value;
        if (key == "code")
            f.code = textValue(value, path, key);
        else if (key == "universityId")
            f.universityId = textValue(value, path, key);
        else if (key == "name")
            f.name = textValue(value, path, key);
        else if (key == "faculty")
            f.faculty = textValue(value, path, key);
        else if (key == "scoreType")
            f.scoreType = textValue(value, path, key);
        else if (key == "currentQuota")
            f.currentQuota = wholeValue(value, path, key);
        else if (key == "level")
            f.level = textValue(value, path, key);
        else if (key == "universityType")
            f.universityType = textValue(value, path, key);
        else if (key == "city")
            f.city = textValue(value, path, key);
        else if (key == "scholarship")
            f.scholarship = textValue(value, path, key);
        else if (key == "educationLanguage")
            f.educationLanguage = textValue(value, path, key);
        else if (key == "hasPreparation")
            f.hasPreparation = boolValue(value, path, key);
        else if (key == "educationType")
            textValue(value, path, key);
        else if (key == "specialConditions")
            f.specialConditions = textValue(value, path, key);
        else if (key == "accreditations")
            f.accreditations = arrayValue(value, path, key);
        else if (key == "stats")
            f.stats = arrayValue(value, path, key);
    }
    if (!f.code)
        failMissing(path, "code");
    if (!f.universityId)
        failMissing(path, "universityId");
    if (!f.name)
        failMissing(path, "name");

    PreferenceProgram out;
    out.code = fromUtf8(*f.code);
    out.universityId = pool.get(*f.universityId);
    out.name = fromUtf8(*f.name);
    out.faculty = f.faculty ? pool.get(*f.faculty) : QString();
    out.scoreType = scoreTypeOf(f.scoreType);
    out.currentQuota = f.currentQuota.value_or(0);
    out.level = f.level == "associate" ? PreferenceProgramLevel::associate : PreferenceProgramLevel::bachelor;
    // The university's own type and city win; the programme's stand in only for an unknown one.
    if (auto university = universityById.constFind(out.universityId); university != universityById.cend()) {
        out.universityType = university->type;
        out.city = university->city;
    } else {
        out.universityType = universityTypeOf(f.universityType);
        out.city = f.city ? pool.get(*f.city) : QString();
    }
    out.scholarship = f.scholarship ? pool.get(*f.scholarship) : u"Ücretsiz"_s;
    out.educationLanguage = f.educationLanguage ? pool.get(*f.educationLanguage) : u"Türkçe"_s;
    out.hasPreparation = f.hasPreparation.value_or(false);
    out.specialConditions = f.specialConditions ? pool.get(*f.specialConditions) : QString();
    if (f.accreditations) {
        for (const element item : *f.accreditations) {
            std::string_view text;
            if (!item.get_string().get(text))
                out.accreditations.append(ProgramAccreditation{pool.get(text)});
        }
    }
    if (f.stats) {
        path.inner = "stats";
        path.innerIndex = 0;
        out.stats.reserve(qsizetype(f.stats->size()));
        for (const element item : *f.stats) {
            simdjson::dom::object stat;
            if (!item.get_object().get(stat))
                out.stats.append(statFromJson(stat, path));
            ++path.innerIndex;
        }
    }
    return out;
}

std::int64_t nanosSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
}

// Parses in place when the bytes leave the parser's padding spare after them, else through a copy.
simdjson::error_code parseBytes(simdjson::dom::parser &parser, const QByteArray &bytes, element &document)
{
    const bool padded = bytes.capacity() - bytes.size() >= qsizetype(simdjson::SIMDJSON_PADDING);
    return parser.parse(bytes.constData(), size_t(bytes.size()), !padded).get(document);
}

void decodeScalars(simdjson::dom::object top, PreferenceCatalogScalars &scalars)
{
    const FieldPath root;
    auto member = [&](std::string_view key) -> std::optional<element> {
        element value;
        if (top.at_key(key).get(value))
            return std::nullopt;
        return value;
    };
    auto whole = [&](std::string_view key, std::optional<int> &slot) {
        if (auto value = member(key))
            slot = wholeValue(*value, root, key);
    };
    auto text = [&](std::string_view key, std::optional<QString> &slot) {
        if (auto value = member(key))
            if (auto read = textValue(*value, root, key))
                slot = fromUtf8(*read);
    };
    whole("dataYear", scalars.dataYear);
    whole("latestRankingYear", scalars.latestRankingYear);
    text("sourceLabel", scalars.sourceLabel);
    text("sourceUrl", scalars.sourceUrl);
    text("sourceNote", scalars.sourceNote);
    whole("issueCount", scalars.issueCount);
}

} // namespace

CatalogFileBytes readCatalogFile(const QString &path)
{
    CatalogFileBytes out;
    QFile file(path);
    const QString name = QFileInfo(path).fileName();
    if (!file.open(QIODevice::ReadOnly)) {
        out.failure = u"\""_s + name + u"\" okunamadı: "_s + file.errorString();
        return out;
    }
    const qint64 size = file.size();
    out.bytes.reserve(qsizetype(size) + qsizetype(simdjson::SIMDJSON_PADDING));
    out.bytes.resize(qsizetype(size));
    qint64 done = 0;
    while (done < size) {
        const qint64 read = file.read(out.bytes.data() + done, size - done);
        if (read <= 0) {
            out.failure = u"\""_s + name + u"\" okunamadı: "_s + file.errorString();
            out.bytes.clear();
            return out;
        }
        done += read;
    }
    return out;
}

QHash<QString, QString> decodeSpecialConditions(const QByteArray &bytes)
{
    QHash<QString, QString> out;
    simdjson::dom::parser parser;
    element document;
    simdjson::dom::object top;
    simdjson::dom::array conditions;
    if (parseBytes(parser, bytes, document) || document.get_object().get(top)
        || top.at_key("conditions").get_array().get(conditions))
        return {};
    for (const element item : conditions) {
        simdjson::dom::object condition;
        if (item.get_object().get(condition))
            continue;
        element code, description;
        const bool hasCode = !condition.at_key("code").get(code) && !code.is_null();
        const bool hasDescription = !condition.at_key("description").get(description) && !description.is_null();
        if ((hasCode && !code.is_string()) || (hasDescription && !description.is_string()))
            return {};
        if (!hasCode || !hasDescription)
            continue;
        const std::string_view codeText = code.get_string().value_unsafe();
        if (codeText.empty())
            continue;
        out.insert(fromUtf8(codeText), fromUtf8(description.get_string().value_unsafe()));
    }
    return out;
}

DecodedPreferenceCatalog decodePreferenceCatalog(const QByteArray &programBytes,
                                                 const std::optional<QByteArray> &conditionsBytes,
                                                 PreferenceCatalogDecodeTimings *timings)
{
    DecodedPreferenceCatalog out;
    PreferenceCatalogDecodeTimings local;
    auto clock = std::chrono::steady_clock::now();

    simdjson::dom::parser parser;
    element document;
    if (const auto error = parseBytes(parser, programBytes, document)) {
        out.failure = u"\"yks_2026_programs.json\" geçerli bir JSON dosyası değil ("_s
                      + QString::fromUtf8(simdjson::error_message(error)) + u")."_s;
        return out;
    }
    simdjson::dom::object top;
    if (document.get_object().get(top)) {
        out.failure = u"\"yks_2026_programs.json\" dosyasının en üst değeri bir nesne olmalı."_s;
        return out;
    }
    local.parseNanos = nanosSince(clock);

    clock = std::chrono::steady_clock::now();
    const QHash<QString, QString> conditions =
        conditionsBytes ? decodeSpecialConditions(*conditionsBytes) : QHash<QString, QString>();
    local.conditionsNanos = nanosSince(clock);

    try {
        decodeScalars(top, out.scalars);

        clock = std::chrono::steady_clock::now();
        const FieldPath root;
        QList<PreferenceUniversity> universities;
        QHash<QString, PreferenceUniversity> universityById;
        QList<PreferenceProgram> programs;
        TextPool pool;
        element value;
        if (!top.at_key("universities").get(value)) {
            if (auto array = arrayValue(value, root, "universities")) {
                FieldPath path;
                path.list = "universities";
                path.index = 0;
                for (const element item : *array) {
                    simdjson::dom::object object;
                    if (!item.get_object().get(object)) {
                        universities.append(universityFromJson(object, path, pool));
                        universityById.insert(universities.constLast().id, universities.constLast());
                    }
                    ++path.index;
                }
            }
        }
        if (!top.at_key("programs").get(value)) {
            if (auto array = arrayValue(value, root, "programs")) {
                programs.reserve(qsizetype(array->size()));
                FieldPath path;
                path.list = "programs";
                path.index = 0;
                for (const element item : *array) {
                    simdjson::dom::object object;
                    if (!item.get_object().get(object))
                        programs.append(programFromJson(object, path, universityById, pool));
                    ++path.index;
                }
            }
        }
        local.recordsNanos = nanosSince(clock);

        clock = std::chrono::steady_clock::now();
        QHash<QString, qsizetype> programIndexByCode;
        programIndexByCode.reserve(programs.size());
        for (qsizetype i = 0; i < programs.size(); ++i)
            programIndexByCode.insert(programs.at(i).code, i);
        local.mapsNanos = nanosSince(clock);

        out.universities = std::move(universities);
        out.universityById = std::move(universityById);
        out.programs = std::move(programs);
        out.programIndexByCode = std::move(programIndexByCode);
        out.specialConditionDescriptions = conditions;
    } catch (const CatalogFormatFailure &failure) {
        out.failure = failure.message;
    }
    if (timings)
        *timings = local;
    return out;
}
