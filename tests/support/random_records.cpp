#include "support/random_records.h"

#include <QStringList>

#include <limits>

using namespace Qt::StringLiterals;

namespace record_testing {

namespace {

class Draw {
public:
    explicit Draw(RandomSource &random) : m_random(random) {}

    int below(int bound) { return int(m_random.bounded(std::uint32_t(bound))); }
    bool coin() { return below(2) == 1; }

    QString text()
    {
        static const QStringList kTexts{u""_s,      u" "_s,         u"Türkçe"_s,     u"AYT Fizik"_s,
                                        u"Mola"_s,  u"Ana Fikir"_s, u"İş - Güç"_s,   u"12"_s,
                                        u"Akşam"_s, u" Sabah "_s,   u"\"tırnak\""_s, u"ğüşıöç ĞÜŞİÖÇ"_s,
                                        u"a::b"_s,  u"null"_s,      u"Tarih-1"_s,    u"Öğleden sonra"_s};
        return kTexts.at(below(int(kTexts.size())));
    }
    std::optional<QString> optionalText() { return coin() ? std::optional(text()) : std::nullopt; }

    double real()
    {
        static const double kReals[] = {0.0,
                                        3.0,
                                        -1.25,
                                        12.5,
                                        1e-7,
                                        123456.789,
                                        0.1 + 0.2,
                                        std::numeric_limits<double>::quiet_NaN(),
                                        std::numeric_limits<double>::infinity(),
                                        -0.0};
        return kReals[below(int(std::size(kReals)))];
    }
    std::optional<double> optionalReal() { return coin() ? std::optional(real()) : std::nullopt; }
    int whole() { return below(400) - 50; }
    std::optional<int> optionalWhole() { return coin() ? std::optional(whole()) : std::nullopt; }

    DateTime time()
    {
        const std::int64_t micros = 1'700'000'000'000'000 + std::int64_t(below(1 << 30)) * 1'000'003;
        return DateTime::fromEpochMicros(micros, coin());
    }
    std::optional<DateTime> optionalTime() { return coin() ? std::optional(time()) : std::nullopt; }

    OrderedMap<double> nets()
    {
        OrderedMap<double> out;
        for (int i = below(4); i > 0; --i)
            out.insert(text(), real());
        return out;
    }

    template <class T, class Make> QList<T> listOf(int most, Make make)
    {
        QList<T> out;
        for (int i = below(most + 1); i > 0; --i)
            out.append(make());
        return out;
    }

    NetRecord netRecord()
    {
        NetRecord out;
        out.id = text();
        out.examType = text();
        out.field = optionalText();
        out.date = time();
        out.scores = nets();
        for (int i = below(3); i > 0; --i)
            out.details.insert(text(), NetLessonResult{whole(), whole(), whole(), real()});
        out.note = text();
        return out;
    }

    ExamAnalysisRecord analysis()
    {
        ExamAnalysisRecord out;
        out.id = text();
        out.examType = text();
        out.field = optionalText();
        out.createdAt = time();
        out.lessons = listOf<LessonAnalysis>(3, [this] {
            return LessonAnalysis{text(), listOf<TopicIssue>(3, [this] {
                                      return TopicIssue{text(), coin(), coin(), coin()};
                                  })};
        });
        return out;
    }

    ManualProgramBlock manualBlock()
    {
        ManualProgramBlock out;
        out.id = text();
        out.dayName = text();
        out.startTime = coin() ? u"23:30"_s : text();
        out.durationMinutes = whole();
        out.lessonName = text();
        out.topicName = text();
        out.studyType = text();
        out.questionTarget = optionalWhole();
        out.note = text();
        return out;
    }

    CoachNote note()
    {
        CoachNote out;
        out.id = text();
        out.title = text();
        out.description = text();
        out.category = CoachNoteCategoryInfo::values().at(below(5));
        out.priority = CoachNotePriorityInfo::values().at(below(2));
        out.reminderAt = optionalTime();
        out.repeat = CoachNoteRepeatInfo::values().at(below(3));
        out.completedAt = optionalTime();
        out.createdAt = time();
        out.updatedAt = time();
        return out;
    }

    UserStudyProfile profile()
    {
        UserStudyProfile out;
        out.examType = text();
        out.selectedField = optionalText();
        out.targetNet = real();
        out.tytTargetNet = optionalReal();
        out.aytTargetNet = optionalReal();
        out.currentNets = nets();
        out.dailyStudyHours = real();
        out.availableTimes = listOf<QString>(3, [this] { return text(); });
        out.studyStyle = text();
        for (int i = below(3); i > 0; --i)
            out.lessonTopicsCompleted.insert(text(), coin());
        return out;
    }

    WeeklyStudyPlan plan()
    {
        WeeklyStudyPlan::Extras extras;
        extras.id = text();
        extras.createdAt = time();
        extras.qualityScore = real();
        extras.coachEdited = coin();
        extras.coachEditedAt = optionalTime();
        const QList<DailyStudyPlan> days = listOf<DailyStudyPlan>(3, [this] {
            return DailyStudyPlan{text(), listOf<StudyPlanBlock>(3, [this] {
                                      StudyPlanBlock block;
                                      block.startTime = text();
                                      block.endTime = text();
                                      block.title = text();
                                      block.studyType = text();
                                      block.topicName = text();
                                      block.durationMinutes = whole();
                                      block.questionTarget = optionalWhole();
                                      block.isBreak = coin();
                                      return block;
                                  })};
        });
        return WeeklyStudyPlan(profile(), days, text(), coin(), extras);
    }

private:
    RandomSource &m_random;
};

} // namespace

CoachStudent randomStudent(RandomSource &random)
{
    Draw draw(random);
    CoachStudent out;
    out.id = draw.text();
    out.name = draw.text();
    out.examType = draw.coin() ? u"TYT + AYT"_s : draw.text();
    out.examYear = draw.coin() ? std::optional(2024 + draw.below(8)) : std::nullopt;
    out.selectedField = draw.optionalText();
    out.grade = draw.text();
    out.note = draw.text();
    out.targetNet = draw.real();
    out.tytTargetNet = draw.optionalReal();
    out.aytTargetNet = draw.optionalReal();
    out.dailyStudyHours = draw.real();
    out.availableTimes = draw.listOf<QString>(3, [&draw] { return draw.text(); });
    out.studyStyle = draw.text();
    out.smartAnalysisNets = draw.nets();
    for (int i = draw.below(4); i > 0; --i)
        out.topicStatuses.insert(draw.text(), draw.text());
    out.netRecords = draw.listOf<NetRecord>(3, [&draw] { return draw.netRecord(); });
    out.examAnalyses = draw.listOf<ExamAnalysisRecord>(3, [&draw] { return draw.analysis(); });
    out.manualBlocks = draw.listOf<ManualProgramBlock>(3, [&draw] { return draw.manualBlock(); });
    out.coachNotes = draw.listOf<CoachNote>(3, [&draw] { return draw.note(); });
    if (draw.coin())
        out.generatedPlan = draw.plan();
    out.createdAt = draw.time();
    out.updatedAt = draw.time();
    return out;
}

} // namespace record_testing
