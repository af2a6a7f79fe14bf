/*
 * Shows one student's nets for one exam at a time: figures, the total chart and a chart per
 * lesson. The constructor puts up the banner and the exam segments at once and queues the rest as
 * stages, several of them with a refresh function that fills their widgets. A click on a segment
 * or a lesson chip changes m_state and calls refresh(), which updates the segments and, through
 * StagedBuild, the parts already made. The refresh functions read the records from m_state and
 * m_student again, so no widget holds data that another one depends on.
 */
#include "pages/performance/net_analysis_page.h"

#include "base/formatters.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/app_info_banner.h"
#include "widgets/choice_chip.h"
#include "widgets/elided_label.h"
#include "widgets/layout_support.h"
#include "widgets/mini_line_chart.h"
#include "widgets/notice_box.h"
#include "widgets/panel_card.h"
#include "widgets/responsive_columns.h"
#include "widgets/scroll_surface.h"
#include "widgets/staged_build.h"
#include "widgets/stat_grid.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Compared with the student's examType: the exam segments are visible for this value alone.
const QString kCombined = QStringLiteral("TYT + AYT");

QList<LineChartPoint> chartPoints(const QList<NetChartPoint> &points)
{
    QList<LineChartPoint> out;
    out.reserve(points.size());
    for (const NetChartPoint &point : points)
        out.append({point.label, point.value});
    return out;
}

// A missing value becomes a dash, so that it stays distinct from a real net of 0, which goes
// through formatNet().
QString netOrDash(const std::optional<double> &value) { return value ? formatNet(*value) : u"-"_s; }

QPushButton *netEntryButton(const QString &role, const QColor &color, QWidget *parent)
{
    auto *button = new QPushButton(appIcon(AppIcon::Plus, color), u"Net Gir"_s, parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty(kThemeRoleProperty, role);
    return button;
}

} // namespace

LessonValueSummary::LessonValueSummary(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"lessonValueSummary"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    for (const QString &label : {u"İlk"_s, u"Ortalama"_s, u"Son"_s}) {
        auto *pill = new QFrame(this);
        pill->setObjectName(u"lessonValuePill"_s);
        // QLabel is itself a QFrame, so the border is tied to the pill's object name; a plain
        // QFrame rule would also draw a box around the caption and the value.
        pill->setStyleSheet(u"QFrame#lessonValuePill { background: #F8FBFF; border: 1px solid #E2E8F0; border-radius: 8px; }"
                            " QLabel { background: transparent; border: none; }"_s);
        auto *caption = new QLabel(label, pill);
        caption->setTextFormat(Qt::PlainText);
        caption->setStyleSheet(u"color: #64748B; font-size: 12px;"_s);
        // One line, cut with an ellipsis at whatever width the pill gets.
        auto *value = new ElidedLabel(u"-"_s, 1, pill);
        value->setObjectName(u"pillValue"_s);
        value->setStyleSheet(u"color: #0F172A; font-size: 18px; font-weight: 800;"_s);
        auto *column = new QVBoxLayout(pill);
        column->setContentsMargins(12, 8, 12, 8);
        column->setSpacing(2);
        column->addWidget(caption);
        column->addWidget(value);
        row->addWidget(pill, 1);
        // The values are stored in caption order, and setSummary() relies on that order when it
        // fills them by index.
        m_values.append(value);
    }
}

void LessonValueSummary::setSummary(const NetSeriesSummary &summary)
{
    // Must keep the order of the captions made in the constructor: first, average, last. Swapping
    // two entries here would put a number under the wrong caption without any error.
    const QString texts[] = {netOrDash(summary.first), netOrDash(summary.average), netOrDash(summary.last)};
    for (int i = 0; i < 3; ++i) {
        m_values.at(i)->setText(texts[i]);
        // The label may cut its text to the width of the pill, so the tooltip carries the whole
        // value.
        m_values.at(i)->setToolTip(texts[i]);
    }
}

QStringList LessonValueSummary::values() const
{
    QStringList out;
    for (const ElidedLabel *label : m_values)
        out.append(label->text());
    return out;
}

CleanLessonChartPanel::CleanLessonChartPanel(std::function<void(const QString &)> onLessonSelected, QWidget *parent)
    : QWidget(parent), m_onLessonSelected(std::move(onLessonSelected))
{
    setObjectName(u"cleanLessonChartPanel"_s);
    m_chipArea = new QWidget(this);
    m_chipArea->setObjectName(u"lessonChips"_s);
    auto *flow = new FlowLayout(10, Qt::AlignLeft, m_chipArea);
    flow->setContentsMargins(0, 0, 0, 0);
    m_chart = new MiniLineChart({}, 0, u"Bu ders için net kaydı yok."_s, this);
    m_chart->setObjectName(u"lessonChart"_s);
    m_summary = new LessonValueSummary(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_chipArea);
    column->addSpacing(18);
    column->addWidget(m_chart);
    column->addSpacing(12);
    column->addWidget(m_summary);
}

void CleanLessonChartPanel::setData(const QList<NetAnalysisLessonRow> &rows, const QList<NetRecord> &records,
                                    const NetAnalysisLessonRow &chosen)
{
    // The chips are rebuilt only when the lesson rows differ from those of the last call. Choosing
    // another lesson with the same rows keeps the chips and just moves the selection below.
    if (rows != m_rows) {
        for (ChoiceChip *chip : std::as_const(m_chips)) {
            m_chipArea->layout()->removeWidget(chip);
            // This can run inside a chip's own chosen signal, by way of selectLesson() and
            // refresh(). Deleting the chip directly would destroy the sender during its signal, so
            // it is hidden now and deleted once control is back in the event loop.
            chip->hide();
            chip->deleteLater();
        }
        m_chips.clear();
        m_rows = rows;
        for (const NetAnalysisLessonRow &row : rows) {
            auto *chip = new ChoiceChip(row.name, QColor(u"#1D4ED8"_s), QColor(u"#DBEAFE"_s), Qt::white, m_chipArea);
            chip->setObjectName(u"lessonChip"_s);
            connect(chip, &ChoiceChip::chosen, this, [this](const QString &name) {
                if (m_onLessonSelected)
                    m_onLessonSelected(name);
            });
            m_chipArea->layout()->addWidget(chip);
            // A child created under a parent that is already on screen starts hidden, so a chip
            // from a rebuild is shown explicitly.
            chip->show();
            m_chips.append(chip);
        }
    }
    // Outside the rebuild branch, because the chosen lesson can change while the rows stay equal.
    // The match is by the chip's text, which makes the lesson name the key.
    for (ChoiceChip *chip : std::as_const(m_chips))
        chip->setSelected(chip->text() == chosen.name);
    // The chart and the three pills take the same list of points, so they describe the same
    // series.
    const QList<NetChartPoint> points = NetAnalysisService::lessonPoints(records, chosen.name);
    m_chart->setPoints(chartPoints(points), chosen.maxNet);
    m_summary->setSummary(NetAnalysisService::summarize(points));
}

NetAnalysisPage::NetAnalysisPage(const CoachStudent &student, OpenModuleCallback onOpenModule, QWidget *parent)
    : ModulePage(parent), m_student(student), m_onOpenModule(std::move(onOpenModule)),
      m_state(NetAnalysisPageState::initialFor(student))
{
    setObjectName(u"netAnalysisPage"_s);
    // Shared by the banner button and the button of the total card. An empty callback makes both
    // buttons do nothing. The later stage captures its own copy, since this local is gone by the
    // time that stage runs.
    auto openNets = [this] {
        if (m_onOpenModule)
            m_onOpenModule(CoachModule::nets);
    };

    // Every part is made in its place: a part moved in from elsewhere takes its look again.
    auto *surface = new ScrollSurface(nullptr, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(surface);
    auto *body = new QWidget(surface->content());
    auto *column = pageColumn(body, 18);

    QPushButton *bannerButton = netEntryButton(u"bannerAction"_s, appColors().primary, body);
    bannerButton->setObjectName(u"bannerNetEntryButton"_s);
    bannerButton->setStyleSheet(u"QPushButton { background: white; color: #2563EB; border: none; border-radius: 10px;"
                                " padding: 9px 16px; font-weight: 700; } QPushButton:hover { background: #EFF6FF; }"_s);
    connect(bannerButton, &QPushButton::clicked, this, openNets);
    column->addWidget(new AppInfoBanner(
        u"Net Analizi"_s,
        m_student.displayExamName() + u" için toplam net ve ders bazlı grafikler mobildeki analiz mantığıyla gösterilir."_s,
        AppIcon::StackedChart, bannerButton, body));

    m_selector = new QFrame(body);
    m_selector->setObjectName(u"examSelector"_s);
    m_selector->setStyleSheet(u"QFrame#examSelector { background: white; border: 1px solid #CBD5E1; border-radius: 12px; }"
                              " QPushButton { border: none; border-radius: 10px; padding: 8px 28px; font-weight: 700;"
                              " color: #334155; background: transparent; }"
                              " QPushButton:checked { background: #DBEAFE; color: #1D4ED8; }"_s);
    auto *segments = new QHBoxLayout(m_selector);
    segments->setContentsMargins(4, 4, 4, 4);
    segments->setSpacing(4);
    auto *group = new QButtonGroup(m_selector);
    // With an exclusive group a click on the checked segment cannot uncheck it, so one exam stays
    // chosen.
    group->setExclusive(true);
    for (const QString &exam : {u"TYT"_s, u"AYT"_s}) {
        auto *segment = new QPushButton(exam, m_selector);
        segment->setObjectName(u"examSegment"_s);
        segment->setCheckable(true);
        segment->setCursor(Qt::PointingHandCursor);
        group->addButton(segment);
        segments->addWidget(segment);
        // clicked also arrives when the active segment is pressed again; switchExam() returns
        // early in that case. It is not emitted by setChecked(), so refreshSelector() cannot start
        // another switch.
        connect(segment, &QPushButton::clicked, this, [this, exam] { switchExam(exam); });
        m_segments.append(segment);
    }
    auto *selectorRow = new QHBoxLayout;
    selectorRow->addWidget(m_selector);
    selectorRow->addStretch(1);
    column->addLayout(selectorRow);
    m_selector->setVisible(m_student.examType == kCombined);

    // The figures, the two chart cards and their bodies come a stage each, the banner and the
    // exam's segments are there at once.
    auto *figures = new StatGrid(body);
    // The empty grid takes its place in the column now. The chart cards are appended by a later
    // stage and so land below it, while the first stage fills the grid where it stands.
    column->addWidget(figures);
    surface->setChild(body);

    // Must exist before the first add() below and before refresh(), which uses it without a check.
    m_build = new StagedBuild(this);
    // A stage a turn: the turn also lays out and paints what it made, and the page the panel is
    // taking down goes in the same turns.
    m_build->setOneStageATurn(true);
    // The first function makes the cards, the second fills them. The card pointers are null until
    // the first has run and refreshFigures() does not test them, so the filling has to stay tied
    // to this stage and not be called directly from refresh().
    m_build->add(
        [this, figures] {
            m_latest = new StatCard(u"Son Toplam Net"_s, QString(), QString(), AppIcon::ChartLine, QColor(u"#EFF6FF"_s),
                                    figures);
            m_latest->setObjectName(u"latestTotalCard"_s);
            m_change = new StatCard(u"Değişim"_s, QString(), u"Önceki denemeye göre"_s, AppIcon::Target,
                                    QColor(u"#ECF8F4"_s), figures);
            m_change->setObjectName(u"changeCard"_s);
            m_count = new StatCard(u"Kayıt"_s, QString(), u"Deneme kaydı"_s, AppIcon::Clock, QColor(u"#FFF7E8"_s), figures);
            m_count->setObjectName(u"recordCountCard"_s);
            m_maximum = new StatCard(u"Maksimum"_s, QString(), u"Sınav toplam neti"_s, AppIcon::Trophy,
                                     QColor(u"#F3F0FF"_s), figures);
            m_maximum->setObjectName(u"maximumCard"_s);
            figures->setCards({m_latest, m_change, m_count, m_maximum});
        },
        [this] { refreshFigures(); });
    // Has to come before the two stages that follow, because they use m_totalCard and m_lessonCard
    // as parents and put their bodies into them. It needs no refresh function: its titles and
    // button do not depend on the records.
    m_build->add([this, body, column, openNets] {
        auto *columns = new ResponsiveColumns(body);
        QPushButton *cardButton = netEntryButton(u"textButton"_s, appColors().primary, nullptr);
        cardButton->setObjectName(u"cardNetEntryButton"_s);
        cardButton->setStyleSheet(u"QPushButton { background: transparent; color: #2563EB; border: none; border-radius: 8px;"
                                  " padding: 6px 10px; font-weight: 700; } QPushButton:hover { background: #EFF6FF; }"_s);
        connect(cardButton, &QPushButton::clicked, this, openNets);
        m_totalCard = new PanelCard(u"Toplam Net Grafiği"_s, u"Mobildeki toplam net gelişimi mantığı"_s, nullptr,
                                    cardButton, columns);
        m_totalCard->setObjectName(u"totalCard"_s);
        m_lessonCard = new PanelCard(u"Ders Bazlı Net Grafiği"_s, u"Mobildeki ders seçmeli grafik mantığı"_s, nullptr,
                                     nullptr, columns);
        m_lessonCard->setObjectName(u"lessonCard"_s);
        // The cards' bodies wrap (chips, pills): let their height follow the width they get.
        for (PanelCard *card : {m_totalCard, m_lessonCard})
            card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        columns->setCards(m_totalCard, m_lessonCard);
        column->addWidget(columns);
    });
    // The chart starts without points and with a maximum of 0; refreshTotal() supplies both from
    // the current exam.
    m_build->add(
        [this] {
            auto *totalBody = new QWidget(m_totalCard);
            auto *totalColumn = new QVBoxLayout(totalBody);
            totalColumn->setContentsMargins(0, 0, 0, 0);
            totalColumn->setSpacing(12);
            m_totalChart = new MiniLineChart({}, 0, u"Bu sınav için net kaydı yok."_s, totalBody);
            m_totalChart->setObjectName(u"totalChart"_s);
            m_totalSummary = new LessonValueSummary(totalBody);
            totalColumn->addWidget(m_totalChart);
            totalColumn->addWidget(m_totalSummary);
            m_totalCard->setChild(totalBody);
        },
        [this] { refreshTotal(); });
    // The panel and the notice share one body, and refreshLessons() shows one or the other.
    m_build->add(
        [this] {
            auto *lessonBody = new QWidget(m_lessonCard);
            auto *lessonColumn = new QVBoxLayout(lessonBody);
            lessonColumn->setContentsMargins(0, 0, 0, 0);
            m_lessonPanel =
                new CleanLessonChartPanel([this](const QString &lesson) { selectLesson(lesson); }, lessonBody);
            m_noLessonNets = new NoticeBox(u"Ders neti kaydı yok."_s, lessonBody);
            m_noLessonNets->setObjectName(u"noLessonNetsNotice"_s);
            lessonColumn->addWidget(m_lessonPanel);
            lessonColumn->addWidget(m_noLessonNets);
            m_lessonCard->setChild(lessonBody);
        },
        [this] { refreshLessons(); });

    // The segments are the one part made here that depends on m_state; the staged parts get their
    // values when they are made.
    refreshSelector();
}

// Replaces the student but keeps m_state, so the exam and the lesson being viewed survive new
// values. The selector's visibility is set again because it depends on the student and refresh()
// does not touch it.
void NetAnalysisPage::setStudent(const CoachStudent &student)
{
    m_student = student;
    m_selector->setVisible(m_student.examType == kCombined);
    refresh();
}

void NetAnalysisPage::switchExam(const QString &examType)
{
    // Avoids changing the state and redrawing the charts when the active segment is clicked again.
    if (examType == m_state.activeExamType)
        return;
    m_state.switchExam(examType);
    refresh();
}

void NetAnalysisPage::selectLesson(const QString &lesson)
{
    // The name is stored as given. refreshLessons() asks m_state.chosenLesson() which row to show
    // and copes with getting none.
    m_state.selectedLesson = lesson;
    refresh();
}

void NetAnalysisPage::refresh()
{
    refreshSelector();
    // Called at any moment, even while stages are still waiting, so it goes through the build
    // instead of calling the three refresh functions, whose widgets may not exist yet.
    m_build->refreshBuilt();
}

void NetAnalysisPage::refreshSelector()
{
    // An exclusive group ignores setChecked(false) on its checked button. Going from TYT to AYT,
    // the call on TYT has no effect, and the call on AYT then checks AYT and unchecks TYT.
    for (QPushButton *segment : std::as_const(m_segments))
        segment->setChecked(segment->text() == m_state.activeExamType);
}

void NetAnalysisPage::refreshFigures()
{
    const QList<NetRecord> records = m_state.records(m_student);
    // last() must not be called on an empty list, so this case gets a dash and its own caption.
    // Otherwise the last record counts as the latest one, which relies on m_state.records()
    // putting the newest at the end.
    if (records.isEmpty()) {
        m_latest->setValue(u"-"_s);
        m_latest->setCaption(u"Kayıt yok"_s);
    } else {
        m_latest->setValue(formatNet(records.last().totalNet()));
        m_latest->setCaption(formatDate(records.last().date));
    }
    const auto change = NetAnalysisService::lastChange(records);
    // lastChange() may give no value; the dash keeps that apart from a change of zero.
    m_change->setValue(change ? NetAnalysisService::signedNet(*change) : u"-"_s);
    m_count->setValue(QString::number(records.size()));
    // Taken from the student and not from the records, so it is set with an empty list too.
    m_maximum->setValue(formatNet(m_state.examMaximum(m_student)));
}

void NetAnalysisPage::refreshTotal()
{
    const QList<NetChartPoint> totals = NetAnalysisService::totalPoints(m_state.records(m_student));
    // The maximum is the same value that the figures show, so the chart and the card agree.
    m_totalChart->setPoints(chartPoints(totals), m_state.examMaximum(m_student));
    m_totalSummary->setSummary(NetAnalysisService::summarize(totals));
}

void NetAnalysisPage::refreshLessons()
{
    const QList<NetRecord> records = m_state.records(m_student);
    const auto chosen = m_state.chosenLesson(m_student);
    // Both conditions are needed: a lesson may be chosen while the exam has no records, and chosen
    // is dereferenced below only when it holds a row.
    const bool showLessons = !records.isEmpty() && chosen;
    m_lessonPanel->setVisible(showLessons);
    m_noLessonNets->setVisible(!showLessons);
    // While the notice is shown the hidden panel keeps its last data; the next call with lessons
    // updates it.
    if (showLessons)
        m_lessonPanel->setData(m_state.lessonRows(m_student), records, *chosen);
}
