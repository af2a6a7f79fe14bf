#pragma once

#include "counselling/preference_pdf_service.h"
#include "printing/pdf_document.h"

#include <QString>
#include <QStringList>

// The fixed texts of the counselling report, before folding.
QString preferenceReportFooterText();
QString preferenceReportEmptyListText();
QString preferenceReportCautionText();
// "#", "Üniversite", "Program", "Puan", "Son sıra", "Öğrenci", "Risk".
QStringList preferenceReportColumnTitles();

// Paints the report on its pages, one after another: on every page the header (monogram, student,
// list, source) and the footer ("Vestrel | Tercih Danışmanlığı" and "p / n"); the body flows from
// the ranks summary through the preference table (its title row again on every page it continues
// on) to the caution box. A page breaks between table rows, never inside one. Returns the number of
// pages painted.
int paintPreferenceReport(const PdfPages &pages, const PreferenceReport &report, const PreferencePdfFonts &fonts);
