#include "counselling/filter_choice.h"

#include <algorithm>

using namespace Qt::StringLiterals;

QString lowerOneToOne(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        // Qt leaves İ to its two-character special casing; its one-to-one lower case is i.
        if (c == U'\u0130')
            out.append(u'i');
        else
            out.append(QChar::fromUcs4(QChar::toLower(c)));
    }
    return out;
}

QString filterSummary(const QStringList &chosenLabels)
{
    if (chosenLabels.isEmpty())
        return u"Tümü"_s;
    if (chosenLabels.size() == 1)
        return chosenLabels.constFirst();
    return QString::number(chosenLabels.size()) + u" seçim"_s;
}

QList<int> orderedFilterItems(const QStringList &labels, const QList<bool> &chosen, const QString &search)
{
    const QString needle = lowerOneToOne(search.trimmed());
    QList<int> out;
    QStringList lower;
    lower.reserve(labels.size());
    for (int i = 0; i < labels.size(); ++i) {
        lower.append(lowerOneToOne(labels.at(i)));
        if (needle.isEmpty() || lower.constLast().contains(needle))
            out.append(i);
    }
    std::stable_sort(out.begin(), out.end(), [&](int a, int b) {
        const bool ca = chosen.value(a);
        const bool cb = chosen.value(b);
        if (ca != cb)
            return ca;
        return lower.at(a) < lower.at(b);
    });
    return out;
}

int filterMenuWidth(int buttonWidth)
{
    return std::max(buttonWidth, 260);
}

int filterMenuHeight(bool hasSearch)
{
    return hasSearch ? 380 : 330;
}
