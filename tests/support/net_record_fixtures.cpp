#include "net_record_fixtures.h"

CoachStudent net_fixtures::student(const QString &examType, std::optional<QString> field, const Clock &clock)
{
    CoachStudent s = CoachStudent::empty(clock);
    s.name = QStringLiteral("Ece Demir");
    s.examType = examType;
    s.selectedField = std::move(field);
    s.examYear = 2027;
    return s;
}

NetRecord net_fixtures::record(const QString &exam, const DateTime &date, OrderedMap<double> scores,
                               std::optional<QString> field, const QString &id)
{
    NetRecord r;
    r.id = id.isEmpty() ? QString::number(date.epochMicros()) : id;
    r.examType = exam;
    r.field = std::move(field);
    r.date = date;
    r.scores = std::move(scores);
    return r;
}
