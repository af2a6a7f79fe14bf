#include "support/random_records.h"

#include <QStringList>

#include <functional>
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

namespace {

QString units(std::initializer_list<char16_t> list)
{
    return QString(reinterpret_cast<const QChar *>(list.begin()), qsizetype(list.size()));
}

DateTime when(int year, int month, int day, bool utc = false, int micro = 0)
{
    return DateTime::fromParts(year, month, day, 9, 30, 15, 250, micro, utc);
}

// A student with one record of every kind, for the others to change.
CoachStudent fullStudent()
{
    CoachStudent out;
    out.id = u"3f2b8c1e-5d4a-4e6f-9a7b-1c2d3e4f5a6b"_s;
    out.name = u"Elif Yıldız"_s;
    out.examType = u"TYT + AYT"_s;
    out.examYear = 2028;
    out.selectedField = u"Sayısal"_s;
    out.grade = u"12"_s;
    out.note = u"not"_s;
    out.targetNet = 95;
    out.tytTargetNet = 70.5;
    out.smartAnalysisNets = {{u"TYT Türkçe"_s, 28}, {u"AYT Fizik"_s, 7.5}};
    out.topicStatuses = {{u"TYT Türkçe::Paragraf"_s, u"Tamamlandı"_s},
                         {u"AYT Fizik::Optik::Aynalar"_s, u"Çalışılıyor"_s},
                         {u"Serbest"_s, u"Tekrar"_s},
                         {u"::"_s, u"Başlanmadı"_s},
                         {u"Tarih::"_s, u"bilinmez"_s}};
    NetRecord net;
    net.id = u"n1"_s;
    net.field = u"Sayısal"_s;
    net.date = when(2026, 3, 1, true);
    net.scores = {{u"Türkçe"_s, 30}, {u"Matematik"_s, 25.5}};
    net.details.insert(u"Türkçe"_s, NetLessonResult{32, 8, 0, 30});
    net.note = u"ilk"_s;
    out.netRecords = {net};
    ExamAnalysisRecord analysis;
    analysis.id = u"a1"_s;
    analysis.examType = u"TYT"_s;
    analysis.createdAt = when(2026, 2, 1);
    analysis.lessons = {LessonAnalysis{u"Türkçe"_s, {TopicIssue{u"Paragraf"_s, true, true, false}}}};
    out.examAnalyses = {analysis};
    ManualProgramBlock block;
    block.id = u"b1"_s;
    block.questionTarget = 40;
    out.manualBlocks = {block};
    CoachNote note;
    note.id = u"c1"_s;
    note.title = u"Veli görüşmesi"_s;
    note.category = CoachNoteCategory::parent;
    note.reminderAt = when(2026, 2, 10);
    note.createdAt = when(2026, 2, 1);
    note.updatedAt = when(2026, 2, 2, true, 7);
    out.coachNotes = {note};
    out.createdAt = when(2026, 1, 2);
    out.updatedAt = when(2026, 3, 4, true, 999);
    return out;
}

WeeklyStudyPlan planWith(const QString &text)
{
    UserStudyProfile profile;
    profile.examType = text;
    profile.currentNets = {{text, 12.25}, {u"Fizik"_s, -0.0}};
    profile.availableTimes = {text, u" "_s};
    profile.lessonTopicsCompleted = {{text, true}};
    StudyPlanBlock study;
    study.startTime = u"09:00"_s;
    study.endTime = u"10:00"_s;
    study.title = text + u" - Soru çözümü"_s;
    study.studyType = text;
    study.topicName = text;
    study.durationMinutes = 60;
    study.questionTarget = 20;
    StudyPlanBlock rest = study;
    rest.isBreak = true;
    rest.questionTarget = 0;
    WeeklyStudyPlan::Extras extras;
    extras.id = text;
    extras.createdAt = when(2026, 3, 2);
    extras.qualityScore = 71.123456789;
    extras.coachEditedAt = when(2026, 3, 3, true);
    return WeeklyStudyPlan(profile, {DailyStudyPlan{u"Pazartesi"_s, {study, rest}}}, text, false, extras);
}

} // namespace

std::vector<NamedStudent> awkwardStudents()
{
    constexpr double kLargest = std::numeric_limits<double>::max();
    std::vector<NamedStudent> out;
    const auto add = [&out](const char *name, const std::function<void(CoachStudent &)> &change) {
        CoachStudent student = fullStudent();
        change(student);
        out.push_back({name, std::move(student)});
    };
    add("a student with one record of every kind", [](CoachStudent &) {});
    add("an empty student", [](CoachStudent &s) { s = CoachStudent(); });
    add("reals at their limits", [&](CoachStudent &s) {
        s.targetNet = 1e21;
        s.tytTargetNet = 1e-7;
        s.aytTargetNet = -0.0;
        s.dailyStudyHours = std::numeric_limits<double>::denorm_min();
        s.smartAnalysisNets = {{u"a"_s, kLargest}, {u"b"_s, -kLargest}, {u"c"_s, 0.1 + 0.2}};
        s.netRecords[0].scores = {{u"a"_s, 0.1}, {u"b"_s, 0.2}, {u"c"_s, 1e20}};
        s.netRecords[0].details.insert(u"b"_s, NetLessonResult{0, 0, 0, -1.5e-300});
    });
    add("reals that are no numbers are written as zero", [](CoachStudent &s) {
        s.targetNet = std::numeric_limits<double>::quiet_NaN();
        s.tytTargetNet = std::numeric_limits<double>::infinity();
        s.dailyStudyHours = -std::numeric_limits<double>::infinity();
        s.smartAnalysisNets = {{u"a"_s, std::numeric_limits<double>::quiet_NaN()}};
        s.netRecords[0].scores = {{u"a"_s, std::numeric_limits<double>::infinity()}, {u"b"_s, 2.5}};
    });
    add("nets whose sum is beyond the largest real", [&](CoachStudent &s) {
        s.netRecords[0].scores = {{u"a"_s, kLargest}, {u"b"_s, kLargest}};
    });
    add("integers at their limits", [](CoachStudent &s) {
        s.examYear = std::numeric_limits<int>::min();
        s.netRecords[0].details.insert(u"x"_s, NetLessonResult{std::numeric_limits<int>::max(),
                                                               std::numeric_limits<int>::min(), -1, 0});
        s.manualBlocks[0].durationMinutes = std::numeric_limits<int>::min();
        s.manualBlocks[0].questionTarget = std::numeric_limits<int>::max();
    });
    add("texts with quotes, backslashes and controls", [](CoachStudent &s) {
        QString controls;
        for (char16_t c = 0; c < 0x20; ++c)
            controls.append(QChar(c));
        const QString odd = uR"(say "hi" \ back\slash / slash)"_s + controls + QChar(0x7f);
        s.name = odd;
        s.note = odd + odd;
        s.availableTimes = {odd, u"\t"_s};
        s.topicStatuses = {{odd + u"::"_s + odd, odd}, {u"a\"::\"b"_s, u"Tamamlandı"_s}};
        s.smartAnalysisNets = {{odd, 1}};
        s.netRecords[0].id = odd;
        s.netRecords[0].scores = {{odd, 1.0}};
        s.netRecords[0].note = odd;
        s.examAnalyses[0].lessons[0].lessonName = odd;
        s.coachNotes[0].description = odd;
        s.manualBlocks[0].note = odd;
        s.generatedPlan = planWith(odd);
    });
    add("Turkish letters and characters beyond two bytes", [](CoachStudent &s) {
        const QString text = u"Öğrenci ĞÜŞİÖÇ ğüşıöç € 中文 😀 ￿"_s;
        s.name = text;
        s.topicStatuses = {{text + u"::"_s + text, u"Çalışılıyor"_s}};
        s.netRecords[0].scores = {{text, 3.0}};
        s.coachNotes[0].title = text;
        s.generatedPlan = planWith(text);
    });
    add("lone surrogates in texts", [](CoachStudent &s) {
        const QString high = units({u'a', 0xd83d, u'b'});
        const QString low = units({u'c', u'd', u'e', u'f', u'g', u'h', u'i', u'j', 0xde00});
        s.name = high;
        s.note = low;
        s.topicStatuses = {{u"Ders::Konu"_s, high}};
        s.netRecords[0].note = low;
        s.coachNotes[0].title = high;
        s.generatedPlan = planWith(high);
    });
    add("map keys with lone surrogates that meet as UTF-8", [](CoachStudent &s) {
        const QString first = units({u'T', u':', u':', 0xd800});
        const QString second = units({u'T', u':', u':', 0xdbff});
        s.topicStatuses = {{first, u"Tamamlandı"_s}, {u"A::B"_s, u"Tekrar"_s}, {second, u"Çalışılıyor"_s}};
        s.smartAnalysisNets = {{first, 1.0}, {second, 2.0}};
        s.netRecords[0].scores = {{first, 1.5}, {u"Fizik"_s, 2.0}, {second, 4.0}};
        s.netRecords[0].details = {{first, NetLessonResult{1, 2, 3, 4}},
                                   {second, NetLessonResult{5, 6, 7, 8}}};
        s.generatedPlan = planWith(first);
    });
    add("an analysis with topics and lessons no reader keeps", [](CoachStudent &s) {
        ExamAnalysisRecord &analysis = s.examAnalyses[0];
        analysis.lessons = {LessonAnalysis{u"Fizik"_s, {TopicIssue{u"İş"_s, false, false, false},
                                                        TopicIssue{u""_s, true, true, true},
                                                        TopicIssue{u"Güç"_s, false, false, true}}},
                            LessonAnalysis{u""_s, {TopicIssue{u"x"_s, true, false, false}}},
                            LessonAnalysis{u"Kimya"_s, {TopicIssue{u"Mol"_s, false, false, false}}},
                            LessonAnalysis{u"Biyoloji"_s, {}}};
        analysis.field = std::nullopt;
    });
    add("missing optional values", [](CoachStudent &s) {
        s.examYear.reset();
        s.selectedField.reset();
        s.tytTargetNet.reset();
        s.aytTargetNet.reset();
        s.netRecords[0].field.reset();
        s.coachNotes[0].reminderAt.reset();
        s.coachNotes[0].completedAt.reset();
        s.manualBlocks[0].questionTarget.reset();
        s.generatedPlan.reset();
    });
    add("empty lists and maps", [](CoachStudent &s) {
        s.availableTimes = {u"  "_s};
        s.smartAnalysisNets = {};
        s.topicStatuses = {};
        s.netRecords[0].scores = {};
        s.netRecords[0].details = {};
        s.examAnalyses[0].lessons = {};
        s.manualBlocks = {};
        s.generatedPlan.reset();
    });
    add("a plan and no manual blocks", [](CoachStudent &s) {
        s.manualBlocks = {};
        s.generatedPlan = planWith(u"Matematik"_s);
    });
    add("neither a plan nor manual blocks", [](CoachStudent &s) {
        s.manualBlocks = {};
        s.generatedPlan.reset();
    });
    add("times before the common era and beyond four-digit years", [](CoachStudent &s) {
        s.createdAt = DateTime::fromParts(-44, 3, 15);
        s.updatedAt = DateTime::fromParts(12026, 1, 1, 0, 0, 0, 0, 1, true);
        s.netRecords[0].date = DateTime::fromParts(0, 1, 1);
        s.coachNotes[0].completedAt = DateTime::fromEpochMicros(-1, true);
    });
    return out;
}

} // namespace record_testing
