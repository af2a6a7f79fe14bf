#include "panel/student_list_service.h"

#include <QStringList>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace StudentListService {

namespace {

constexpr char16_t kDottedCapitalI = u'\u0130';
constexpr char16_t kDotlessSmallI = u'\u0131';
const QString kAlphabet = u"abcçdefgğhıijklmnoöprsştuüvyz"_s;

// QChar::toLower leaves "İ" as it is, so it is mapped here.
QChar lowerUnit(QChar c)
{
    if (c.unicode() == kDottedCapitalI)
        return QChar(u'i');
    return c.toLower();
}

int rank(QChar c)
{
    // Sorting hundreds of names ranks thousands of characters: the alphabet's letters by table.
    static const std::array<int, 0x180> table = [] {
        std::array<int, 0x180> out{};
        for (std::size_t unit = 0; unit < out.size(); ++unit) {
            const qsizetype index = kAlphabet.indexOf(QChar(char16_t(unit)));
            out[unit] = index >= 0 ? int(index) : int(unit) + 29;
        }
        return out;
    }();
    const char16_t unit = c.unicode();
    return unit < table.size() ? table[unit] : int(unit) + 29;
}

int comparePrepared(const QString &left, const QString &right)
{
    const qsizetype common = std::min(left.size(), right.size());
    for (qsizetype i = 0; i < common; ++i) {
        const int difference = rank(left[i]) - rank(right[i]);
        if (difference != 0)
            return difference;
    }
    return int(left.size() - right.size());
}

QString prepareForOrder(const QString &text)
{
    QString out = text.trimmed();
    for (QChar &c : out) {
        if (c == u'I')
            c = QChar(kDotlessSmallI);
        else
            c = lowerUnit(c);
    }
    return out;
}

} // namespace

QString foldLower(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = lowerUnit(c);
    return out;
}

int compareTurkishText(const QString &a, const QString &b)
{
    return comparePrepared(prepareForOrder(a), prepareForOrder(b));
}

QString initials(const QString &name)
{
    const QStringList parts = name.simplified().split(u' ', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return u"?"_s;
    QString out(parts.first().front().toUpper());
    if (parts.size() > 1)
        out += parts.last().front().toUpper();
    return out;
}

QList<qsizetype> turkishOrder(const QList<CoachStudent> &students)
{
    // Each name is prepared once, not at every comparison.
    QList<QString> keys;
    keys.reserve(students.size());
    QList<qsizetype> order;
    order.reserve(students.size());
    for (qsizetype i = 0; i < students.size(); ++i) {
        keys.append(prepareForOrder(students[i].name));
        order.append(i);
    }
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const int compared = comparePrepared(keys[a], keys[b]);
        return compared != 0 ? compared < 0 : students[a].id < students[b].id;
    });
    return order;
}

QString searchQuery(const QString &searchText)
{
    return foldLower(searchText.trimmed());
}

bool matchesQuery(const CoachStudent &student, const QString &query)
{
    return query.isEmpty() || foldLower(student.name).contains(query) ||
           foldLower(student.displayExamName()).contains(query);
}

QList<CoachStudent> filteredStudents(const QList<CoachStudent> &students, const QString &searchText)
{
    // Filtering keeps the sorted order, so sorting all and then filtering gives the same list.
    const QString query = searchQuery(searchText);
    QList<CoachStudent> out;
    for (const qsizetype index : turkishOrder(students))
        if (matchesQuery(students[index], query))
            out.append(students[index]);
    return out;
}

QString examLine(const CoachStudent &student)
{
    QStringList parts{student.displayExamName()};
    if (student.examYear)
        parts.append(QString::number(*student.examYear));
    const QString grade = student.grade.trimmed();
    if (!grade.isEmpty())
        parts.append(grade);
    QString line = parts.join(u"  ·  "_s);
    if (!student.examYear)
        line += u"  ·  Sınav yılı seçilmedi"_s;
    return line;
}

QString attentionBadgeText(int count)
{
    return count > 99 ? u"99+"_s : QString::number(count);
}

} // namespace StudentListService
