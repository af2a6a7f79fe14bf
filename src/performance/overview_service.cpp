#include "performance/overview_service.h"

#include "base/formatters.h"
#include "catalog/exam_config_service.h"
#include "catalog/topic_presentation_service.h"
#include "performance/exam_analysis_figures.h"
#include "performance/topic_tracking_service.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString kCombined = QStringLiteral("TYT + AYT");
const QString kTyt = QStringLiteral("TYT");
const QString kAyt = QStringLiteral("AYT");

QString twoDigits(int value) { return QString::number(value).rightJustified(2, u'0'); }

} // namespace

double LessonPerformance::ratio() const
{
    if (!(maxNet > 0))
        return 0;
    const double value = currentNet / maxNet;
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

double TopicProgressRowData::ratio() const
{
    return topics > 0 ? double(completedTopics) / double(topics) : 0.0;
}

IssueOverview &IssueOverview::operator+=(const IssueOverview &other)
{
    wrongCount += other.wrongCount;
    blankCount += other.blankCount;
    return *this;
}

int AnalysisLessonGroup::wrongCount() const
{
    return int(std::count_if(details.begin(), details.end(), [](const AnalysisTopicDetail &d) { return d.wrong; }));
}

int AnalysisLessonGroup::blankCount() const
{
    return int(std::count_if(details.begin(), details.end(), [](const AnalysisTopicDetail &d) { return d.blank; }));
}

namespace OverviewService {

bool isRelevantNetRecord(const CoachStudent &student, const NetRecord &record)
{
    if (student.examType == kCombined) {
        if (record.examType == kTyt)
            return true;
        return record.examType == kAyt && record.field == student.selectedField;
    }
    if (record.examType != student.examType)
        return false;
    return record.examType != kAyt || record.field == student.selectedField;
}

bool hasRelevantNetRecords(const CoachStudent &student)
{
    return std::any_of(student.netRecords.begin(), student.netRecords.end(),
                       [&student](const NetRecord &record) { return isRelevantNetRecord(student, record); });
}

OrderedMap<double> effectiveCurrentNets(const CoachStudent &student)
{
    if (!hasRelevantNetRecords(student) && !student.smartAnalysisNets.isEmpty())
        return student.smartAnalysisNets;
    return student.currentNets();
}

QList<NetChartPoint> overviewNetPoints(const CoachStudent &student)
{
    QList<NetRecord> records;
    for (const NetRecord &record : student.netRecords)
        if (isRelevantNetRecord(student, record))
            records.append(record);
    std::stable_sort(records.begin(), records.end(), [](const NetRecord &a, const NetRecord &b) {
        if (const auto order = a.date <=> b.date; order != 0)
            return order < 0;
        return a.id < b.id;
    });
    QList<NetChartPoint> points;
    points.reserve(records.size());
    for (const NetRecord &record : records)
        points.append({NetAnalysisService::pointLabel(record.date), record.totalNet()});
    if (!points.isEmpty())
        return points;

    const auto &smart = student.smartAnalysisNets;
    const bool anySmartNet =
        std::any_of(smart.begin(), smart.end(), [](const auto &entry) { return entry.second != 0; });
    if (!anySmartNet)
        return points;
    double sum = 0;
    for (const auto &entry : effectiveCurrentNets(student))
        sum += entry.second;
    points.append({u"Güncel"_s, sum});
    return points;
}

QString netTrendSubtitle(qsizetype pointCount)
{
    if (pointCount <= 0)
        return u"Toplam net değişimi"_s;
    return u"Son "_s + QString::number(pointCount) + u" kayıt · toplam net seyri"_s;
}

QList<LessonPerformance> lessonPerformances(const CoachStudent &student, const OrderedMap<double> &nets)
{
    QList<LessonPerformance> out;
    const auto &field = student.selectedField;
    for (const ExamLessonConfig &lesson :
         ExamConfigService::getAnalysisLessonsForExamAndField(student.examType, field)) {
        double current = 0;
        for (const QString &raw : ExamConfigService::getRawLessonNamesForDisplay(student.examType, field, lesson.name))
            current += nets.value(raw, 0.0);
        out.append({lesson.name, current, lesson.maxNet});
    }
    return out;
}

QList<TopicProgressRowData> topicProgressRows(const CoachStudent &student)
{
    QList<TopicProgressRowData> rows;
    for (const QString &lesson : student.examLessonNames()) {
        const LessonTopicStats stats = TopicTrackingService::statsForLesson(student, lesson);
        if (stats.total > 0)
            rows.append({lesson, stats.done, stats.total});
    }
    return rows;
}

int totalTopicCount(const CoachStudent &student)
{
    int total = 0;
    for (const TopicProgressRowData &row : topicProgressRows(student))
        total += row.topics;
    return total;
}

int completedTopicCount(const CoachStudent &student)
{
    int completed = 0;
    for (const TopicProgressRowData &row : topicProgressRows(student))
        completed += row.completedTopics;
    return std::clamp(completed, 0, totalTopicCount(student));
}

IssueOverview issueOverview(const ExamAnalysisRecord &record)
{
    return {recordWrongCount(record), recordBlankCount(record)};
}

IssueOverview issueOverviewForRecords(const QList<ExamAnalysisRecord> &records)
{
    IssueOverview sum;
    for (const ExamAnalysisRecord &record : records)
        sum += issueOverview(record);
    return sum;
}

QList<AnalysisLessonGroup> analysisLessonGroups(const ExamAnalysisRecord &record)
{
    QList<AnalysisLessonGroup> groups;
    groups.reserve(record.lessons.size());
    for (const LessonAnalysis &lesson : record.lessons) {
        AnalysisLessonGroup group{lesson.lessonName, {}};
        for (const TopicIssue &topic : lesson.selectedTopics)
            group.details.append(
                {TopicPresentationService::displayName(lesson.lessonName, topic.topicName), topic.wrong, topic.blank});
        groups.append(group);
    }
    return groups;
}

QString olderAnalysesText(qsizetype analysisCount)
{
    if (analysisCount <= kListedAnalyses)
        return {};
    return QString::number(analysisCount - kListedAnalyses) + u" eski analiz Deneme Analizi sayfasında."_s;
}

QColor lessonColor(const QString &lessonName)
{
    // The default mapping, not the Turkish one: "İ" becomes "i" with a combining dot, so
    // "İnkılap Tarihi" still finds "tarih" and "İngilizce" finds nothing.
    const QString name = lessonName.toLower();
    const auto containsAny = [&name](std::initializer_list<QStringView> words) {
        return std::any_of(words.begin(), words.end(), [&name](QStringView word) { return name.contains(word); });
    };
    if (containsAny({u"matematik", u"geometri"}))
        return QColor(0x25, 0x63, 0xEB);
    if (containsAny({u"türkçe", u"edebiyat", u"paragraf"}))
        return QColor(0xDB, 0x27, 0x77);
    if (containsAny({u"fen", u"fizik", u"kimya", u"biyoloji"}))
        return QColor(0x16, 0x87, 0x6C);
    if (containsAny({u"sosyal", u"tarih", u"coğrafya", u"felsefe", u"din"}))
        return QColor(0x74, 0x55, 0xC3);
    return QColor(0xD9, 0x77, 0x06);
}

int wholePercent(double ratio)
{
    const double scaled = ratio * 100.0;
    return std::isfinite(scaled) ? int(std::lround(scaled)) : 0;
}

FollowUpVisual followUpVisual(std::optional<CoachNoteTiming> timing)
{
    if (!timing)
        return {QColor(0xEF, 0xF6, 0xFF), QColor(0x25, 0x63, 0xEB), u"Koç Notu"_s};
    switch (*timing) {
    case CoachNoteTiming::overdue:
        return {QColor(0xFF, 0xF0, 0xF0), QColor(0xD6, 0x45, 0x45), u"Geciken takip"_s};
    case CoachNoteTiming::today:
        return {QColor(0xFF, 0xF7, 0xE8), QColor(0xD9, 0x77, 0x06), u"Bugün yapılacak"_s};
    case CoachNoteTiming::upcoming:
        return {QColor(0xEF, 0xF6, 0xFF), QColor(0x25, 0x63, 0xEB), u"Yaklaşan takip"_s};
    case CoachNoteTiming::undated:
    case CoachNoteTiming::completed:
        break;
    }
    // A completed note is never the shown one; it would read like a note without a date.
    return {QColor(0xF8, 0xFA, 0xFC), QColor(0x64, 0x74, 0x8B), u"Son koç notu"_s};
}

QString followUpMeta(const CoachNote &note)
{
    QStringList parts{CoachNoteCategoryInfo::label(note.category)};
    if (note.reminderAt) {
        const DateTime local = note.reminderAt->toLocal();
        parts.append(formatDate(local) + u" · "_s + twoDigits(local.hour()) + u':' + twoDigits(local.minute()));
    } else {
        parts.append(u"Tarihsiz not"_s);
    }
    const QString description = note.description.trimmed();
    if (!description.isEmpty())
        parts.append(description);
    return parts.join(u"  •  "_s);
}

QString dayMonthDate(const DateTime &date)
{
    return twoDigits(date.day()) + u'.' + twoDigits(date.month());
}

} // namespace OverviewService
