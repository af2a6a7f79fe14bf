#pragma once

#include "models/preference_records.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// The decoding of the two catalogue files into records. Pure and thread-free: the catalogue
// service runs it off the user-interface thread and commits the result on it.
//
// The programme file is read strictly: a present value of another JSON type than its field takes
// fails the whole file (numbers are never read from text), and so does a whole-number field whose
// value lies outside the range of its type. Absent keys and nulls take their defaults.

// The six scalars of the programme file in the order they are read; none where the key is absent
// or null (the value already held stays).
struct PreferenceCatalogScalars {
    std::optional<int> dataYear;
    std::optional<int> latestRankingYear;
    std::optional<QString> sourceLabel;
    std::optional<QString> sourceUrl;
    std::optional<QString> sourceNote;
    std::optional<int> issueCount;
};

struct DecodedPreferenceCatalog {
    // The scalars read before a failure stay set, so the caller can store them as the file gives
    // them even when a later part of the file fails.
    PreferenceCatalogScalars scalars;
    // Set when the programme file failed; the lists and maps below are then empty.
    std::optional<QString> failure;

    QList<PreferenceUniversity> universities;
    QList<PreferenceProgram> programs;
    // A later university of the same id replaces the earlier one here; the list keeps both.
    QHash<QString, PreferenceUniversity> universityById;
    // A later programme of the same code replaces the earlier one.
    QHash<QString, qsizetype> programIndexByCode;
    QHash<QString, QString> specialConditionDescriptions;
};

// Nanoseconds spent on each step of one decoding (for the benchmark).
struct PreferenceCatalogDecodeTimings {
    std::int64_t parseNanos = 0;
    std::int64_t recordsNanos = 0;
    std::int64_t mapsNanos = 0;
    std::int64_t conditionsNanos = 0;
};

// File contents as read for decoding: `readCatalogFile` keeps spare room after the bytes so the
// parser can read them in place.
struct CatalogFileBytes {
    QByteArray bytes;
    std::optional<QString> failure;
};

// Reads a whole file; a file that cannot be opened or read gives a Turkish failure text.
CatalogFileBytes readCatalogFile(const QString &path);

// Decodes the programme file and, when it decoded, the special-conditions file (whose failures give
// an empty description map and are never reported). `conditionsBytes` none stands for a
// special-conditions file that could not be read.
DecodedPreferenceCatalog decodePreferenceCatalog(const QByteArray &programBytes,
                                                 const std::optional<QByteArray> &conditionsBytes,
                                                 PreferenceCatalogDecodeTimings *timings = nullptr);

// The description map of a special-conditions file; empty on any failure of the file.
QHash<QString, QString> decodeSpecialConditions(const QByteArray &bytes);
