#include "engine/plan_text.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace planengine {

namespace {

bool containsAny(const QString &text, const QStringList &keys)
{
    return std::any_of(keys.begin(), keys.end(), [&text](const QString &key) { return text.contains(key); });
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
    return foldTurkish(lessonName, u"ığüşöç"_s);
}

bool isBackboneLessonName(const QString &lessonName)
{
    static const QStringList keys{u"matematik"_s, u"turkce"_s,   u"fen"_s,     u"fizik"_s,
                                  u"kimya"_s,     u"biyoloji"_s, u"edebiyat"_s};
    return containsAny(normalizedLessonName(lessonName), keys);
}

bool isTurkishLesson(const QString &lessonName)
{
    return containsAny(lessonName.toLower(), {u"türkçe"_s, u"turkce"_s});
}

StudyFamily lessonStudyFamily(const QString &lessonName, const std::optional<QString> &kind)
{
    static const QStringList keys{u"matematik"_s, u"fizik"_s, u"kimya"_s, u"biyoloji"_s, u"fen"_s};
    if (containsAny(lessonName.toLower(), keys))
        return StudyFamily::numeric;
    if (kind == u"practice"_s)
        return StudyFamily::numeric;
    return StudyFamily::verbal;
}

std::optional<QString> examGroupOfLesson(const QString &lessonName)
{
    if (lessonName.startsWith(u"TYT "_s))
        return u"TYT"_s;
    if (lessonName.startsWith(u"AYT "_s))
        return u"AYT"_s;
    return std::nullopt;
}

} // namespace planengine
