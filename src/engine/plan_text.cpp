#include "engine/plan_text.h"

#include "models/weekly_study_plan.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace planengine {

namespace {

bool containsAny(const QString &text, const QStringList &keys)
{
    return std::any_of(keys.begin(), keys.end(), [&text](const QString &key) { return text.contains(key); });
}

const QStringList &numericKeys()
{
    static const QStringList keys{u"matematik"_s, u"fizik"_s, u"kimya"_s, u"biyoloji"_s, u"fen"_s};
    return keys;
}

LessonNameFacts computeFacts(const QString &lessonName)
{
    static const QStringList backboneKeys{u"matematik"_s, u"turkce"_s,   u"fen"_s,     u"fizik"_s,
                                          u"kimya"_s,     u"biyoloji"_s, u"edebiyat"_s};
    LessonNameFacts facts;
    facts.normalized = foldTurkish(lessonName, u"ığüşöç"_s);
    facts.backbone = containsAny(facts.normalized, backboneKeys);
    const QString lower = lessonName.toLower();
    facts.turkish = containsAny(lower, {u"türkçe"_s, u"turkce"_s});
    facts.numericByName = containsAny(lower, numericKeys());
    if (lessonName.startsWith(u"TYT "))
        facts.group = ExamGroup::tyt;
    else if (lessonName.startsWith(u"AYT "))
        facts.group = ExamGroup::ayt;
    for (std::size_t label = 0; label < stepLabelCount; ++label)
        facts.titles[label] = lessonName + u" - "_s + blockLabelText(BlockLabel(label));
    // The first " - " of a title lies within "<name> - ", so every label gives the same lesson part.
    StudyPlanBlock block;
    block.title = facts.titles[0];
    facts.blockLesson = block.lessonName();
    facts.blockLessonNumeric = containsAny(facts.blockLesson.toLower(), numericKeys());
    return facts;
}

} // namespace

const QString &studyTypeText(StudyType type)
{
    static const std::array<QString, 10> texts{
        studytype::breakTime,   studytype::topicLecture, studytype::questions,  studytype::mistakes,
        studytype::review,      studytype::paragraph,    studytype::branchExam, studytype::shortReview,
        studytype::generalExam, studytype::examReview};
    return texts[std::size_t(type)];
}

const QString &blockLabelText(BlockLabel label)
{
    static const std::array<QString, 25> texts{
        studytype::paragraph,
        u"Süreli Türkçe testi"_s,
        studytype::mistakes,
        u"Paragraf + dil bilgisi / soru çözümü"_s,
        u"Dil bilgisi konu anlatımı"_s,
        u"Dil bilgisi soru çözümü"_s,
        u"Konu anlatımı / soru çözümü"_s,
        studytype::topicLecture,
        studytype::questions,
        u"Pekiştirme / yanlış analizi"_s,
        u"Konu tekrarı / süreli soru çözümü"_s,
        studytype::branchExam,
        studytype::review,
        u"Pekiştirme testi"_s,
        u"Süreli soru çözümü"_s,
        u"Karma test"_s,
        studytype::shortReview,
        studytype::breakTime,
        studytype::generalExam,
        studytype::examReview,
        u"TYT Genel Deneme"_s,
        u"TYT Deneme Analizi"_s,
        u"AYT Genel Deneme"_s,
        u"AYT Deneme Analizi"_s,
    };
    return texts[std::size_t(label)];
}

std::shared_ptr<const LessonNameFacts> lessonNameFacts(const QString &lessonName)
{
    // A week's names come from the catalogue, each one text shared by every record of it: the
    // names this thread asked about last are known by their data, without hashing or locking. An
    // entry holds its text, so no other text can take that data while it is kept.
    struct Recent {
        QString name;
        std::shared_ptr<const LessonNameFacts> facts;
    };
    thread_local std::array<Recent, 32> recent;
    Recent &entry = recent[(reinterpret_cast<std::uintptr_t>(lessonName.constData()) >> 4) % recent.size()];
    if (entry.facts && entry.name.constData() == lessonName.constData() &&
        entry.name.size() == lessonName.size())
        return entry.facts;

    // The generator asks about the same few names in every plan; each name is folded and searched
    // once and the answers kept.
    static std::mutex mutex;
    static std::unordered_map<QString, std::shared_ptr<const LessonNameFacts>> known;
    std::shared_ptr<const LessonNameFacts> facts;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (const auto found = known.find(lessonName); found != known.end())
            facts = found->second;
    }
    if (!facts) {
        facts = std::make_shared<const LessonNameFacts>(computeFacts(lessonName));
        const std::lock_guard<std::mutex> lock(mutex);
        // Lesson names come from the catalogue and the coach's data: a few dozen. Odd stored names
        // beyond a bound are answered without being kept.
        if (known.size() < 1024)
            known.emplace(lessonName, facts);
    }
    entry = {lessonName, facts};
    return facts;
}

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
    return lessonNameFacts(lessonName)->normalized;
}

bool isBackboneLessonName(const QString &lessonName)
{
    return lessonNameFacts(lessonName)->backbone;
}

bool isTurkishLesson(const QString &lessonName)
{
    return lessonNameFacts(lessonName)->turkish;
}

StudyFamily lessonStudyFamily(const QString &lessonName, const std::optional<QString> &kind)
{
    return lessonStudyFamily(*lessonNameFacts(lessonName), kind);
}

StudyFamily lessonStudyFamily(const LessonNameFacts &facts, const std::optional<QString> &kind)
{
    if (facts.numericByName)
        return StudyFamily::numeric;
    if (kind == u"practice"_s)
        return StudyFamily::numeric;
    return StudyFamily::verbal;
}

ExamGroup examGroupOfLesson(const QString &lessonName)
{
    return lessonNameFacts(lessonName)->group;
}

} // namespace planengine
