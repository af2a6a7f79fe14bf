#pragma once

#include "base/clock.h"

#include <QHash>
#include <QString>
#include <QStringView>

// Identifiers as the backend tables take them: UUIDs of the RFC 4122 variant.
namespace uuids {

// True for 8-4-4-4-12 hexadecimal digits (either case) whose version digit is 1 to 5 and whose
// variant digit is 8, 9, a or b. Anything else, device-made ids included, is no UUID.
bool isUuid(QStringView text);

// A new version-4 UUID in lower case, its 16 bytes drawn from the given source (the secure one
// outside tests).
QString newUuid(RandomSource &random = RandomSource::secure());

} // namespace uuids

// The UUIDs the store gave to ids that are no UUIDs, under one key per kind of record. Entries are
// never dropped, so the same record always gets the same UUID for the memo's lifetime.
class UuidMemo {
public:
    explicit UuidMemo(RandomSource &random = RandomSource::secure()) : m_random(&random) {}

    // The id itself when it is a UUID; otherwise the UUID kept under the key, made at its first use.
    QString uuidFor(const QString &key, const QString &id);

    qsizetype size() const { return m_uuidByKey.size(); }

private:
    RandomSource *m_random;
    QHash<QString, QString> m_uuidByKey;
};

// Gives each record of one collection its memo key so that two records carrying the same
// device-made id (or none) never share a UUID: the first keeps the plain key, every repeat gets a
// key of its own by its place among the repeats. UUIDs pass through untouched.
class DistinctIdKeys {
public:
    // The memo key for the next record whose plain key is `key` and whose id is `id`.
    QString keyFor(const QString &key, const QString &id);

private:
    QHash<QString, int> m_seen;
};
