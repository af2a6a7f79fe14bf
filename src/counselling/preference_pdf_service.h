#pragma once

#include "models/coach_student.h"
#include "models/preference_records.h"
#include "printing/pdf_font_loader.h"
#include "printing/pdf_printing.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <utility>

using PreferencePdfFonts = PdfFontSet;

// One row of the report's preference table as printed, before folding. "-" stands wherever the
// catalogue lacks the data: the university of a programme whose university it does not hold, and
// everything but the code of a code it does not hold.
struct PreferenceReportRow {
    QString position;
    QString university;
    QString programName;
    // The level label, " · " and the code; only the code for a code the catalogue lacks.
    QString programDetail;
    QString scoreType;
    QString lastRank;
    QString studentRank;
    PreferenceRiskLevel risk = PreferenceRiskLevel::insufficient;

    bool operator==(const PreferenceReportRow &other) const = default;
};

// Everything the counselling report prints, before folding.
struct PreferenceReport {
    QString studentName;
    QString listName;
    // The catalogue's source and the year of its newest success ranks.
    QString source;
    // TYT, SAY, EA, SÖZ, DİL: the label and the student's rank, or "-".
    QList<std::pair<QString, QString>> ranks;
    // In the list's order, numbered from 1.
    QList<PreferenceReportRow> rows;

    bool operator==(const PreferenceReport &other) const = default;
};

// Prints a student's preference counselling report: the success ranks, the preference list with each
// programme's university, score type, last success rank, the student's rank and risk level, and the
// caution about the risk labels, on as many A4 landscape pages as the list needs. Keeps no state;
// every print loads the fonts and builds a new document.
class PreferencePdfService {
public:
    // Makes sure the catalogue is loaded, chooses the fonts, builds the report and hands it to the
    // print dialog as "<fileSafe(name)>_tercih_listesi.pdf". Fails when the catalogue cannot be
    // loaded, the document cannot be built or the dialog fails; a cancelled dialog is no failure.
    static QCoro::Task<> printReport(CoachStudent student, PreferenceWorkspace workspace, PdfPrinter &printer);
    static QCoro::Task<PreferencePdfFonts> loadFonts();

    // The report of the workspace from the catalogue as loaded now; never fails.
    static PreferenceReport reportFor(const CoachStudent &student, const PreferenceWorkspace &workspace);
    // The document's bytes: pages painted by paintPreferenceReport on a PDF writer.
    static QByteArray buildDocument(const PreferenceReport &report, const PreferencePdfFonts &fonts);
    static QString jobName(const QString &studentName);

    // The text as written with the fonts: unchanged when unicode, else normalize(text).
    static QString safe(const QString &text, bool unicode);
    // Lower case, with ı ğ ü ş ö ç written as i g u s o c.
    static QString normalize(const QString &text);
    // The folded name with every run of characters other than a-z and 0-9 made one "_", trimmed of
    // "_"; "ogrenci" when nothing remains.
    static QString fileSafe(const QString &name);
    // An opaque colour of the red, green and blue bytes of 0xAARRGGBB.
    static QColor color(std::uint32_t argb);

    // The report's margin on every side, in points (2 cm).
    static constexpr double kMargin = 56.69;
};
