#pragma once

// src/resources: the rules of the resource library and of students' resource assignments: lists,
// sorts, figures, the duplicate rule, the dialogs' checks and the automatic status, row texts.

#include "base/clock.h"
#include "models/coach_resource.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rules of the coach's resource library: which resources the library lists and in which
// order, its figures, the duplicate rule, and building a personal resource from the editor's
// fields. The library page only formats what these give.

// The exam values a resource may carry, in filter and editor order: TYT, AYT, LGS, KPSS, Diğer.
const QStringList &resourceExamTypes();
// The exam filter's value that admits every exam.
inline constexpr QStringView kAllResourceExams = u"Tümü";

// What the library's filters have chosen.
struct ResourceLibraryFilter {
    QString search;
    QString exam = kAllResourceExams.toString();
    std::optional<CoachResourceType> type;
};

// The figures of the library, all over the resources that are not archived.
struct ResourceLibraryCounts {
    int total = 0;
    int builtIn = 0;
    int personal = 0;
    int trialSets = 0;

    bool operator==(const ResourceLibraryCounts &) const = default;
};

class ResourceLibrary {
public:
    ResourceLibrary() = delete;

    // The text of a refused duplicate.
    static QString duplicateMessage();

    // Whether the trimmed search text, lower-cased with the ordinary (not the Turkish) mapping, is
    // empty or found in the resource's lower-cased name, publisher or lesson.
    static bool matchesSearch(const CoachResource &resource, const QString &search);

    // The resources the library lists: not archived, matching the search, of the exam (exactly)
    // and of the type; built-in ones before personal ones, each group by lower-cased name in
    // character-code order; resources with equal names keep the list's order.
    static QList<CoachResource> visibleResources(const QList<CoachResource> &resources,
                                                 const ResourceLibraryFilter &filter);

    // Search and filters play no part.
    static ResourceLibraryCounts counts(const QList<CoachResource> &resources);

    // True when the library holds another resource (a different id) that is not archived, whose
    // trimmed, lower-cased name and publisher equal the candidate's and whose edition year is the
    // same (none on both sides counts as the same).
    static bool isDuplicate(const QList<CoachResource> &library, const CoachResource &candidate);

    // The list with the resource in place of the one with its id, or appended when there is none.
    static QList<CoachResource> withResource(const QList<CoachResource> &resources,
                                             const CoachResource &resource);
    // The list with the resource of that id archived and everything else unchanged, in order.
    static QList<CoachResource> withArchived(const QList<CoachResource> &resources, const QString &id);

    // "personal-" and the clock's microseconds since the epoch.
    static QString newPersonalId(const Clock &clock = Clock::system());
};

// A typed whole number: decimal digits with an optional sign, blanks around them allowed; none for
// any other text and for a number that does not fit an int.
std::optional<int> readTypedWholeNumber(const QString &text);
// None for an empty (trimmed) text, else readTypedWholeNumber.
std::optional<int> readOptionalWholeNumber(const QString &text);
// The number as decimal text, empty for none: what a number field starts with.
QString wholeNumberText(const std::optional<int> &value);

// "Bu alan zorunludur." for a missing or blank text.
std::optional<QString> requiredValidator(const QString &text);
// No error for an empty (trimmed) text, else "Pozitif sayı yazın." unless it is a whole number
// of at least 1.
std::optional<QString> optionalPositiveNumberValidator(const QString &text);

// The resource editor's fields as typed and chosen.
struct ResourceEditorInput {
    QString name;
    QString publisher;
    QString edition;
    QString lesson;
    QString total;
    QString examType = QStringLiteral("TYT");
    CoachResourceType type = CoachResourceType::questionBank;
    CoachResourceUnit unit = CoachResourceUnit::test;

    // The editor's start: empty fields, TYT, question bank and test for a new resource; the
    // resource's own values (numbers as decimal text) for an existing one.
    static ResourceEditorInput forResource(const std::optional<CoachResource> &resource);
};

// The errors under the editor's fields; none where a field is valid.
struct ResourceEditorErrors {
    std::optional<QString> name;
    std::optional<QString> publisher;
    std::optional<QString> edition;
    std::optional<QString> lesson;
    std::optional<QString> total;

    bool any() const { return name || publisher || edition || lesson || total; }
};

ResourceEditorErrors validateResourceEditor(const ResourceEditorInput &input);

// The personal resource the editor saves, or none while a field is invalid: the edited
// resource's id and archived flag (a new id and not archived for a new one), the texts trimmed,
// the numbers none when empty, never built-in.
std::optional<CoachResource> buildEditedResource(const ResourceEditorInput &input,
                                                 const std::optional<CoachResource> &edited,
                                                 const Clock &clock = Clock::system());
