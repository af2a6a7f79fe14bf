/*
 * Holds the process's one in-memory programme catalogue and fills it from the two asset files.
 * loadCatalog answers from the held lists or joins the shared load; startLoad sends reading and
 * decoding to the thread pool, and commit writes the result into the state back on the
 * user-interface thread. The lookups and getters read that state directly, so before a load they
 * give empty lists, no matches and the built-in scalars. The state has no lock and relies on being
 * touched on the user-interface thread alone.
 */
#include "counselling/preference_catalog_service.h"

#include "counselling/preference_catalog_reader.h"

#include "build_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFuture>
#include <QHash>
#include <QSet>
#include <QPromise>
#include <QThreadPool>

#include <memory>

#include <qcoro/qcorofuture.h>

using namespace Qt::StringLiterals;

namespace {

// The whole static state of the service. Lives on the user-interface thread; the worker of a load
// only decodes and hands its result back.
struct CatalogState {
    QList<PreferenceUniversity> universities;
    QList<PreferenceProgram> programs;
    QHash<QString, PreferenceUniversity> universityById;
    // Positions in `programs`; the two are replaced together, since an index means nothing against
    // another list.
    QHash<QString, qsizetype> programIndexByCode;
    QHash<QString, QString> specialConditionDescriptions;
    int dataYear = 2026;
    int latestRankingYear = 2025;
    QString sourceLabel = u"ÖSYM 2026 YKS Tercih Kılavuzu"_s;
    QString sourceUrl = QString::fromUtf8(VESTREL_PREFERENCE_SOURCE_URL);
    QString sourceNote = u"21 Temmuz 2026 tarihli kılavuz ön bilgi amaçlıdır."_s;
    int issueCount = 0;
    // Stays set after a successful load, so a file that gave no programmes is answered from the
    // finished future and not read again.
    std::optional<QFuture<PreferenceCatalogSnapshot>> pendingLoad;
    // Tells the loads apart, so a caller forgets only the failed load it waited for.
    int pendingLoadId = 0;
    // Empty means the default folder beside the executable.
    QString assetFolder;
    // Bumped by a reset, so that a load started before it commits nothing.
    int generation = 0;
    int loadsStarted = 0;
};

CatalogState &state()
{
    static CatalogState instance;
    return instance;
}

// The lists are implicitly shared, so a snapshot is cheap and keeps its contents when a later
// commit or reset replaces the held ones.
PreferenceCatalogSnapshot heldSnapshot()
{
    return PreferenceCatalogSnapshot{state().universities, state().programs};
}

// Runs on a worker thread: reads the programme file, then the special-conditions file, and decodes.
DecodedPreferenceCatalog readAndDecode(const QString &folder)
{
    const QDir dir(folder);
    CatalogFileBytes programs =
        readCatalogFile(dir.filePath(QString::fromUtf16(PreferenceCatalogService::kProgramsFileName)));
    // Without programmes the conditions are of no use, so their file is not opened.
    if (programs.failure) {
        DecodedPreferenceCatalog out;
        out.failure = programs.failure;
        return out;
    }
    CatalogFileBytes conditions =
        readCatalogFile(dir.filePath(QString::fromUtf16(PreferenceCatalogService::kSpecialConditionsFileName)));
    std::optional<QByteArray> conditionBytes;
    if (!conditions.failure)
        conditionBytes = std::move(conditions.bytes);
    return decodePreferenceCatalog(programs.bytes, conditionBytes);
}

// Runs on the user-interface thread: stores the scalars the file gave, then (when nothing failed)
// replaces the lists and maps as a whole.
PreferenceCatalogSnapshot commit(DecodedPreferenceCatalog decoded, int generation)
{
    CatalogState &s = state();
    // Checked before the scalars, so a load overtaken by a reset changes nothing; its waiters get
    // an empty snapshot, even where decoding failed.
    if (generation != s.generation)
        return {};
    const PreferenceCatalogScalars &scalars = decoded.scalars;
    if (scalars.dataYear)
        s.dataYear = *scalars.dataYear;
    if (scalars.latestRankingYear)
        s.latestRankingYear = *scalars.latestRankingYear;
    if (scalars.sourceLabel)
        s.sourceLabel = *scalars.sourceLabel;
    if (scalars.sourceUrl)
        s.sourceUrl = *scalars.sourceUrl;
    if (scalars.sourceNote)
        s.sourceNote = *scalars.sourceNote;
    if (scalars.issueCount)
        s.issueCount = *scalars.issueCount;
    // Thrown after the scalars and before the lists: a file that gives a data year of 2027 and
    // then fails changes the year, while the lists keep what they held.
    if (decoded.failure)
        throw DataFormatError(*decoded.failure);
    s.universities = std::move(decoded.universities);
    s.programs = std::move(decoded.programs);
    s.universityById = std::move(decoded.universityById);
    s.programIndexByCode = std::move(decoded.programIndexByCode);
    s.specialConditionDescriptions = std::move(decoded.specialConditionDescriptions);
    return heldSnapshot();
}

// Reads and decodes on a worker thread; the result is committed by a queued call on the
// user-interface thread, never inside this call, so every caller meets a load still under way.
QFuture<PreferenceCatalogSnapshot> startLoad()
{
    CatalogState &s = state();
    ++s.loadsStarted;
    const int generation = s.generation;
    // QPromise can be moved but not copied; sharing it lets both the worker and the queued call
    // hold it.
    auto promise = std::make_shared<QPromise<PreferenceCatalogSnapshot>>();
    promise->start();
    QFuture<PreferenceCatalogSnapshot> future = promise->future();
    // The application object lives on the user-interface thread as long as the process runs.
    QObject *uiThread = QCoreApplication::instance();
    // The folder is taken here, on the calling thread, because the worker must not touch the
    // state.
    QThreadPool::globalInstance()->start([promise, generation, uiThread, folder = PreferenceCatalogService::assetFolder()] {
        auto decoded = std::make_shared<DecodedPreferenceCatalog>(readAndDecode(folder));
        QMetaObject::invokeMethod(
            uiThread,
            [promise, decoded, generation] {
                try {
                    promise->addResult(commit(std::move(*decoded), generation));
                } catch (...) {
                    // Passed on through the promise, a failure reaches each caller awaiting the
                    // future instead of escaping into the event loop.
                    promise->setException(std::current_exception());
                }
                promise->finish();
            },
            Qt::QueuedConnection);
    });
    return future;
}

} // namespace

QCoro::Task<PreferenceCatalogSnapshot> PreferenceCatalogService::loadCatalog()
{
    CatalogState &s = state();
    if (!s.programs.isEmpty())
        co_return heldSnapshot();
    if (!s.pendingLoad) {
        ++s.pendingLoadId;
        s.pendingLoad = startLoad();
    }
    // Copied before the wait, because the member may belong to a newer load by the time this
    // resumes.
    const int loadId = s.pendingLoadId;
    QFuture<PreferenceCatalogSnapshot> load = *s.pendingLoad;
    try {
        PreferenceCatalogSnapshot snapshot = co_await load;
        co_return snapshot;
    } catch (...) {
        // Say two callers wait for load 1 and it fails: the first clears it, and load 2 may start
        // before the second resumes. The second then compares 1 with 2 and leaves the running load
        // alone.
        if (state().pendingLoad && state().pendingLoadId == loadId)
            state().pendingLoad.reset();
        throw;
    }
}

std::optional<PreferenceProgram> PreferenceCatalogService::programFor(const QString &code)
{
    const CatalogState &s = state();
    const auto it = s.programIndexByCode.constFind(code);
    if (it == s.programIndexByCode.cend())
        return std::nullopt;
    return s.programs.at(it.value());
}

PreferenceUniversity PreferenceCatalogService::universityFor(const QString &id)
{
    if (auto university = findUniversity(id))
        return *university;
    throw PreferenceCatalogError(u"Tercih kataloğunda üniversite bulunamadı: "_s + id);
}

std::optional<PreferenceUniversity> PreferenceCatalogService::findUniversity(const QString &id)
{
    const CatalogState &s = state();
    const auto it = s.universityById.constFind(id);
    if (it == s.universityById.cend())
        return std::nullopt;
    return it.value();
}

QString PreferenceCatalogService::missingDescriptionText()
{
    return u"Bu özel koşul için açıklama verisi bulunamadı. Başvuru yapmadan önce güncel ÖSYM kılavuzundaki "
           u"özel koşullar bölümünü kontrol edin."_s;
}

QList<PreferenceSpecialConditionDetail> PreferenceCatalogService::specialConditionDetails(const QString &text)
{
    QList<PreferenceSpecialConditionDetail> out;
    QSet<QString> seen;
    // ASCII digits only; QChar::isDigit would also take digits of other scripts.
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    qsizetype i = 0;
    while (i < text.size()) {
        if (!isDigit(text.at(i))) {
            ++i;
            continue;
        }
        // In "7, 12 ve 7" the runs are 7, 12 and 7, which give two details. The inner loop leaves
        // i past the run, so skipping a repeat cannot stall the scan.
        const qsizetype start = i;
        while (i < text.size() && isDigit(text.at(i)))
            ++i;
        const QString code = text.mid(start, i - start);
        if (seen.contains(code))
            continue;
        seen.insert(code);
        // An absent code and a blank description both end as empty text here and get the fallback.
        const QString description = state().specialConditionDescriptions.value(code).trimmed();
        if (description.isEmpty())
            out.append({code, missingDescriptionText(), false});
        else
            out.append({code, description, true});
    }
    return out;
}

// Refers to the live list, whose contents a commit or reset replaces; copy it to keep it across a
// wait.
const QList<PreferenceUniversity> &PreferenceCatalogService::universities()
{
    return state().universities;
}

const QList<PreferenceProgram> &PreferenceCatalogService::programs()
{
    return state().programs;
}

int PreferenceCatalogService::dataYear()
{
    return state().dataYear;
}

int PreferenceCatalogService::latestRankingYear()
{
    return state().latestRankingYear;
}

QString PreferenceCatalogService::sourceLabel()
{
    return state().sourceLabel;
}

QString PreferenceCatalogService::sourceUrl()
{
    return state().sourceUrl;
}

QString PreferenceCatalogService::sourceNote()
{
    return state().sourceNote;
}

int PreferenceCatalogService::issueCount()
{
    return state().issueCount;
}

QString PreferenceCatalogService::assetFolder()
{
    const QString &folder = state().assetFolder;
    if (!folder.isEmpty())
        return folder;
    return QDir(QCoreApplication::applicationDirPath()).filePath(u"assets/preference"_s);
}

void PreferenceCatalogService::setAssetFolder(const QString &folder)
{
    state().assetFolder = folder;
}

void PreferenceCatalogService::resetForTesting()
{
    // Both counters are carried over the wipe: starting again from 0 could let an old load match
    // the new generation and commit, or an old waiter clear a new load.
    const int generation = state().generation + 1;
    const int loadId = state().pendingLoadId;
    state() = CatalogState{};
    state().generation = generation;
    state().pendingLoadId = loadId;
}

int PreferenceCatalogService::loadsStarted()
{
    return state().loadsStarted;
}
