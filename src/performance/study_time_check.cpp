#include "performance/study_time_check.h"

#include "base/formatters.h"

#include <algorithm>
#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

struct TimeOption {
    QString text;
    int minutes;
};

const QList<TimeOption> &timeOptions()
{
    static const QList<TimeOption> options{{u"Sabah"_s, 240}, {u"Öğleden sonra"_s, 240}, {u"Akşam"_s, 300}};
    return options;
}

constexpr int kFallbackWindow = 300;

} // namespace

QString StudyTimeCheck::foldTimeText(const QString &time)
{
    // Texts written as UTF-8 and read back as Latin-1 somewhere upstream still name their option.
    QString text = time;
    text.replace(u"Ã¶"_s, u"o"_s).replace(u"Ã–"_s, u"o"_s);
    text.replace(u"ÄŸ"_s, u"g"_s);
    text.replace(u"ÅŸ"_s, u"s"_s).replace(u"Åž"_s, u"s"_s);
    text.replace(u"Ä±"_s, u"i"_s);
    text = text.toLower();
    text.replace(u'ö', u'o').replace(u'ğ', u'g').replace(u'ü', u'u').replace(u'ş', u's').replace(u'ı', u'i');
    return text;
}

int StudyTimeCheck::timeOptionIndex(const QString &time)
{
    const QList<TimeOption> &options = timeOptions();
    for (qsizetype i = 0; i < options.size(); ++i)
        if (options[i].text == time)
            return int(i);
    const QString folded = foldTimeText(time);
    if (folded.contains(u"sabah"_s))
        return 0;
    if (folded.contains(u"ogleden"_s))
        return 1;
    if (folded.contains(u"aksam"_s))
        return 2;
    return -1;
}

QList<int> StudyTimeCheck::selectedTimeWindowMinutes(const QStringList &availableTimes)
{
    const QStringList times = availableTimes.isEmpty() ? QStringList{u"Akşam"_s} : availableTimes;
    bool seen[3] = {false, false, false};
    for (const QString &time : times) {
        const int index = timeOptionIndex(time);
        if (index >= 0)
            seen[index] = true;
    }
    QList<int> windows;
    for (int i = 0; i < 3; ++i)
        if (seen[i])
            windows.append(timeOptions()[i].minutes);
    if (windows.isEmpty())
        windows.append(kFallbackWindow);
    return windows;
}

QList<int> StudyTimeCheck::splitMinutesIntoSlots(int minutes, int slotCount)
{
    const int count = std::max(1, slotCount);
    const int base = (minutes / count) / 5 * 5;
    QList<int> studySlots(count, base);
    int left = minutes - base * count;
    for (int i = 0; left >= 5; i = (i + 1) % count) {
        studySlots[i] += 5;
        left -= 5;
    }
    studySlots.removeIf([](int slot) { return slot <= 0; });
    return studySlots;
}

QList<int> StudyTimeCheck::dailySlotDurations(int minutes, int windowCount)
{
    const int m = minutes <= 0 ? 0 : minutes / 5 * 5;
    const bool threeWindows = windowCount >= 3;
    switch (m) {
    case 120: return {120};
    case 180: return {180};
    case 240: return {120, 120};
    case 300: return {180, 120};
    case 360: return threeWindows ? QList<int>{120, 120, 120} : QList<int>{180, 180};
    case 420: return threeWindows ? QList<int>{180, 120, 120} : QList<int>{120, 120, 180};
    case 480: return {180, 180, 120};
    case 540: return {180, 180, 180};
    case 600: return {240, 180, 180};
    default: break;
    }
    if (m <= 0)
        return {};
    if (m < 120)
        return {m};
    return splitMinutesIntoSlots(m, std::clamp(windowCount, 1, 3));
}

bool StudyTimeCheck::fitSlot(const QList<int> &studySlots, qsizetype index, QList<int> &room)
{
    if (index >= studySlots.size())
        return true;
    const int slot = studySlots[index];
    for (int &window : room) {
        if (window < slot)
            continue;
        window -= slot;
        if (fitSlot(studySlots, index + 1, room))
            return true;
        window += slot;
    }
    return false;
}

bool StudyTimeCheck::canFitSlotsIntoWindows(const QList<int> &studySlots, const QList<int> &windows)
{
    QList<int> sortedSlots = studySlots;
    QList<int> room = windows;
    std::sort(sortedSlots.begin(), sortedSlots.end(), std::greater<>());
    std::sort(room.begin(), room.end(), std::greater<>());
    return fitSlot(sortedSlots, 0, room);
}

std::optional<QString> StudyTimeCheck::planningValidationMessage(double hours, const QStringList &availableTimes)
{
    // Written as "not above 0" so that a NaN fails here as well.
    if (!(hours > 0))
        return u"Günlük süre 0 saatten büyük olmalı."_s;
    if (hours > 10)
        return u"Günlük süre en fazla 10 saat olabilir."_s;
    const int minutes = int(std::lround(hours * 60));
    const QList<int> windows = selectedTimeWindowMinutes(availableTimes);
    int capacity = 0;
    for (int window : windows)
        capacity += window;
    if (capacity < minutes)
        return u"Seçili müsait zamanlar "_s + formatMinutes(minutes) + u" için yetmiyor. Kapasite "_s
               + formatMinutes(capacity) + u"; daha fazla zaman aralığı seç."_s;
    if (!canFitSlotsIntoWindows(dailySlotDurations(minutes, int(windows.size())), windows))
        return formatMinutes(minutes)
               + u" bu zaman seçimiyle düzgün bölünmüyor. Daha geniş veya ek bir müsait zaman aralığı seç."_s;
    return std::nullopt;
}
