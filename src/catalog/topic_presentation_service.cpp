#include "catalog/topic_presentation_service.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

constexpr QStringView kSocialSciences = u"Sosyal Bilimler";
constexpr QStringView kNaturalSciences = u"Fen Bilimleri";
constexpr QStringView kGroupSeparator = u" - ";

// The subject of every topic of the current TYT lists, which carry no subject prefix.
const QHash<QString, QString> &fixedGroups(const QString &rawLesson)
{
    static const QHash<QString, QString> social{
        {u"Tarih Bilimine Giriş"_s, u"Tarih"_s},
        {u"İlk Çağ Uygarlıkları"_s, u"Tarih"_s},
        {u"İslamiyet Öncesi Türk Tarihi"_s, u"Tarih"_s},
        {u"İslam Tarihi"_s, u"Tarih"_s},
        {u"Türk İslam Tarihi"_s, u"Tarih"_s},
        {u"Osmanlı Kuruluş"_s, u"Tarih"_s},
        {u"Osmanlı Yükselme"_s, u"Tarih"_s},
        {u"Osmanlı Kültür ve Medeniyet"_s, u"Tarih"_s},
        {u"Kurtuluş Savaşı"_s, u"Tarih"_s},
        {u"Atatürk İlke ve İnkılapları"_s, u"Tarih"_s},
        {u"Doğa ve İnsan"_s, u"Coğrafya"_s},
        {u"Harita Bilgisi"_s, u"Coğrafya"_s},
        {u"İklim Bilgisi"_s, u"Coğrafya"_s},
        {u"Türkiye’nin Yer Şekilleri"_s, u"Coğrafya"_s},
        {u"Nüfus ve Yerleşme"_s, u"Coğrafya"_s},
        {u"Bölgeler"_s, u"Coğrafya"_s},
        {u"Felsefenin Konusu"_s, u"Felsefe"_s},
        {u"Bilgi Felsefesi"_s, u"Felsefe"_s},
        {u"Varlık Felsefesi"_s, u"Felsefe"_s},
        {u"Ahlak Felsefesi"_s, u"Felsefe"_s},
        {u"Din Kültürü Temel Kavramlar"_s, u"Din"_s},
        {u"İslam ve İbadet"_s, u"Din"_s},
        {u"Ahlak ve Değerler"_s, u"Din"_s},
    };
    static const QHash<QString, QString> natural{
        {u"Fizik Bilimine Giriş"_s, u"Fizik"_s},
        {u"Madde ve Özellikleri"_s, u"Fizik"_s},
        {u"Hareket ve Kuvvet"_s, u"Fizik"_s},
        {u"İş Güç Enerji"_s, u"Fizik"_s},
        {u"Isı Sıcaklık Genleşme"_s, u"Fizik"_s},
        {u"Basınç"_s, u"Fizik"_s},
        {u"Kaldırma Kuvveti"_s, u"Fizik"_s},
        {u"Elektrik ve Manyetizma"_s, u"Fizik"_s},
        {u"Optik"_s, u"Fizik"_s},
        {u"Dalgalar"_s, u"Fizik"_s},
        {u"Kimya Bilimi"_s, u"Kimya"_s},
        {u"Atom ve Periyodik Sistem"_s, u"Kimya"_s},
        {u"Kimyasal Türler Arası Etkileşim"_s, u"Kimya"_s},
        {u"Maddenin Halleri"_s, u"Kimya"_s},
        {u"Kimyanın Temel Kanunları"_s, u"Kimya"_s},
        {u"Asit Baz Tuz"_s, u"Kimya"_s},
        {u"Karışımlar"_s, u"Kimya"_s},
        {u"Biyoloji Bilimi"_s, u"Biyoloji"_s},
        {u"Canlıların Temel Bileşenleri"_s, u"Biyoloji"_s},
        {u"Hücre"_s, u"Biyoloji"_s},
        {u"Canlıların Sınıflandırılması"_s, u"Biyoloji"_s},
        {u"Hücre Bölünmeleri"_s, u"Biyoloji"_s},
        {u"Kalıtım"_s, u"Biyoloji"_s},
        {u"Ekosistem"_s, u"Biyoloji"_s},
    };
    static const QHash<QString, QString> none;
    if (rawLesson == kSocialSciences)
        return social;
    if (rawLesson == kNaturalSciences)
        return natural;
    return none;
}

// Group names in the order their prefixes are tried.
QStringList groupNames(const QString &rawLesson)
{
    if (rawLesson == kSocialSciences)
        return {u"Tarih"_s, u"Coğrafya"_s, u"Felsefe"_s, u"Din"_s};
    if (rawLesson == kNaturalSciences)
        return {u"Fizik"_s, u"Kimya"_s, u"Biyoloji"_s};
    return {};
}

} // namespace

bool TopicPresentationService::isGroupedLesson(const QString &lessonName)
{
    const QString raw = rawLessonName(lessonName);
    return raw == kSocialSciences || raw == kNaturalSciences;
}

std::optional<QString> TopicPresentationService::groupFor(const QString &lessonName, const QString &topicName)
{
    const QString raw = rawLessonName(lessonName);
    if (!isGroupedLesson(raw))
        return std::nullopt;
    if (auto prefixed = prefixedGroup(topicName, groupNames(raw)))
        return prefixed;
    const auto &fixed = fixedGroups(raw);
    const auto found = fixed.constFind(topicName);
    if (found != fixed.constEnd())
        return found.value();
    return std::nullopt;
}

OrderedMap<QStringList> TopicPresentationService::groupedTopics(const QString &lessonName,
                                                                const QStringList &topics)
{
    OrderedMap<QStringList> groups;
    for (const auto &topic : topics) {
        const QString group = groupFor(lessonName, topic).value_or(otherGroup());
        QStringList members = groups.value(group);
        members.append(topic);
        groups.insert(group, members);
    }
    return groups;
}

QString TopicPresentationService::displayName(const QString &lessonName, const QString &topicName)
{
    const auto group = groupFor(lessonName, topicName);
    if (group) {
        const QString prefix = *group + kGroupSeparator;
        if (topicName.startsWith(prefix))
            return topicName.mid(prefix.size());
    }
    return topicName;
}

QString TopicPresentationService::otherGroup()
{
    return u"Diğer"_s;
}

QString TopicPresentationService::rawLessonName(const QString &lessonName)
{
    return lessonName.startsWith(u"TYT "_s) ? lessonName.mid(4) : lessonName;
}

std::optional<QString> TopicPresentationService::prefixedGroup(const QString &topicName,
                                                               const QStringList &groupNames)
{
    for (const auto &group : groupNames)
        if (topicName.startsWith(group + kGroupSeparator))
            return group;
    return std::nullopt;
}
