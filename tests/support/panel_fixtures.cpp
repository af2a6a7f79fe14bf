#include "support/panel_fixtures.h"

#include "store/uuid_rules.h"
#include "support/ui_test_support.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace panel_fixtures {

CoachStudent student(const QString &id, const QString &name, const QString &examType, int year, const DateTime &now)
{
    CoachStudent s;
    s.id = id;
    s.name = name;
    s.examType = examType;
    if (year)
        s.examYear = year;
    if (examType == u"AYT"_s || examType == u"TYT + AYT"_s)
        s.selectedField = u"Sayısal"_s;
    s.createdAt = now;
    s.updatedAt = now;
    return s;
}

QList<CoachNote> overdueNotes(int count, const DateTime &now)
{
    QList<CoachNote> notes;
    for (int i = 0; i < count; ++i) {
        CoachNote note;
        note.id = u"note-%1"_s.arg(i);
        note.title = u"Deneme sonucunu konuş"_s;
        note.reminderAt = now.addDays(-1);
        note.createdAt = now.addDays(-3);
        note.updatedAt = note.createdAt;
        notes.append(note);
    }
    return notes;
}

QList<CoachStudent> dozenStudents(const DateTime &now)
{
    struct Row {
        const char16_t *id;
        const char16_t *name;
        const char16_t *exam;
        int year;
        const char16_t *grade;
        int attention;
    };
    const Row rows[] = {
        {u"s01", u"Zeynep Arslan", u"TYT + AYT", 2027, u"12", 2},
        {u"s02", u"Çağla Demir", u"LGS", 2027, u"8", 0},
        {u"s03", u"Mehmet Ali Yılmaz", u"AYT", 2027, u"Mezun", 7},
        {u"s04", u"İpek Şahin", u"TYT", 2028, u"11", 0},
        {u"s05", u"Işık Koç", u"KPSS", 2026, u"", 0},
        {u"s06", u"Oğuz Kaya", u"TYT + AYT", 2027, u"12", 1},
        {u"s07", u"Ömer Çelik", u"LGS", 2028, u"7", 0},
        {u"s08", u"Şule Aydın", u"TYT", 2027, u"12", 0},
        {u"s09", u"Sude Öztürk", u"AYT", 2027, u"12", 0},
        {u"s10", u"Cem Erdoğan", u"TYT", 2029, u"10", 150},
        {u"s11", u"Deniz Yıldız", u"KPSS", 2027, u"Önlisans", 0},
        {u"s12", u"Tuna Güneş", u"LGS", 2027, u"8", 0},
    };
    QList<CoachStudent> out;
    for (const Row &row : rows) {
        // Newest update first, as the store loads them.
        const DateTime updated = now.addMins(-int(out.size()));
        CoachStudent s = student(QString::fromUtf16(row.id), QString::fromUtf16(row.name), QString::fromUtf16(row.exam),
                                 row.year, updated);
        s.grade = QString::fromUtf16(row.grade);
        s.coachNotes = overdueNotes(row.attention, now);
        out.append(s);
    }
    return out;
}

QList<CoachStudent> withUuids(QList<CoachStudent> students)
{
    for (CoachStudent &student : students)
        student.id = uuids::newUuid();
    return students;
}

CoachAppointment appointment(const QString &id, const QString &studentId, const DateTime &start)
{
    CoachAppointment a;
    a.id = id;
    a.studentId = studentId;
    a.startAt = start;
    a.endAt = start.addMins(45);
    a.createdAt = start;
    a.updatedAt = start;
    return a;
}

void saveWithDialog(QWidget *window, QWidget *dialog, const QString &name)
{
    QImage image = window->grab().toImage();
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(15, 23, 42, 90));
    const QImage front = dialog->grab().toImage();
    const QPoint at((image.width() - front.width()) / 2, (image.height() - front.height()) / 2);
    painter.drawImage(at, front);
    painter.end();
    ui_testing::saveImage(image, name);
}

} // namespace panel_fixtures
