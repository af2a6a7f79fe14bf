#include "engine/plan_text.h"

#include <QStringList>

#include <algorithm>
#include <mutex>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace planengine {

namespace {

bool containsAny(const QString &text, const QStringList &keys)
{
    return std::any_of(keys.begin(), keys.end(), [&text](const QString &key) { return text.contains(key); });
}

// What the planner reads from a lesson name. The generator asks about the same few names thousands
// of times per plan; each name is folded and searched once and the answers kept.
struct LessonTextFacts {
    QString normalized;
    bool backbone = false;
    bool turkish = false;
    bool numericByName = false;
};

LessonTextFacts computeFacts(const QString &lessonName)
{
    static const QStringList backboneKeys{u"matematik"_s, u"turkce"_s,   u"fen"_s,     u"fizik"_s,
                                          u"kimya"_s,     u"biyoloji"_s, u"edebiyat"_s};
    static const QStringList numericKeys{u"matematik"_s, u"fizik"_s, u"kimya"_s, u"biyoloji"_s, u"fen"_s};
    LessonTextFacts facts;
    facts.normalized = foldTurkish(lessonName, u"ığüşöç"_s);
    facts.backbone = containsAny(facts.normalized, backboneKeys);
    const QString lower = lessonName.toLower();
    facts.turkish = containsAny(lower, {u"türkçe"_s, u"turkce"_s});
    facts.numericByName = containsAny(lower, numericKeys);
    return facts;
}

LessonTextFacts factsOf(const QString &lessonName)
{
    static std::mutex mutex;
    static std::unordered_map<QString, LessonTextFacts> known;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (const auto found = known.find(lessonName); found != known.end())
            return found->second;
    }
    LessonTextFacts facts = computeFacts(lessonName);
    const std::lock_guard<std::mutex> lock(mutex);
    // Lesson names come from the catalogue and the coach's data: a few dozen. Odd stored names
    // beyond a bound are answered without being kept.
    if (known.size() < 1024)
        known.emplace(lessonName, facts);
    return facts;
}

} // namespace

QString foldTurkish(const QString &text, const QString &letters)
{
    static const QString from = u"ıöğüşç"_s;
    static const QString to = u"iogusc"_s;
    QString out = text.toLower();
    for (QChar letter : letters)
        out.replace(letter, to.at(from.indexOf(letter)));
    return out;
}

QString normalizedLessonName(const QString &lessonName)
{
    return factsOf(lessonName).normalized;
}

bool isBackboneLessonName(const QString &lessonName)
{
    return factsOf(lessonName).backbone;
}

bool isTurkishLesson(const QString &lessonName)
{
    return factsOf(lessonName).turkish;
}

StudyFamily lessonStudyFamily(const QString &lessonName, const std::optional<QString> &kind)
{
    if (factsOf(lessonName).numericByName)
        return StudyFamily::numeric;
    if (kind == u"practice"_s)
        return StudyFamily::numeric;
    return StudyFamily::verbal;
}

std::optional<QString> examGroupOfLesson(const QString &lessonName)
{
    static const QString tyt = u"TYT"_s;
    static const QString ayt = u"AYT"_s;
    if (lessonName.startsWith(u"TYT "))
        return tyt;
    if (lessonName.startsWith(u"AYT "))
        return ayt;
    return std::nullopt;
}

} // namespace planengine
