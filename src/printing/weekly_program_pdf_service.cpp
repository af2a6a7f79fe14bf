#include "printing/weekly_program_pdf_service.h"

#include "base/app_error.h"
#include "base/formatters.h"
#include "platform/font_folder.h"
#include "printing/pdf_canvas.h"

#include <QFont>
#include <QPainter>
#include <QPagedPaintDevice>

#include <algorithm>

const PrintDensity WeeklyProgramPdfService::roomy{6.8, 5.8, 5.5, 6.2, 3.2, 2.5, 2.5, 3.0, 2.4, 1.2};
const PrintDensity WeeklyProgramPdfService::medium{6.2, 5.2, 5.0, 5.7, 2.5, 1.8, 2.0, 2.5, 1.8, 1.0};
const PrintDensity WeeklyProgramPdfService::dense{5.4, 4.7, 4.6, 5.2, 1.6, 1.2, 1.5, 1.8, 1.2, 0.8};

namespace {

QColor hex(const char *rgb) { return QColor(QString::fromLatin1(rgb)); }

struct Page {
    PdfCanvas &canvas;
    const PrintDensity &density;
    QString safe(const QString &text) const { return canvas.safe(text); }
};

double badgeWidth(Page &page, const QString &text)
{
    return page.canvas.textWidth(page.canvas.font(6.5, true), text) + 14;
}

double badgeHeight(Page &page) { return page.canvas.lineHeight(page.canvas.font(6.5, true)) + 8; }

void drawBadge(Page &page, double x, double centreY, const QString &text, const QColor &fill, const QColor &ink)
{
    const double w = badgeWidth(page, text);
    const double h = badgeHeight(page);
    const QRectF r(x, centreY - h / 2, w, h);
    page.canvas.box(r, fill, 10);
    page.canvas.text(r.adjusted(7, 4, -7, -4), page.canvas.font(6.5, true), ink, text, Qt::AlignCenter);
}

double drawHeader(Page &page, const WeeklyStudyPlan &plan, const QString &name, const QString &exam, double width)
{
    PdfCanvas &c = page.canvas;
    const QFont nameFont = c.font(13, true);
    const QFont subFont = c.font(7.5, false);
    const double textHeight = c.lineHeight(nameFont) + 2 + c.lineHeight(subFont);
    const double height = std::max({30.0, textHeight, badgeHeight(page)});
    const double centre = height / 2;

    c.monogram(QPointF(0, centre - PdfCanvas::kMonogramSize / 2));

    const QString examText = page.safe(exam);
    const QString dateText = formatDate(plan.createdAt);
    const double dateWidth = badgeWidth(page, dateText);
    const double examWidth = badgeWidth(page, examText);
    const double dateX = width - dateWidth;
    const double examX = dateX - 5 - examWidth;
    drawBadge(page, examX, centre, examText, hex("#EFF6FF"), hex("#2563EB"));
    drawBadge(page, dateX, centre, dateText, hex("#F8FAFC"), hex("#475569"));

    const double textX = 38;
    const double textWidth = std::max(0.0, examX - 8 - textX);
    double y = centre - textHeight / 2;
    c.text(QRectF(textX, y, textWidth, c.lineHeight(nameFont)), nameFont, hex("#0F172A"),
           c.elided(nameFont, page.safe(name), textWidth));
    y += c.lineHeight(nameFont) + 2;
    c.text(QRectF(textX, y, textWidth, c.lineHeight(subFont)), subFont, hex("#475569"),
           page.safe(QStringLiteral("Haftalık Ders Programı")));
    return height;
}

// Draws one block or break at y and returns the y below it (its gap included).
double drawBlock(Page &page, const StudyPlanBlock &block, double x, double y, double width)
{
    PdfCanvas &c = page.canvas;
    const PrintDensity &d = page.density;
    if (block.isBreak) {
        const QFont f = c.font(d.breakSize, false);
        const double h = c.lineHeight(f) + 2 * d.breakPadding;
        const QRectF r(x, y, width, h);
        c.box(r, hex("#F8FAFC"), 3, hex("#E2E8F0"), 0.4);
        const QString text = page.safe(QStringLiteral("Mola | ") + block.startTime + u'-' + block.endTime);
        c.text(r.adjusted(4, d.breakPadding, -4, -d.breakPadding), f, hex("#64748B"), c.elided(f, text, width - 8));
        return y + h + d.blockGap;
    }
    const PrintTone tone = WeeklyProgramPdfService::toneFor(block.title);
    const QFont titleFont = c.font(d.titleSize, true);
    const QFont detailFont = c.font(d.detailSize, true);
    const QString shown = block.title.trimmed().isEmpty() ? block.studyType : block.title;
    const QStringList lines = c.wrap(titleFont, page.safe(shown), width - 8, 2);
    const double titleLine = c.lineHeight(titleFont);
    const double h = 2 * d.blockPadding + titleLine * double(lines.size()) + d.titleGap + c.lineHeight(detailFont);
    const QRectF r(x, y, width, h);
    c.box(r, tone.background, 3, tone.border, 0.5);
    double ty = y + d.blockPadding;
    for (const QString &line : lines) {
        c.text(QRectF(x + 4, ty, width - 8, titleLine), titleFont, hex("#0F172A"), line);
        ty += titleLine;
    }
    ty += d.titleGap;
    c.text(QRectF(x + 4, ty, width - 8, c.lineHeight(detailFont)), detailFont, tone.text,
           c.elided(detailFont, WeeklyProgramPdfService::blockDetail(block), width - 8));
    return y + h + d.blockGap;
}

void drawDay(Page &page, const DailyStudyPlan &day, const QRectF &column)
{
    PdfCanvas &c = page.canvas;
    const PrintDensity &d = page.density;
    c.box(column, Qt::white, 4, hex("#E2E8F0"), 0.6);
    c.clip(column);
    const QRectF inner = column.adjusted(4, 4, -4, -4);
    const QFont nameFont = c.font(7.5, true);
    const QFont totalFont = c.font(5.4, true);
    const QString total = formatMinutes(day.studyMinutes());
    const double totalWidth = c.textWidth(totalFont, total);
    const double rowHeight = std::max(c.lineHeight(nameFont), c.lineHeight(totalFont));
    const double nameWidth = std::max(0.0, inner.width() - totalWidth - 2);
    c.text(QRectF(inner.x(), inner.y(), nameWidth, rowHeight), nameFont, hex("#0F172A"),
           c.elided(nameFont, page.safe(day.dayName), nameWidth), Qt::AlignLeft | Qt::AlignVCenter);
    c.text(QRectF(inner.right() - totalWidth, inner.y(), totalWidth, rowHeight), totalFont, hex("#64748B"), total,
           Qt::AlignRight | Qt::AlignVCenter);
    double y = inner.y() + rowHeight + 4;
    for (const PrintSection &section : WeeklyProgramPdfService::timeSections(day)) {
        y += d.sectionGap;
        const QFont sectionFont = c.font(d.sectionSize, true);
        const double h = c.lineHeight(sectionFont) + 2 * d.sectionPadding;
        const QRectF r(inner.x(), y, inner.width(), h);
        c.box(r, hex("#F1F5F9"), 3);
        c.text(r.adjusted(4, d.sectionPadding, -4, -d.sectionPadding), sectionFont, hex("#334155"), page.safe(section.title));
        y += h + d.blockGap;
        for (const StudyPlanBlock &block : section.blocks)
            y = drawBlock(page, block, inner.x(), y, inner.width());
    }
    c.unclip();
}

} // namespace

PrintDensity WeeklyProgramPdfService::densityFor(const WeeklyStudyPlan &plan)
{
    qsizetype busiest = 0;
    for (const DailyStudyPlan &day : plan.days)
        busiest = std::max(busiest, day.blocks.size());
    if (busiest < 18)
        return roomy;
    if (busiest <= 25)
        return medium;
    return dense;
}

QList<PrintSection> WeeklyProgramPdfService::timeSections(const DailyStudyPlan &day)
{
    QList<PrintSection> sections{{QStringLiteral("Sabah"), {}}, {QStringLiteral("Öğleden sonra"), {}}, {QStringLiteral("Akşam"), {}}};
    for (const StudyPlanBlock &block : day.blocks) {
        bool ok = false;
        int hour = block.startTime.section(u':', 0, 0).toInt(&ok);
        if (!ok)
            hour = 19;
        const int index = hour <= 11 ? 0 : (hour <= 17 ? 1 : 2);
        sections[index].blocks.append(block);
    }
    sections.removeIf([](const PrintSection &section) { return section.blocks.isEmpty(); });
    return sections;
}

PrintTone WeeklyProgramPdfService::toneFor(const QString &title)
{
    struct Row {
        QStringList words;
        const char *background;
        const char *border;
        const char *text;
    };
    static const QList<Row> rows{
        {{QStringLiteral("deneme")}, "#FFF7ED", "#FED7AA", "#EA580C"},
        {{QStringLiteral("matematik"), QStringLiteral("geometri")}, "#EFF6FF", "#BFDBFE", "#2563EB"},
        {{QStringLiteral("turkce"), QStringLiteral("edebiyat"), QStringLiteral("paragraf")}, "#FDF2F8", "#FBCFE8", "#DB2777"},
        {{QStringLiteral("fen"), QStringLiteral("fizik"), QStringLiteral("kimya"), QStringLiteral("biyoloji")},
         "#ECFDF5", "#A7F3D0", "#059669"},
        {{QStringLiteral("sosyal"), QStringLiteral("tarih"), QStringLiteral("cografya"), QStringLiteral("felsefe"),
          QStringLiteral("din")},
         "#F5F3FF", "#DDD6FE", "#7C3AED"},
    };
    const QString folded = foldPdfText(title);
    for (const Row &row : rows) {
        for (const QString &word : row.words)
            if (folded.contains(word))
                return {hex(row.background), hex(row.border), hex(row.text)};
    }
    return {hex("#F8FAFC"), hex("#E2E8F0"), hex("#475569")};
}

bool WeeklyProgramPdfService::typeAllowsQuestionTarget(const QString &studyType)
{
    const QString folded = foldPdfText(studyType);
    return folded == QStringLiteral("soru cozumu") || folded == QStringLiteral("paragraf cozumu");
}

QString WeeklyProgramPdfService::blockDetail(const StudyPlanBlock &block)
{
    QString detail = block.startTime + u'-' + block.endTime + QStringLiteral(" | ") + formatMinutes(block.durationMinutes);
    if (block.questionTarget && typeAllowsQuestionTarget(block.studyType))
        detail += QStringLiteral(" | ") + QString::number(*block.questionTarget) + QStringLiteral(" soru");
    return detail;
}

QString WeeklyProgramPdfService::safeText(const QString &text, bool unicode) { return pdfSafeText(text, unicode); }

QString WeeklyProgramPdfService::fileSafe(const QString &name) { return pdfFileStem(name); }

QString WeeklyProgramPdfService::jobName(const QString &studentName)
{
    return fileSafe(studentName) + QStringLiteral("_haftalik_ders_programi.pdf");
}

void WeeklyProgramPdfService::paintPages(const PdfPages &pages, const WeeklyStudyPlan &plan, const QString &studentName,
                                         const QString &examName, const PdfFonts &fonts)
{
    PdfCanvas canvas(pages.painter, fonts);
    const QRectF &content = pages.content;
    const PrintDensity density = densityFor(plan);
    Page page{canvas, density};
    canvas.painter().save();
    canvas.translate(content.topLeft());
    const double width = content.width();
    const double height = content.height();
    const double headerHeight = drawHeader(page, plan, studentName, examName, width);

    const QFont footerFont = canvas.font(5.5, false);
    const double footerHeight = canvas.lineHeight(footerFont);
    const double rowTop = headerHeight + 8;
    const double rowHeight = std::max(0.0, height - rowTop - 5 - footerHeight);
    const qsizetype count = plan.days.size();
    if (count > 0) {
        const double columnWidth = (width - 3.0 * double(count - 1)) / double(count);
        for (qsizetype i = 0; i < count; ++i)
            drawDay(page, plan.days[i], QRectF(double(i) * (columnWidth + 3), rowTop, columnWidth, rowHeight));
    }
    canvas.text(QRectF(0, height - footerHeight, width, footerHeight), footerFont, hex("#64748B"),
                page.safe(QStringLiteral("Vestrel | Haftalık ders programı")));
    canvas.painter().restore();
}

QByteArray WeeklyProgramPdfService::buildDocument(const WeeklyStudyPlan &plan, const QString &studentName,
                                                  const QString &examName, const PdfFonts &fonts)
{
    const QString title = safeText(studentName + QStringLiteral(" - Haftalık Ders Programı"), fonts.unicode);
    return writeA4LandscapePdf(title, kMargin,
                               [&](const PdfPages &pages) { paintPages(pages, plan, studentName, examName, fonts); });
}

PrintJob WeeklyProgramPdfService::printJob(const WeeklyStudyPlan &plan, const QString &studentName,
                                           const QString &examName, const PdfFonts &fonts)
{
    PrintJob job;
    job.name = jobName(studentName);
    job.title = safeText(studentName + QStringLiteral(" - Haftalık Ders Programı"), fonts.unicode);
    job.resolution = kPdfResolution;
    job.layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                             QMarginsF(kMargin, kMargin, kMargin, kMargin), QPageLayout::Point);
    job.paint = [plan, studentName, examName, fonts](QPagedPaintDevice &device) {
        QPainter painter;
        if (!painter.begin(&device))
            throw AppError(QStringLiteral("Yazıcı başlatılamadı."));
        painter.setRenderHint(QPainter::Antialiasing);
        // The painter's origin is the corner of the printable area, inside the margins.
        const QRectF inside = device.pageLayout().paintRect(QPageLayout::Point);
        paintPages(PdfPages{painter, device, QRectF(QPointF(0, 0), inside.size())}, plan, studentName, examName, fonts);
    };
    return job;
}

QCoro::Task<PdfFonts> WeeklyProgramPdfService::loadFonts() { co_return co_await choosePdfFonts(platform::fontFolder()); }

QCoro::Task<bool> WeeklyProgramPdfService::printPlan(WeeklyStudyPlan plan, CoachStudent student, PdfPrinter &printer)
{
    const PdfFonts fonts = co_await loadFonts();
    const PrintJob job = printJob(plan, student.name, student.displayExamName(), fonts);
    QCoro::Task<bool> printing = printer.print(job);
    const bool started = co_await printing;
    co_return started;
}
