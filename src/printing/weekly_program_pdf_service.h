#pragma once

#include "models/coach_student.h"
#include "models/weekly_study_plan.h"
#include "printing/pdf_document.h"
#include "printing/pdf_font_loader.h"
#include "printing/pdf_printing.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

// Sizes and spaces (PDF points) of the printed programme, chosen by its busiest day.
struct PrintDensity {
    double titleSize;
    double detailSize;
    double breakSize;
    double sectionSize;
    double blockPadding;
    double breakPadding;
    double sectionPadding;
    double sectionGap;
    double blockGap;
    double titleGap;
    bool operator==(const PrintDensity &) const = default;
};

// The colours of one block card.
struct PrintTone {
    QColor background;
    QColor border;
    QColor text;
    bool operator==(const PrintTone &) const = default;
};

// A part of the day with its blocks in the plan's order.
struct PrintSection {
    QString title;
    QList<StudyPlanBlock> blocks;
};

using PdfFonts = PdfFontSet;

// Prints a student's weekly programme on one A4 landscape page: a header with the student's name,
// exam and the plan's date, seven day columns with their morning, afternoon and evening sections,
// and a footer. Keeps no state; every call builds a new document.
class WeeklyProgramPdfService {
public:
    // Loads the fonts and hands the programme to the print dialog, which paints it onto the chosen
    // printer. True when printing started, false when the dialog was cancelled; fails only when the
    // dialog or the printer fails.
    static QCoro::Task<bool> printPlan(WeeklyStudyPlan plan, CoachStudent student, PdfPrinter &printer);
    static QCoro::Task<PdfFonts> loadFonts();

    // The programme as a job any device can paint: a PDF writer or a printer.
    static PrintJob printJob(const WeeklyStudyPlan &plan, const QString &studentName, const QString &examName,
                             const PdfFonts &fonts);
    // The document's bytes for the given texts and fonts.
    static QByteArray buildDocument(const WeeklyStudyPlan &plan, const QString &studentName,
                                    const QString &examName, const PdfFonts &fonts);
    // Paints the document's one page on any paged device (the PDF writer, a printer).
    static void paintPages(const PdfPages &pages, const WeeklyStudyPlan &plan, const QString &studentName,
                           const QString &examName, const PdfFonts &fonts);
    // The page's margin on every side, in points.
    static constexpr double kMargin = 12;
    // The print job's name: fileSafe(name) + "_haftalik_ders_programi.pdf".
    static QString jobName(const QString &studentName);

    static PrintDensity densityFor(const WeeklyStudyPlan &plan);
    static QList<PrintSection> timeSections(const DailyStudyPlan &day);
    static PrintTone toneFor(const QString &title);
    static bool typeAllowsQuestionTarget(const QString &studyType);
    static QString blockDetail(const StudyPlanBlock &block);
    static QString safeText(const QString &text, bool unicode);
    static QString fileSafe(const QString &name);

    static const PrintDensity roomy;
    static const PrintDensity medium;
    static const PrintDensity dense;
};
