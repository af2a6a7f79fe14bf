/*
 * Filters, counts and updates lists of study resources, and converts between a resource and the
 * texts of its editor form. Changes are made on copies: withResource and withArchived return a new
 * list that the caller has to keep. On the form side, forResource fills the input,
 * validateResourceEditor reports errors per field, and buildEditedResource produces a resource
 * only if there are none. The result can then be tested with isDuplicate and stored through
 * withResource.
 */
#include "resources/resource_library.h"

#include "base/json_support.h"

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

QString folded(const QString &text)
{
    // Search queries and duplicate checks share this form, so case and outer blanks make no
    // difference to either.
    return text.trimmed().toLower();
}

} // namespace

const QStringList &resourceExamTypes()
{
    static const QStringList types{u"TYT"_s, u"AYT"_s, u"LGS"_s, u"KPSS"_s, u"Diğer"_s};
    return types;
}

QString ResourceLibrary::duplicateMessage()
{
    return u"Bu kaynak ve baskı yılı kütüphanede zaten var."_s;
}

bool ResourceLibrary::matchesSearch(const CoachResource &resource, const QString &search)
{
    const QString query = folded(search);
    // A blank query matches every resource. Otherwise the query must lie within one single field:
    // a text made of name and publisher together finds nothing.
    if (query.isEmpty())
        return true;
    return resource.name.toLower().contains(query) || resource.publisher.toLower().contains(query) ||
           resource.lessonName.toLower().contains(query);
}

QList<CoachResource> ResourceLibrary::visibleResources(const QList<CoachResource> &resources,
                                                       const ResourceLibraryFilter &filter)
{
    const bool allExams = filter.exam == kAllResourceExams;
    QList<CoachResource> out;
    for (const CoachResource &resource : resources) {
        if (resource.archived || !matchesSearch(resource, filter.search))
            continue;
        if (!allExams && resource.examType != filter.exam)
            continue;
        // An unset type in the filter lets all types through.
        if (filter.type && resource.type != *filter.type)
            continue;
        out.append(resource);
    }
    // The names are lower-cased once, not at every comparison.
    QList<std::pair<QString, qsizetype>> keys;
    // Each key pairs a lower-cased name with its index in out, so out must not change until the
    // sorted copy has been made.
    keys.reserve(out.size());
    for (qsizetype i = 0; i < out.size(); ++i)
        keys.append({out[i].name.toLower(), i});
    // Built-in resources come first, then names in ascending order. The names compare by character
    // code, not by Turkish alphabet, so "ç" sorts after "z". Equal names keep their library order.
    std::stable_sort(keys.begin(), keys.end(), [&out](const auto &a, const auto &b) {
        const bool aBuiltIn = out[a.second].isSystem;
        const bool bBuiltIn = out[b.second].isSystem;
        if (aBuiltIn != bBuiltIn)
            return aBuiltIn;
        return a.first < b.first;
    });
    QList<CoachResource> sorted;
    sorted.reserve(out.size());
    for (const auto &key : keys)
        sorted.append(out[key.second]);
    return sorted;
}

ResourceLibraryCounts ResourceLibrary::counts(const QList<CoachResource> &resources)
{
    ResourceLibraryCounts out;
    for (const CoachResource &resource : resources) {
        if (resource.archived)
            continue;
        ++out.total;
        // Each resource counts as either built-in or personal, so these two add up to the total.
        // Trial sets are counted on top: a built-in trial set and a personal book give total 2,
        // builtIn 1, personal 1, trialSets 1.
        ++(resource.isSystem ? out.builtIn : out.personal);
        if (resource.type == CoachResourceType::trialSet)
            ++out.trialSets;
    }
    return out;
}

bool ResourceLibrary::isDuplicate(const QList<CoachResource> &library, const CoachResource &candidate)
{
    const QString name = folded(candidate.name);
    const QString publisher = folded(candidate.publisher);
    return std::any_of(library.begin(), library.end(), [&](const CoachResource &other) {
        // Skipping the candidate's own id lets an edited resource be saved under its unchanged
        // name. Archived entries do not block a new one, and two unset edition years count as
        // equal.
        return other.id != candidate.id && !other.archived && folded(other.name) == name &&
               folded(other.publisher) == publisher && other.editionYear == candidate.editionYear;
    });
}

QList<CoachResource> ResourceLibrary::withResource(const QList<CoachResource> &resources,
                                                   const CoachResource &resource)
{
    QList<CoachResource> out = resources;
    for (CoachResource &existing : out) {
        if (existing.id == resource.id) {
            // Replacing in place keeps the resource's position in the list; only an unknown id is
            // appended at the end.
            existing = resource;
            return out;
        }
    }
    out.append(resource);
    return out;
}

QList<CoachResource> ResourceLibrary::withArchived(const QList<CoachResource> &resources, const QString &id)
{
    QList<CoachResource> out = resources;
    // An unknown id leaves the copy equal to the input, and nothing is reported to the caller.
    for (CoachResource &resource : out)
        if (resource.id == id)
            resource.archived = true;
    return out;
}

QString ResourceLibrary::newPersonalId(const Clock &clock)
{
    // Ids differ only as far as the clock's microseconds do. Two resources with the same id would
    // replace each other in withResource.
    return u"personal-"_s + QString::number(clock.now().epochMicros());
}

std::optional<int> readTypedWholeNumber(const QString &text)
{
    const std::optional<std::int64_t> value = parseWholeNumber(toStd(text.trimmed()));
    // The range is checked in 64 bits before narrowing, so "3000000000" gives none instead of a
    // wrapped int.
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*value);
}

std::optional<int> readOptionalWholeNumber(const QString &text)
{
    // Blank and unreadable text both end up as none here, so the validator has to run first if a
    // typing error is to be noticed.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return readTypedWholeNumber(text);
}

QString wholeNumberText(const std::optional<int> &value)
{
    return value ? QString::number(*value) : QString();
}

std::optional<QString> requiredValidator(const QString &text)
{
    // In these validators a returned text is the error to show, and none means the field is
    // acceptable.
    if (text.trimmed().isEmpty())
        return u"Bu alan zorunludur."_s;
    return std::nullopt;
}

std::optional<QString> optionalPositiveNumberValidator(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    // Blank has already passed as "not given"; from here "12" is accepted, while "0", "-3" and
    // "abc" get the message.
    const std::optional<int> value = readTypedWholeNumber(text);
    if (!value || *value < 1)
        return u"Pozitif sayı yazın."_s;
    return std::nullopt;
}

ResourceEditorInput ResourceEditorInput::forResource(const std::optional<CoachResource> &resource)
{
    ResourceEditorInput out;
    // Without a resource the input keeps its default values, which serves the form for a new
    // entry.
    if (!resource)
        return out;
    out.name = resource->name;
    out.publisher = resource->publisher;
    out.edition = wholeNumberText(resource->editionYear);
    out.lesson = resource->lessonName;
    out.total = wholeNumberText(resource->totalUnits);
    out.examType = resource->examType;
    out.type = resource->type;
    out.unit = resource->unit;
    return out;
}

ResourceEditorErrors validateResourceEditor(const ResourceEditorInput &input)
{
    ResourceEditorErrors out;
    out.name = requiredValidator(input.name);
    out.publisher = requiredValidator(input.publisher);
    out.edition = optionalPositiveNumberValidator(input.edition);
    out.lesson = requiredValidator(input.lesson);
    out.total = optionalPositiveNumberValidator(input.total);
    return out;
}

std::optional<CoachResource> buildEditedResource(const ResourceEditorInput &input,
                                                 const std::optional<CoachResource> &edited,
                                                 const Clock &clock)
{
    // The check comes first because readOptionalWholeNumber below would silently turn a mistyped
    // number into an unset one.
    if (validateResourceEditor(input).any())
        return std::nullopt;
    CoachResource out;
    // Keeping the id of the edited resource makes withResource replace it instead of adding a
    // second entry.
    out.id = edited ? edited->id : ResourceLibrary::newPersonalId(clock);
    out.name = input.name.trimmed();
    out.publisher = input.publisher.trimmed();
    out.examType = input.examType;
    out.lessonName = input.lesson.trimmed();
    out.type = input.type;
    out.unit = input.unit;
    out.totalUnits = readOptionalWholeNumber(input.total);
    // The result is marked as personal whatever the edited resource was, while its archived state
    // is carried over below.
    out.isSystem = false;
    out.editionYear = readOptionalWholeNumber(input.edition);
    out.archived = edited ? edited->archived : false;
    return out;
}
