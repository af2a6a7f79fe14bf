#include "counselling/preference_report_painting.h"

#include "counselling/preference_risk_service.h"
#include "printing/pdf_canvas.h"

#include <QPainter>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// Ink and paper of the report.
constexpr std::uint32_t kInk = 0xFF0F172A;
constexpr std::uint32_t kMuted = 0xFF64748B;
constexpr std::uint32_t kSourceInk = 0xFF475569;
constexpr std::uint32_t kLine = 0xFFE2E8F0;
constexpr std::uint32_t kPanel = 0xFFF8FAFC;
constexpr std::uint32_t kTitleRow = 0xFFEFF6FF;
constexpr std::uint32_t kCautionPaper = 0xFFFFF7E8;
constexpr std::uint32_t kCautionBorder = 0xFFFED7AA;
constexpr std::uint32_t kCautionInk = 0xFF9A3412;

constexpr double kHeaderGap = 9;      // beside the monogram and under the header row
constexpr double kBodyTopGap = 12;    // under the header's line, on every page
constexpr double kFooterGap = 10;     // between the body and the footer
constexpr double kSummaryGap = 14;    // under the ranks summary
constexpr double kCautionGap = 12;    // above the caution box
constexpr double kRankBoxGap = 5;
constexpr double kCellPadding = 6;
constexpr double kPillPaddingX = 5;
constexpr double kPillPaddingY = 2;
constexpr double kGridWidth = 0.6;

enum Column { position, university, program, scoreType, lastRank, studentRank, risk, columnCount };

Qt::Alignment columnAlignment(int column)
{
    switch (column) {
    case position:
    case scoreType:
        return Qt::AlignHCenter;
    case lastRank:
    case studentRank:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

// Every text of one table row, folded and broken into the lines of its column.
struct RowCells {
    std::array<QStringList, columnCount> lines;
    // In the programme column, the first line of the level and code.
    qsizetype detailFrom = 0;
    QString riskLabel;
    PreferenceRiskLevel risk = PreferenceRiskLevel::insufficient;
    double height = 0;
};

enum class ItemKind { summary, titleRow, row, emptyList, caution };

struct PlacedItem {
    ItemKind kind;
    double y;
    qsizetype row = -1;
};

class ReportPainter {
public:
    ReportPainter(PdfCanvas &canvas, const PreferenceReport &report, QSizeF size)
        : m_canvas(canvas), m_report(report), m_width(size.width()), m_height(size.height())
    {
        measure();
        flow();
    }

    qsizetype pageCount() const { return m_pages.size(); }

    void paintPage(qsizetype page)
    {
        paintHeader();
        for (const PlacedItem &item : m_pages[page]) {
            switch (item.kind) {
            case ItemKind::summary: paintSummary(item.y); break;
            case ItemKind::titleRow: paintTitleRow(item.y); break;
            case ItemKind::row: paintRow(m_rows[item.row], item.y); break;
            case ItemKind::emptyList: paintEmptyList(item.y); break;
            case ItemKind::caution: paintCaution(item.y); break;
            }
        }
        paintFooter(page);
    }

private:
    QFont font(double size, bool bold) const { return m_canvas.font(size, bold); }
    double lineHeight(double size, bool bold) const { return m_canvas.lineHeight(font(size, bold)); }
    QString safe(const QString &text) const { return m_canvas.safe(text); }

    void measure()
    {
        m_headerHeight = std::max(PdfCanvas::kMonogramSize, lineHeight(14, true) + 2 + lineHeight(8, false));
        m_bodyTop = m_headerHeight + kHeaderGap + 1 + kBodyTopGap;
        m_footerHeight = lineHeight(7, false);
        m_bodyBottom = m_height - m_footerHeight - kFooterGap;
        m_summaryHeight = 2 * 7 + lineHeight(7, false) + 2 + lineHeight(10, true);
        m_emptyHeight = 2 * 20 + lineHeight(9, false);
        m_cautionLines = m_canvas.wrap(font(7.5, false), safe(preferenceReportCautionText()), m_width - 2 * 9);
        m_cautionHeight = 2 * 9 + double(m_cautionLines.size()) * lineHeight(7.5, false);
        m_titleRowHeight = 2 * kCellPadding + lineHeight(7.5, true);
        measureColumns();
        for (RowCells &cells : m_rows)
            cells.height = rowHeight(cells);
    }

    double pillHeight() const { return lineHeight(7, true) + 2 * kPillPaddingY; }
    double pillWidth(const QString &label) const { return m_canvas.textWidth(font(7, true), label) + 2 * kPillPaddingX; }

    // Columns whose texts stay on one line take what their widest text needs; the university and the
    // programme share the rest by what theirs need, each keeping at least three tenths of it.
    void measureColumns()
    {
        const QStringList titles = preferenceReportColumnTitles();
        const QFont titleFont = font(7.5, true);
        const QFont rowFont = font(7, false);
        std::array<double, columnCount> need{};
        for (int c = 0; c < columnCount; ++c)
            need[c] = m_canvas.textWidth(titleFont, safe(titles[c]));
        for (const PreferenceReportRow &row : m_report.rows) {
            const std::array<QString, columnCount> texts{safe(row.position), safe(row.university), safe(row.programName),
                                                         safe(row.scoreType), safe(row.lastRank), safe(row.studentRank),
                                                         QString()};
            for (int c = 0; c < columnCount; ++c)
                need[c] = std::max(need[c], m_canvas.textWidth(rowFont, texts[c]));
            need[program] = std::max(need[program], m_canvas.textWidth(rowFont, safe(row.programDetail)));
            need[risk] = std::max(need[risk], pillWidth(safe(PreferenceRiskLevelInfo::label(row.risk))));
        }
        double fixed = 0;
        for (int c = 0; c < columnCount; ++c) {
            need[c] += 2 * kCellPadding;
            if (c != university && c != program) {
                m_columns[c] = need[c];
                fixed += need[c];
            }
        }
        const double rest = std::max(0.0, m_width - fixed);
        const double wanted = need[university] + need[program];
        double universityShare = need[university] / wanted;
        universityShare = std::clamp(universityShare, 0.3, 0.7);
        m_columns[university] = rest * universityShare;
        m_columns[program] = rest - m_columns[university];

        for (const PreferenceReportRow &row : m_report.rows)
            m_rows.append(cellsOf(row));
    }

    RowCells cellsOf(const PreferenceReportRow &row) const
    {
        const QFont rowFont = font(7, false);
        auto lines = [&](int column, const QString &text) {
            return m_canvas.wrap(rowFont, safe(text), m_columns[column] - 2 * kCellPadding);
        };
        RowCells cells;
        cells.lines[position] = lines(position, row.position);
        cells.lines[university] = lines(university, row.university);
        cells.lines[program] = lines(program, row.programName);
        cells.detailFrom = cells.lines[program].size();
        cells.lines[program] += lines(program, row.programDetail);
        cells.lines[scoreType] = lines(scoreType, row.scoreType);
        cells.lines[lastRank] = lines(lastRank, row.lastRank);
        cells.lines[studentRank] = lines(studentRank, row.studentRank);
        cells.riskLabel = safe(PreferenceRiskLevelInfo::label(row.risk));
        cells.risk = row.risk;
        return cells;
    }

    double rowHeight(const RowCells &cells) const
    {
        qsizetype lines = 1;
        for (const QStringList &column : cells.lines)
            lines = std::max(lines, column.size());
        return 2 * kCellPadding + std::max(double(lines) * lineHeight(7, false), pillHeight());
    }

    // Lays the body out on pages: the summary first, then the table (its title row opening every
    // page it continues on), then the caution box. A row that does not fit goes to the next page
    // whole; only a row taller than a whole page is cut, since no page could hold it.
    void flow()
    {
        m_pages.append(QList<PlacedItem>());
        double y = m_bodyTop;
        auto place = [&](ItemKind kind, double height, qsizetype row = -1) {
            m_pages.last().append({kind, y, row});
            y += height;
        };
        auto newPage = [&] {
            m_pages.append(QList<PlacedItem>());
            y = m_bodyTop;
        };
        place(ItemKind::summary, m_summaryHeight + kSummaryGap);
        if (m_rows.isEmpty()) {
            place(ItemKind::emptyList, m_emptyHeight);
        } else {
            if (y + m_titleRowHeight + m_rows.first().height > m_bodyBottom)
                newPage();
            place(ItemKind::titleRow, m_titleRowHeight);
            for (qsizetype i = 0; i < m_rows.size(); ++i) {
                const bool pageHasRows = m_pages.last().last().kind == ItemKind::row;
                if (pageHasRows && y + m_rows[i].height > m_bodyBottom) {
                    newPage();
                    place(ItemKind::titleRow, m_titleRowHeight);
                }
                place(ItemKind::row, m_rows[i].height, i);
            }
        }
        y += kCautionGap;
        if (y + m_cautionHeight > m_bodyBottom)
            newPage();
        place(ItemKind::caution, m_cautionHeight);
    }

    void paintHeader()
    {
        PdfCanvas &c = m_canvas;
        c.monogram(QPointF(0, (m_headerHeight - PdfCanvas::kMonogramSize) / 2));
        const QFont sourceFont = font(7.5, false);
        const QString source = safe(m_report.source);
        const double sourceWidth = std::min(c.textWidth(sourceFont, source), m_width * 0.4);

        const QFont nameFont = font(14, true);
        const QFont listFont = font(8, false);
        const double x = PdfCanvas::kMonogramSize + kHeaderGap;
        const double width = std::max(0.0, m_width - sourceWidth - 12 - x);
        const double textHeight = c.lineHeight(nameFont) + 2 + c.lineHeight(listFont);
        double y = (m_headerHeight - textHeight) / 2;
        c.text(QRectF(x, y, width, c.lineHeight(nameFont)), nameFont, pdfColor(kInk),
               c.elided(nameFont, safe(m_report.studentName), width));
        y += c.lineHeight(nameFont) + 2;
        c.text(QRectF(x, y, width, c.lineHeight(listFont)), listFont, pdfColor(kMuted),
               c.elided(listFont, safe(m_report.listName), width));
        c.text(QRectF(m_width - sourceWidth, 0, sourceWidth, m_headerHeight), sourceFont, pdfColor(kSourceInk),
               c.elided(sourceFont, source, sourceWidth), Qt::AlignRight | Qt::AlignVCenter);

        const double lineY = m_headerHeight + kHeaderGap + 0.5;
        c.rule(QPointF(0, lineY), QPointF(m_width, lineY), pdfColor(kLine), 1);
    }

    void paintFooter(qsizetype page)
    {
        const QFont footerFont = font(7, false);
        const QRectF line(0, m_height - m_footerHeight, m_width, m_footerHeight);
        m_canvas.text(line, footerFont, pdfColor(kMuted), safe(preferenceReportFooterText()));
        // Page numbers are digits: never folded.
        m_canvas.text(line, footerFont, pdfColor(kMuted), QString::number(page + 1) + u" / "_s + QString::number(pageCount()),
                      Qt::AlignRight | Qt::AlignTop);
    }

    void paintSummary(double y)
    {
        const double width = (m_width - kRankBoxGap * double(m_report.ranks.size() - 1)) / double(m_report.ranks.size());
        const QFont labelFont = font(7, false);
        const QFont rankFont = font(10, true);
        double x = 0;
        for (const auto &[label, rank] : m_report.ranks) {
            const QRectF box(x, y, width, m_summaryHeight);
            m_canvas.box(box, pdfColor(kPanel), 4, pdfColor(kLine), 0.75);
            const QRectF inner = box.adjusted(8, 7, -8, -7);
            m_canvas.text(QRectF(inner.x(), inner.y(), inner.width(), m_canvas.lineHeight(labelFont)), labelFont,
                          pdfColor(kMuted), safe(label));
            m_canvas.text(QRectF(inner.x(), inner.bottom() - m_canvas.lineHeight(rankFont), inner.width(),
                                 m_canvas.lineHeight(rankFont)),
                          rankFont, pdfColor(kInk), m_canvas.elided(rankFont, safe(rank), inner.width()));
            x += width + kRankBoxGap;
        }
    }

    // The grid of one table row: its cells' borders.
    void paintGrid(double y, double height)
    {
        const QColor line = pdfColor(kLine);
        m_canvas.rule(QPointF(0, y), QPointF(m_width, y), line, kGridWidth);
        m_canvas.rule(QPointF(0, y + height), QPointF(m_width, y + height), line, kGridWidth);
        double x = 0;
        for (int c = 0; c <= columnCount; ++c) {
            m_canvas.rule(QPointF(x, y), QPointF(x, y + height), line, kGridWidth);
            if (c < columnCount)
                x += m_columns[c];
        }
    }

    void paintTitleRow(double y)
    {
        m_canvas.box(QRectF(0, y, m_width, m_titleRowHeight), pdfColor(kTitleRow), 0);
        const QStringList titles = preferenceReportColumnTitles();
        const QFont titleFont = font(7.5, true);
        double x = 0;
        for (int c = 0; c < columnCount; ++c) {
            const QRectF cell(x + kCellPadding, y, m_columns[c] - 2 * kCellPadding, m_titleRowHeight);
            m_canvas.text(cell, titleFont, pdfColor(kInk), safe(titles[c]), columnAlignment(c) | Qt::AlignVCenter);
            x += m_columns[c];
        }
        paintGrid(y, m_titleRowHeight);
    }

    void paintRow(const RowCells &cells, double y)
    {
        const QFont rowFont = font(7, false);
        const double line = m_canvas.lineHeight(rowFont);
        double x = 0;
        for (int c = 0; c < columnCount; ++c) {
            const double width = m_columns[c] - 2 * kCellPadding;
            if (c == risk) {
                const RiskColors colors = riskColors(cells.risk);
                const double w = std::min(pillWidth(cells.riskLabel), width);
                const QRectF pill(x + kCellPadding, y + (cells.height - pillHeight()) / 2, w, pillHeight());
                m_canvas.box(pill, colors.background, 3, colors.text, 0.4);
                m_canvas.text(pill, font(7, true), colors.text, cells.riskLabel, Qt::AlignCenter);
            } else {
                const QStringList &lines = cells.lines[c];
                double ty = y + (cells.height - double(lines.size()) * line) / 2;
                for (qsizetype i = 0; i < lines.size(); ++i) {
                    const bool detail = c == program && i >= cells.detailFrom;
                    m_canvas.text(QRectF(x + kCellPadding, ty, width, line), rowFont, pdfColor(detail ? kMuted : kInk),
                                  lines[i], columnAlignment(c));
                    ty += line;
                }
            }
            x += m_columns[c];
        }
        paintGrid(y, cells.height);
    }

    void paintEmptyList(double y)
    {
        const QRectF box(0, y, m_width, m_emptyHeight);
        m_canvas.box(box, pdfColor(kPanel), 4, pdfColor(kLine), 0.75);
        m_canvas.text(box.adjusted(20, 20, -20, -20), font(9, false), pdfColor(kSourceInk),
                      safe(preferenceReportEmptyListText()), Qt::AlignCenter);
    }

    void paintCaution(double y)
    {
        const QRectF box(0, y, m_width, m_cautionHeight);
        m_canvas.box(box, pdfColor(kCautionPaper), 4, pdfColor(kCautionBorder), 0.75);
        const QFont cautionFont = font(7.5, false);
        const double line = m_canvas.lineHeight(cautionFont);
        double ty = y + 9;
        for (const QString &text : m_cautionLines) {
            m_canvas.text(QRectF(9, ty, m_width - 18, line), cautionFont, pdfColor(kCautionInk), text);
            ty += line;
        }
    }

    PdfCanvas &m_canvas;
    const PreferenceReport &m_report;
    double m_width;
    double m_height;
    double m_headerHeight = 0;
    double m_bodyTop = 0;
    double m_bodyBottom = 0;
    double m_footerHeight = 0;
    double m_summaryHeight = 0;
    double m_emptyHeight = 0;
    double m_cautionHeight = 0;
    double m_titleRowHeight = 0;
    QStringList m_cautionLines;
    std::array<double, columnCount> m_columns{};
    QList<RowCells> m_rows;
    QList<QList<PlacedItem>> m_pages;
};

} // namespace

QString preferenceReportFooterText() { return u"Vestrel | Tercih Danışmanlığı"_s; }

QString preferenceReportEmptyListText() { return u"Tercih listesi henüz oluşturulmadı."_s; }

QString preferenceReportCautionText()
{
    return u"Risk etiketleri geçmiş başarı sıraları ve kontenjan değişimine dayalı danışmanlık göstergesidir; "
           u"yerleşme garantisi vermez. Özel koşullar tercih öncesinde güncel ÖSYM kılavuzundan kontrol edilmelidir."_s;
}

QStringList preferenceReportColumnTitles()
{
    return {u"#"_s, u"Üniversite"_s, u"Program"_s, u"Puan"_s, u"Son sıra"_s, u"Öğrenci"_s, u"Risk"_s};
}

int paintPreferenceReport(const PdfPages &pages, const PreferenceReport &report, const PreferencePdfFonts &fonts)
{
    PdfCanvas canvas(pages.painter, fonts);
    ReportPainter painter(canvas, report, pages.content.size());
    for (qsizetype page = 0; page < painter.pageCount(); ++page) {
        if (page > 0)
            pages.newPage();
        pages.painter.save();
        canvas.translate(pages.content.topLeft());
        painter.paintPage(page);
        pages.painter.restore();
    }
    return int(painter.pageCount());
}
