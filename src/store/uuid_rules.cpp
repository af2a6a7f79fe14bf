#include "store/uuid_rules.h"

#include <array>
#include <cstdint>

namespace uuids {

namespace {

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace

bool isUuid(QStringView text)
{
    if (text.size() != 36)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != u'-' : !isHexDigit(c))
            return false;
    }
    const QChar version = text[14];
    if (version < u'1' || version > u'5')
        return false;
    const QChar variant = text[19].toLower();
    return variant == u'8' || variant == u'9' || variant == u'a' || variant == u'b';
}

QString newUuid(RandomSource &random)
{
    std::array<std::uint8_t, 16> bytes{};
    random.fill(bytes.data(), bytes.size());
    bytes[6] = std::uint8_t((bytes[6] & 0x0f) | 0x40);
    bytes[8] = std::uint8_t((bytes[8] & 0x3f) | 0x80);

    static constexpr char16_t digits[] = u"0123456789abcdef";
    QString out;
    out.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out.append(u'-');
        out.append(QChar(digits[bytes[i] >> 4]));
        out.append(QChar(digits[bytes[i] & 0x0f]));
    }
    return out;
}

} // namespace uuids

QString UuidMemo::uuidFor(const QString &key, const QString &id)
{
    if (uuids::isUuid(id))
        return id;
    auto found = m_uuidByKey.constFind(key);
    if (found != m_uuidByKey.constEnd())
        return *found;
    const QString made = uuids::newUuid(*m_random);
    m_uuidByKey.insert(key, made);
    return made;
}

QString DistinctIdKeys::keyFor(const QString &key, const QString &id)
{
    if (uuids::isUuid(id))
        return key;
    const int seen = m_seen.value(key, 0);
    m_seen.insert(key, seen + 1);
    if (seen == 0)
        return key;
    // Every plain key starts with a letter, so a key led by a digit never meets one of them.
    return QString::number(seen + 1) + u'|' + key;
}
