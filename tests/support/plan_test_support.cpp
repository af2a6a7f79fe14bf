#include "support/plan_test_support.h"

#include "catalog/exam_config_service.h"

using namespace Qt::StringLiterals;

namespace plan_testing {

QString ExamChoice::label() const
{
    return field ? examType + u" / "_s + *field : examType;
}

QList<ExamChoice> examChoices()
{
    const QStringList fields{u"Sayısal"_s, u"Eşit Ağırlık"_s, u"Sözel"_s};
    QList<ExamChoice> out{{u"LGS"_s, std::nullopt},
                          {u"TYT"_s, std::nullopt},
                          {u"KPSS"_s, std::nullopt},
                          {u"AYT"_s, std::nullopt}};
    for (const QString &exam : {u"AYT"_s, u"TYT + AYT"_s})
        for (const QString &field : fields)
            out.append({exam, field});
    return out;
}

QList<QStringList> windowChoices()
{
    const QStringList all{u"Sabah"_s, u"Öğleden sonra"_s, u"Akşam"_s};
    QList<QStringList> out;
    for (int mask = 0; mask < 8; ++mask) {
        QStringList times;
        for (int i = 0; i < 3; ++i)
            if (mask & (1 << i))
                times.append(all[i]);
        out.append(times);
    }
    return out;
}

UserStudyProfile profileFor(const ExamChoice &exam, double dailyHours, const QStringList &times,
                            double netShare, double targetShare)
{
    UserStudyProfile profile;
    profile.examType = exam.examType;
    profile.selectedField = exam.field;
    profile.targetNet =
        targetShare * ExamConfigService::getTotalMaxNetForExamAndField(exam.examType, exam.field);
    const QList<ExamLessonConfig> lessons =
        ExamConfigService::getLessonsForExamAndField(exam.examType, exam.field);
    for (qsizetype i = 0; i < lessons.size(); ++i) {
        profile.currentNets.insert(lessons[i].name, netShare * lessons[i].maxNet);
        profile.lessonTopicsCompleted.insert(lessons[i].name, i % 2 == 0);
    }
    profile.dailyStudyHours = dailyHours;
    profile.availableTimes = times;
    return profile;
}

QString describe(const WeeklyStudyPlan &plan)
{
    QString out;
    for (const DailyStudyPlan &day : plan.days) {
        out += day.dayName + u':';
        for (const StudyPlanBlock &block : day.blocks)
            out += u' ' + block.startTime + u'-' + block.endTime + u' ' + block.title + u" [" +
                   block.studyType + u']';
        out += u'\n';
    }
    return out;
}

} // namespace plan_testing
