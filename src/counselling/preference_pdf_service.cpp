/*
 * Turns a student's preference list into a printed PDF. printReport drives the work: it waits for
 * the catalogue and the fonts, has reportFor gather plain display texts from the student, the
 * workspace and the catalogue, lets buildDocument paint them, and hands the bytes to the printer.
 * Since the report holds finished texts, painting needs no further catalogue lookups from this
 * code. The text, file name and colour helpers forward to the shared PDF functions.
 */
#include "counselling/preference_pdf_service.h"

#include "counselling/counseling_catalog.h"
#include "counselling/preference_catalog_service.h"
#include "counselling/preference_report_painting.h"
#include "counselling/preference_risk_service.h"
#include "platform/font_folder.h"
#include "printing/pdf_canvas.h"
#include "printing/pdf_document.h"

using namespace Qt::StringLiterals;

namespace {

// Where the catalogue lacks the data.
QString missing() { return u"-"_s; }

// An absent rank, 0 and negative values all print as the dash, so a rank that is not positive
// never reaches formatRank.
QString rankText(std::optional<int> rank) { return rank && *rank > 0 ? formatRank(*rank) : missing(); }

PreferenceReportRow rowFor(qsizetype index, const PreferenceListItem &item, const PreferenceStudentProfile &profile)
{
    PreferenceReportRow row;
    // Positions are printed from 1, while the index counts from 0.
    row.position = QString::number(index + 1);
    const std::optional<PreferenceProgram> program = PreferenceCatalogService::programFor(item.programCode);
    if (!program) {
        // A code the catalogue no longer holds keeps its place in the list, so the printed order is
        // the student's order; only its code is known.
        row.university = missing();
        row.programName = missing();
        row.programDetail = item.programCode;
        row.scoreType = missing();
        row.lastRank = missing();
        row.studentRank = missing();
        // Returns before the risk assessment, which needs a programme; `row.risk` keeps its
        // default.
        return row;
    }
    // A programme of a university the catalogue lacks (one the validator rejected) still prints.
    const std::optional<PreferenceUniversity> university = PreferenceCatalogService::findUniversity(program->universityId);
    row.university = university ? university->name : missing();
    row.programName = program->name;
    row.programDetail = PreferenceProgramLevelInfo::label(program->level) + u" · "_s + program->code;
    row.scoreType = YksScoreTypeInfo::label(program->scoreType);
    const std::optional<YearlyProgramStat> latest = program->latestStat();
    // The dash covers two cases: no yearly statistic at all, and a latest one without a success
    // rank. An older year's rank is not looked up in its place here.
    row.lastRank = rankText(latest ? latest->successRank : std::nullopt);
    const PreferenceRiskResult result = PreferenceRiskService::assess(profile, *program);
    // The rank comes from the assessment, so the printed number and the risk level beside it rest
    // on the same result.
    row.studentRank = rankText(result.studentRank);
    row.risk = result.level;
    return row;
}

} // namespace

PreferenceReport PreferencePdfService::reportFor(const CoachStudent &student, const PreferenceWorkspace &workspace)
{
    PreferenceReport report;
    report.studentName = student.name;
    report.listName = workspace.preferenceList.name;
    report.source = PreferenceCatalogService::sourceLabel() + u" · Başarı verisi "_s
                    + QString::number(PreferenceCatalogService::latestRankingYear());
    // Score types without a rank get an entry too, shown with the dash, so the number of entries
    // does not depend on the profile.
    for (const auto &type : kYksScoreTypeTexts)
        report.ranks.append({YksScoreTypeInfo::label(type.value), rankText(workspace.profile.rankFor(type.value))});
    const QList<PreferenceListItem> &items = workspace.preferenceList.items;
    for (qsizetype i = 0; i < items.size(); ++i)
        report.rows.append(rowFor(i, items[i], workspace.profile));
    return report;
}

QByteArray PreferencePdfService::buildDocument(const PreferenceReport &report, const PreferencePdfFonts &fonts)
{
    // The title is filtered with the same unicode flag the chosen fonts carry.
    const QString title = safe(report.studentName + u" - Tercih Listesi"_s, fonts.unicode);
    return writeA4LandscapePdf(title, kMargin,
                               [&](const PdfPages &pages) { paintPreferenceReport(pages, report, fonts); });
}

QString PreferencePdfService::jobName(const QString &studentName)
{
    return fileSafe(studentName) + u"_tercih_listesi.pdf"_s;
}

QString PreferencePdfService::safe(const QString &text, bool unicode) { return pdfSafeText(text, unicode); }

QString PreferencePdfService::normalize(const QString &text) { return foldPdfText(text); }

QString PreferencePdfService::fileSafe(const QString &name) { return pdfFileStem(name); }

QColor PreferencePdfService::color(std::uint32_t argb) { return pdfColor(argb); }

QCoro::Task<PreferencePdfFonts> PreferencePdfService::loadFonts()
{
    co_return co_await choosePdfFonts(platform::fontFolder());
}

// The student and workspace are taken by value because the coroutine suspends and the caller's
// objects may be gone when it resumes. The printer is held by reference and must outlive the task.
QCoro::Task<> PreferencePdfService::printReport(CoachStudent student, PreferenceWorkspace workspace, PdfPrinter &printer)
{
    QCoro::Task<PreferenceCatalogSnapshot> load = PreferenceCatalogService::loadCatalog();
    // Must finish before reportFor: with no catalogue loaded, programFor finds nothing and each
    // row would show just its code. A failed load throws here, so nothing is printed.
    co_await load;
    QCoro::Task<PreferencePdfFonts> chooseFonts = loadFonts();
    const PreferencePdfFonts fonts = co_await chooseFonts;
    const PreferenceReport report = reportFor(student, workspace);
    const QByteArray document = buildDocument(report, fonts);
    const QString name = jobName(student.name);
    QCoro::Task<> print = printer.layoutPdf(name, document);
    co_await print;
}
