/*
 * Builds students and weekly plans for the programme tests, and finds and drives the grid's
 * widgets. Blocks from block() go into week(), and studentWith() puts the finished plan on a
 * student; generatedStudent() instead fills in a profile and runs the analyser and the plan
 * generator on it. sectionOf() finds the section that dragOver() sends its events to, while day()
 * and studyBlocks() read a plan back. Plans and students share one fixed clock, so their dates
 * don't depend on the day the tests run.
 */
#include "weekly_program_test_support.h"

#include "engine/smart_study_analyzer.h"
#include "engine/study_plan_generator.h"
#include "engine/weekly_plan_editor_service.h"
#include "widgets/staged_build.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Made on first use and kept until the program ends, so the returned reference stays valid. The
// moment is a Monday, 14 December 2026, at 9:00.
const FixedClock &planClock()
{
    static const FixedClock clock(DateTime::fromParts(2026, 12, 14, 9, 0));
    return clock;
}

} // namespace

StudyPlanBlock weekly_testing::block(const QString &start, int minutes, const QString &title, const QString &type,
                                     const QString &topic, std::optional<int> questions)
{
    return WeeklyPlanEditorService::blockWithTiming(WeeklyPlanEditorService::parseClockMinutes(start), minutes, title,
                                                    type, topic, questions);
}

// Copies the values as given, with no check of the day name or the start time.
ManualProgramBlock weekly_testing::manualBlock(const QString &id, const QString &day, const QString &start,
                                              int minutes, const QString &lesson, const QString &type,
                                              const QString &topic)
{
    ManualProgramBlock block;
    block.id = id;
    block.dayName = day;
    block.startTime = start;
    block.durationMinutes = minutes;
    block.lessonName = lesson;
    block.studyType = type;
    block.topicName = topic;
    return block;
}

// Gives seven days from Monday to Sunday whatever the order of `days`; with only "Cuma" passed,
// the other six are empty. Names must match the list exactly, and a misspelt one is dropped
// without a message.
WeeklyStudyPlan weekly_testing::week(const QList<std::pair<QString, QList<StudyPlanBlock>>> &days)
{
    static const QStringList names{u"Pazartesi"_s, u"Salı"_s, u"Çarşamba"_s, u"Perşembe"_s,
                                   u"Cuma"_s,      u"Cumartesi"_s, u"Pazar"_s};
    QList<DailyStudyPlan> list;
    for (const QString &name : names) {
        DailyStudyPlan day{name, {}};
        for (const auto &[dayName, blocks] : days)
            if (dayName == name)
                day.blocks = WeeklyPlanEditorService::withAutoBreaks(blocks);
        list.append(day);
    }
    UserStudyProfile profile;
    profile.examType = u"TYT"_s;
    WeeklyStudyPlan::Extras extras;
    extras.id = u"1765875600000"_s;
    return WeeklyStudyPlan(profile, list, u"Deneme planı"_s, true, extras, planClock());
}

CoachStudent weekly_testing::studentWith(std::optional<WeeklyStudyPlan> plan, const QString &examType)
{
    CoachStudent student = CoachStudent::empty(planClock());
    // The id is the same for each student built here, so a test that needs two must change one of
    // them.
    student.id = u"student-1"_s;
    student.name = u"Ayşe Yılmaz"_s;
    student.examType = examType;
    student.examYear = 2027;
    student.generatedPlan = std::move(plan);
    return student;
}

CoachStudent weekly_testing::generatedStudent()
{
    CoachStudent student = studentWith(std::nullopt);
    student.dailyStudyHours = 4;
    student.availableTimes = {u"Öğleden sonra"_s, u"Akşam"_s};
    student.targetNet = 85;
    OrderedMap<double> nets;
    const QList<std::pair<QString, double>> values{
        {u"Türkçe"_s, 24}, {u"Matematik"_s, 14.5}, {u"Sosyal Bilimler"_s, 11}, {u"Fen Bilimleri"_s, 6.25}};
    for (const auto &[lesson, net] : values)
        nets.insert(lesson, net);
    // The profile is taken from the student, so the hours, times and target have to be set before
    // this call.
    const UserStudyProfile profile = student.toStudyProfile(nets);
    // The empty optional means there is no previous profile to analyse against.
    student.generatedPlan =
        StudyPlanGenerator::generate(SmartStudyAnalyzer().analyzeWithPreviousProfile(profile, std::nullopt), planClock());
    return student;
}

// The reference points into `plan`, so the plan must outlive it; don't pass a temporary and keep
// the result.
const DailyStudyPlan &weekly_testing::day(const WeeklyStudyPlan &plan, const QString &dayName)
{
    for (const DailyStudyPlan &each : plan.days)
        if (each.dayName == dayName)
            return each;
    // Ends the whole test program, as there is no day to return a reference to.
    qFatal("no such day");
}

QList<StudyPlanBlock> weekly_testing::studyBlocks(const WeeklyStudyPlan &plan, const QString &dayName)
{
    QList<StudyPlanBlock> out;
    for (const StudyPlanBlock &each : day(plan, dayName).blocks)
        if (!each.isBreak)
            out.append(each);
    return out;
}

void weekly_testing::dragOver(TimeSectionArea *section, const DraggedProgramBlock &dragged, const QPoint &point, bool drop)
{
    // The events hold only a plain pointer to this data, so it has to live until the last one has
    // been handled. sendEvent() delivers at once, which makes that the end of this function.
    std::unique_ptr<QMimeData> mime(dragged.toMimeData());
    QDragEnterEvent enter(point, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(section, &enter);
    QDragMoveEvent move(point, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(section, &move);
    // Without a drop no leave event follows, so the section stays as the move left it and a test
    // can look at it in mid-drag.
    if (drop) {
        QDropEvent event(QPointF(point), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(section, &event);
    }
}

TimeSectionArea *weekly_testing::sectionOf(WeeklyProgramGrid *grid, const QString &dayName, ProgramTimePeriod period)
{
    // The columns' blocks come in stages.
    StagedBuild::finishAll(grid);
    for (DayColumn *column : grid->columns())
        for (TimeSectionArea *section : column->sections())
            if (section->dayName() == dayName && section->period() == period)
                return section;
    return nullptr;
}

// Accepts a null section, so the result of sectionOf() can be passed straight in. The match is
// case-sensitive and the first card wins; an empty prefix matches whichever card comes first.
BlockCard *weekly_testing::cardOf(TimeSectionArea *section, const QString &titleStart)
{
    if (!section)
        return nullptr;
    for (BlockCard *card : section->cards())
        if (card->block().title.startsWith(titleStart))
            return card;
    return nullptr;
}

