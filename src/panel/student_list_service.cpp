#include "panel/student_list_service.h"

#include <QStringList>

#include <algorithm>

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
    const qsizetype index = kAlphabet.indexOf(c);
    return index >= 0 ? int(index) : int(c.unicode()) + 29;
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
    const QString left = prepareForOrder(a);
    const QString right = prepareForOrder(b);
    const qsizetype common = std::min(left.size(), right.size());
    for (qsizetype i = 0; i < common; ++i) {
        const int difference = rank(left[i]) - rank(right[i]);
        if (difference != 0)
            return difference;
    }
    return int(left.size() - right.size());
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

QList<CoachStudent> filteredStudents(const QList<CoachStudent> &students, const QString &searchText)
{
    const QString query = foldLower(searchText.trimmed());
    QList<CoachStudent> out;
    for (const CoachStudent &student : students) {
        if (query.isEmpty() || foldLower(student.name).contains(query) ||
            foldLower(student.displayExamName()).contains(query))
            out.append(student);
    }
    std::stable_sort(out.begin(), out.end(), [](const CoachStudent &a, const CoachStudent &b) {
        const int order = compareTurkishText(a.name, b.name);
        return order != 0 ? order < 0 : a.id < b.id;
    });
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
