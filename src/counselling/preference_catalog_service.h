#pragma once

// src/counselling: the programme catalogue and its reader, the validator, placement risk, and the
// counselling page's filtering, option lists and list editing rules.

#include "base/app_error.h"
#include "models/preference_records.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// What one load of the catalogue gives: every university and programme of the file, in file
// order, before any validation.
struct PreferenceCatalogSnapshot {
    QList<PreferenceUniversity> universities;
    QList<PreferenceProgram> programs;
};

// One special condition of a programme; `hasDescription` tells a description taken from the
// special-conditions file from the fallback text.
struct PreferenceSpecialConditionDetail {
    QString code;
    QString description;
    bool hasDescription = false;

    bool operator==(const PreferenceSpecialConditionDetail &other) const = default;
};

// A lookup of the catalogue that cannot be answered.
class PreferenceCatalogError : public AppError {
public:
    using AppError::AppError;
};

// The university programme catalogue of preference counselling: one per process, read from the two
// asset files the first time it is asked (and again only after a failed read), then shared by every
// page and report. Reading and decoding run off the user-interface thread; the finished records are
// committed on it, so every member below is read and changed on that thread only.
class PreferenceCatalogService {
public:
    // The held lists when programmes are loaded; otherwise waits for the one shared load (starting it
    // when none runs). A failed load is forgotten, so the next call reads the files again; its
    // failure (an AppError with a Turkish text) reaches every caller that waited for it.
    static QCoro::Task<PreferenceCatalogSnapshot> loadCatalog();

    // The programme of the code (the later of two with one code), or none; none before a load.
    static std::optional<PreferenceProgram> programFor(const QString &code);
    // The university of the id; fails with PreferenceCatalogError when the catalogue lacks it.
    static PreferenceUniversity universityFor(const QString &id);
    // The university of the id, or none: for drawing, which must never fail.
    static std::optional<PreferenceUniversity> findUniversity(const QString &id);
    // The conditions named by the digit runs of a programme's special-conditions text, each run once
    // in order of first appearance ("07" and "7" are distinct).
    static QList<PreferenceSpecialConditionDetail> specialConditionDetails(const QString &text);
    static QString missingDescriptionText();

    static const QList<PreferenceUniversity> &universities();
    static const QList<PreferenceProgram> &programs();
    static int dataYear();
    static int latestRankingYear();
    static QString sourceLabel();
    static QString sourceUrl();
    static QString sourceNote();
    static int issueCount();

    // The folder holding the two asset files: "assets/preference" beside the executable unless a
    // test or a tool named another one.
    static QString assetFolder();
    static void setAssetFolder(const QString &folder);
    // Tests: forgets everything loaded or loading and the folder set, as at process start. A load
    // still running then commits nothing.
    static void resetForTesting();
    // Tests: how many loads have read the asset files since the last reset.
    static int loadsStarted();

    static constexpr const char16_t *kProgramsFileName = u"yks_2026_programs.json";
    static constexpr const char16_t *kSpecialConditionsFileName = u"yks_2026_special_conditions.json";
};
