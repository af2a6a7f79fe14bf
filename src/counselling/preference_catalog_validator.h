#pragma once

#include "models/preference_records.h"

#include <QList>
#include <QString>

// One rejected programme: the messages of the rules it failed, in rule order, joined by one blank.
struct PreferenceCatalogIssue {
    QString code;
    QString message;

    bool operator==(const PreferenceCatalogIssue &other) const = default;
};

struct PreferenceCatalogValidationResult {
    // The accepted programmes in input order.
    QList<PreferenceProgram> programs;
    // One issue per rejected programme, in input order.
    QList<PreferenceCatalogIssue> issues;
};

// Decides which programmes of one catalogue load may be offered to the coach. Pure; never fails.
class PreferenceCatalogValidator {
public:
    // Rules, in order, each adding its message when it fails: a nine-digit code; a code not seen
    // before (the code counts as seen also when its programme is rejected); a university of the
    // given list; a name and a city that are not blank; a current quota of at least 1; at least one
    // yearly statistic; per statistic in stored order a success rank, when present, of at least 1
    // and a base score, when present, above 0.
    static PreferenceCatalogValidationResult validate(const QList<PreferenceProgram> &programs,
                                                      const QList<PreferenceUniversity> &universities);
};
