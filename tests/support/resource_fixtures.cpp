/*
 * Builds a fixed resource library, a student and that student's progress records, so tests can
 * compare against known ids, counts and dates. Records refer to resources by id only, so the
 * personal ids used in assignments() have to match those appended in library(), apart from the one
 * left dangling on purpose. The lists are made afresh on each call in a fixed order, and ids()
 * reduces them to id lists that a test can compare in one step.
 */
#include "support/resource_fixtures.h"

using namespace Qt::StringLiterals;

namespace resource_fixtures {

// A constant instead of the clock, so the day offsets below land on the same dates in each run.
DateTime now()
{
    return DateTime::fromParts(2026, 3, 5, 14, 20);
}

CoachResource personal(const QString &id, const QString &name, const QString &publisher,
                       const QString &examType, const QString &lessonName, CoachResourceType type,
                       CoachResourceUnit unit, std::optional<int> totalUnits, std::optional<int> editionYear)
{
    CoachResource out;
    out.id = id;
    out.name = name;
    out.publisher = publisher;
    out.examType = examType;
    out.lessonName = lessonName;
    out.type = type;
    out.unit = unit;
    out.totalUnits = totalUnits;
    out.editionYear = editionYear;
    return out;
}

QList<CoachResource> library()
{
    using T = CoachResourceType;
    using U = CoachResourceUnit;
    // The catalogue leads, so the index of a personal resource depends on how many built-in ones
    // there are; look it up by id instead.
    QList<CoachResource> out = builtInResources();
    out.append(personal(u"personal-paragraf"_s, u"Paragrafın Ritmi"_s, u"Arı Yayıncılık"_s, u"TYT"_s,
                        u"Türkçe"_s, T::questionBank, U::test, 60, 2026));
    out.append(personal(u"personal-deneme"_s, u"TYT Genel Deneme Seti"_s, u"3D Yayınları"_s, u"TYT"_s,
                        u"Genel"_s, T::trialSet, U::trial, 12, 2025));
    out.append(personal(u"personal-fasikul"_s, u"Limit Türev Fasikülü"_s, u"Bilgi Sarmal"_s, u"AYT"_s,
                        u"Matematik"_s, T::booklet, U::page, 180));
    out.append(personal(u"personal-video"_s, u"Organik Kimya Kampı"_s, u"Hocalara Geldik"_s, u"AYT"_s,
                        u"Kimya"_s, T::videoCourse, U::video, std::nullopt));
    out.append(personal(u"personal-lgs"_s, u"LGS Fen Bilimleri Deneme"_s, u"Nartest"_s, u"LGS"_s,
                        u"Fen Bilimleri"_s, T::trialSet, U::trial, 20, 2026));
    out.append(personal(u"personal-kpss"_s, u"KPSS Tarih Bölüm Kitabı"_s, u"Yediiklim"_s, u"KPSS"_s,
                        u"Tarih"_s, T::other, U::section, 14));
    // Kept in a variable because personal() has no parameter for the archived flag.
    CoachResource old = personal(u"personal-eski"_s, u"Eski Geometri Föyü"_s, u"Karekök"_s, u"TYT"_s,
                                 u"Geometri"_s, T::booklet, U::page, 90, 2021);
    old.archived = true;
    out.append(old);
    return out;
}

// Creation is set 20 days before the update, so a record updated 40 days before 5 March 2026 (24
// January) was created on 4 January.
StudentResourceProgress record(const QString &id, const QString &studentId, const QString &resourceId,
                               int completedUnits, StudentResourceStatus status, const DateTime &updatedAt)
{
    StudentResourceProgress out;
    out.id = id;
    out.studentId = studentId;
    out.resourceId = resourceId;
    out.completedUnits = completedUnits;
    out.status = status;
    out.createdAt = updatedAt.addDays(-20);
    out.updatedAt = updatedAt;
    return out;
}

QList<StudentResourceProgress> assignments(const QString &studentId, const DateTime &at)
{
    using S = StudentResourceStatus;
    const DateTime t = at;
    QList<StudentResourceProgress> out;
    StudentResourceProgress fresh = record(u"progress-fresh"_s, studentId, u"meb-dort-dortluk-tyt-kimya"_s, 0,
                                           S::notStarted, t.addDays(-1));
    // startOfDay() drops the 14:20 of the default moment, leaving midnight on 11 March.
    fresh.nextCheckDate = t.addDays(6).startOfDay();
    out.append(fresh);
    StudentResourceProgress going =
        record(u"progress-going"_s, studentId, u"personal-paragraf"_s, 28, S::inProgress, t.addDays(-2));
    // The range starts at the unit after the 28 completed ones and spans eight units, 29 to 36,
    // within the resource's total of 60.
    going.weeklyTargetStart = 29;
    going.weeklyTargetEnd = 36;
    going.targetDate = t.addDays(30).startOfDay();
    going.nextCheckDate = t.addDays(3).startOfDay();
    going.note = u"Paragraf hızı arttı; her gün 2 test."_s;
    out.append(going);
    StudentResourceProgress late = record(u"progress-late"_s, studentId, u"meb-dort-dortluk-tyt-matematik"_s,
                                          41, S::inProgress, t.addDays(-9));
    // With the default moment the target was 1 March and the check 4 March, both past while the
    // status is still in progress. Only the end of the weekly range is set.
    late.targetDate = t.addDays(-4).startOfDay();
    late.nextCheckDate = t.addDays(-1).startOfDay();
    late.weeklyTargetEnd = 50;
    out.append(late);
    StudentResourceProgress done =
        record(u"progress-done"_s, studentId, u"personal-deneme"_s, 12, S::completed, t.addDays(-5));
    // This target date has passed as well, but all 12 of 12 units are done, so the record shows
    // whether lateness is judged by status and not by date alone.
    done.targetDate = t.addDays(-10).startOfDay();
    out.append(done);
    StudentResourceProgress stopped = record(
        u"progress-stopped"_s, studentId, u"meb-dort-dortluk-tyt-felsefe"_s, 9, S::stopped, t.addDays(-12));
    stopped.note = u"Öğrenci bu kaynağı zor buldu."_s;
    out.append(stopped);
    StudentResourceProgress free =
        record(u"progress-video"_s, studentId, u"personal-video"_s, 14, S::inProgress, t.addDays(-3));
    // The range has a start and no end, and the video resource has no total, so neither gives an
    // upper bound for the 14 completed units.
    free.weeklyTargetStart = 15;
    out.append(free);
    StudentResourceProgress shelved = record(
        u"progress-shelved"_s, studentId, u"meb-dort-dortluk-tyt-tarih"_s, 30, S::inProgress, t.addDays(-6));
    // Overdue by its date yet archived, so it tests which of the two conditions a filter applies.
    shelved.archived = true;
    shelved.targetDate = t.addDays(-2).startOfDay();
    out.append(shelved);
    // Here the record and its resource are both archived, unlike the shelved record above.
    StudentResourceProgress old =
        record(u"progress-old"_s, studentId, u"personal-eski"_s, 90, S::completed, t.addDays(-40));
    old.archived = true;
    out.append(old);
    // library() adds no personal resource with this id, so looking it up exercises the path where
    // a record has no resource.
    out.append(
        record(u"progress-gone"_s, studentId, u"personal-silinmis"_s, 7, S::inProgress, t.addDays(-1)));
    // The owner is fixed and does not follow `studentId`. It shares its resource with the
    // in-progress record above, so matching by resource alone would mix the two students; passing
    // "student-2" as `studentId` would remove that contrast.
    out.append(record(u"progress-other"_s, u"student-2"_s, u"personal-paragraf"_s, 12, S::inProgress,
                      t.addDays(-1)));
    return out;
}

// Order and duplicates are kept, so a comparison also checks sorting.
QStringList ids(const QList<CoachResource> &resources)
{
    QStringList out;
    for (const CoachResource &resource : resources)
        out.append(resource.id);
    return out;
}

QStringList ids(const QList<StudentResourceProgress> &records)
{
    QStringList out;
    for (const StudentResourceProgress &record : records)
        out.append(record.id);
    return out;
}

CoachStudent student(const QString &id)
{
    CoachStudent out;
    out.id = id;
    out.name = u"Elif Şahin"_s;
    out.examType = u"TYT"_s;
    out.examYear = 2027;
    // Counted from now() even when the assignments are built for another moment.
    out.createdAt = now().addDays(-60);
    out.updatedAt = now().addDays(-1);
    return out;
}

} // namespace resource_fixtures
