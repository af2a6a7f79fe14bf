#pragma once

#include "performance/overview_service.h"
#include "widgets/responsive_columns.h"

#include <QColor>
#include <QFrame>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

class ElidedLabel;
class NoticeBox;
class ProgressRing;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// The colours of the overview's own pieces beside the state colours.
namespace overview_colors {
inline const QColor track{0xE2, 0xE8, 0xF0}; // bar tracks, table lines, dividers
inline const QColor darkText{0x0F, 0x17, 0x2A};
} // namespace overview_colors

// A grey line one pixel high across its parent.
QFrame *dividerLine(QWidget *parent);

// A cell of a table line: plain text of 12 px, `width` wide unless 0, vertically centred.
QLabel *tableCell(const QString &text, int width, Qt::Alignment alignment, const QColor &color, int weight,
                  QWidget *parent);

// The light grey band of a table's column titles, with grey lines above and below.
QFrame *tableHeaderBand(const QString &objectName, QWidget *parent);

// One figure of a PanelSummaryStrip: its value large in its colour over its small grey label.
struct PanelSummaryValue {
    QString label;
    QString value;
    QColor color;

    bool operator==(const PanelSummaryValue &) const = default;
};

inline constexpr int kDashboardRowThreshold = 980;
inline constexpr int kDashboardRowGap = kResponsiveColumnsGap;

// From 980 on side by side, the first card 7 parts and the second 4 parts of the width less the
// gap of 14; below 980 stacked, each as wide as the row.
ResponsiveColumnsGeometry dashboardRowGeometry(int width);

// Two cards of the overview: side by side and top-aligned from 980, else the first above the second.
// `makeCards` makes the two with the row as their parent: a card made elsewhere and moved in takes
// its look again, every widget in it with it.
QWidget *dashboardRow(QWidget *parent,
                      const std::function<std::pair<QWidget *, QWidget *>(QWidget *row)> &makeCards);

// A box that keeps the notice a little below the table header above it; show or hide the box
// (the notice's parent), so that the room goes with the notice.
QWidget *spacedBelowHeader(QWidget *notice, QWidget *parent);

// A pill-shaped bar: the parts in their colours, left to right, each its share of the width, on
// the track colour. Shares are clamped to 0..1 and stop at the bar's end.
class PillBar : public QWidget {
    Q_OBJECT

public:
    struct Part {
        double share = 0;
        QColor color;
        bool operator==(const Part &) const = default;
    };

    PillBar(int height, const QColor &track, QWidget *parent = nullptr);
    void setParts(const QList<Part> &parts);
    const QList<Part> &parts() const { return m_parts; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_track;
    QList<Part> m_parts;
};

// The values side by side in equal shares with a grey divider between neighbours.
class PanelSummaryStrip : public QFrame {
    Q_OBJECT

public:
    explicit PanelSummaryStrip(QWidget *parent = nullptr);
    void setValues(const QList<PanelSummaryValue> &values);
    // "label=value" for each figure, in order.
    QStringList texts() const;

private:
    QList<PanelSummaryValue> m_values;
    QList<QLabel *> m_valueLabels;
};

// The topic progress of the student: the overall ring, the three counts and a table of lessons
// (scrolling inside a box of 288 from seven lessons on, keeping its scroll position on refresh).
class TopicProgressPanel : public QWidget {
    Q_OBJECT

public:
    explicit TopicProgressPanel(QWidget *parent = nullptr);
    // The ring and the figures, and apart from them the table (its rows made again only when they
    // changed): a page fills the card in two steps.
    void setTotals(int completed, int total);
    void setRows(const QList<TopicProgressRowData> &rows);

    static constexpr int kFullRows = 6;
    static constexpr int kRowsBoxHeight = 288;

    QString ringText() const;
    PanelSummaryStrip *summary() const { return m_summary; }
    QScrollArea *rowsViewport() const { return m_viewport; }

private:
    ProgressRing *m_ring = nullptr;
    QLabel *m_ringPercent = nullptr;
    PanelSummaryStrip *m_summary = nullptr;
    NoticeBox *m_empty = nullptr;
    QScrollArea *m_viewport = nullptr;
    QWidget *m_rowsHost = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QList<TopicProgressRowData> m_shownRows;
};

// The lessons' current nets against their maximums, in two columns from a width of 650.
class LessonPerformanceGrid : public QWidget {
    Q_OBJECT

public:
    explicit LessonPerformanceGrid(QWidget *parent = nullptr);
    void setPerformances(const QList<LessonPerformance> &performances);

    static int columnsFor(int width) { return width >= 650 ? 2 : 1; }

private:
    QList<LessonPerformance> m_shown;
};
