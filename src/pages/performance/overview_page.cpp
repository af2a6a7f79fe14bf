/*
 * Puts the page together in two phases: the constructor makes the scroll surface, the header and
 * four titled cards at once, then registers the cards' bodies and the follow-up strip as stages of
 * m_build. A stage can have a function that makes widgets and one that fills them from m_student.
 * A new student replaces m_student, after which the header and the built stages are filled again
 * in place. Changes and module requests leave through the two callbacks, either of which may be
 * empty.
 */
#include "pages/performance/overview_page.h"

#include "base/formatters.h"
#include "catalog/exam_config_service.h"
#include "engine/exam_repetition_service.h"
#include "notes/coach_note_service.h"
#include "pages/performance/overview_charts.h"
#include "pages/performance/overview_exam_digest.h"
#include "pages/performance/overview_follow_up.h"
#include "pages/performance/overview_panels.h"
#include "performance/overview_service.h"
#include "widgets/layout_support.h"
#include "widgets/notice_box.h"
#include "widgets/page_pieces.h"
#include "widgets/page_symbols.h"
#include "widgets/panel_card.h"
#include "widgets/scroll_surface.h"
#include "widgets/staged_build.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The same colour as #2563EB in the button's style sheet below; change both together, or symbol
// and text differ.
const QColor kLink(0x25, 0x63, 0xEB);

// A link-like button in a card's header, made in the card (see PanelCard::setTrailing).
QPushButton *cardTextButton(const QString &text, PageSymbol symbol, const char *name, PanelCard *card)
{
    auto *button = new QPushButton(pageSymbolIcon(symbol, kLink, 16), text, card);
    button->setObjectName(QString::fromLatin1(name));
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(16, 16));
    button->setLayoutDirection(Qt::RightToLeft); // the symbol after the text
    button->setStyleSheet(u"QPushButton { background: transparent; color: #2563EB; border: none; border-radius: 8px;"
                          " padding: 6px 10px; font-weight: 700; } QPushButton:hover { background: #EFF6FF; }"_s);
    card->setTrailing(button);
    return button;
}

// A card of a dashboard row, made in the row.
PanelCard *rowCard(const QString &title, const QString &subtitle, const QString &name, QWidget *row)
{
    // The card starts without a body; a later stage gives it one through setChild.
    auto *card = new PanelCard(title, subtitle, nullptr, nullptr, row);
    card->setObjectName(name);
    return card;
}

// A column of the widgets made inside it by `make`.
template <class Make> QWidget *column(QWidget *parent, Make make)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Runs before the box is returned, so the members that make sets are ready by the time the box
    // is handed to a card.
    make(box, layout);
    return box;
}

// Turns the service's points into the chart's own type, keeping their order.
QList<LineChartPoint> chartPoints(const QList<NetChartPoint> &points)
{
    QList<LineChartPoint> out;
    out.reserve(points.size());
    for (const NetChartPoint &point : points)
        out.append({point.label, point.value});
    return out;
}

} // namespace

// The student is copied, but the clock is held by reference and must outlive the page and its
// follow-up strip.
OverviewPage::OverviewPage(const CoachStudent &student, StudentChangedCallback onStudentChanged,
                           OpenModuleCallback onOpenModule, QWidget *parent, const Clock &clock)
    : ModulePage(parent), m_student(student), m_onStudentChanged(std::move(onStudentChanged)),
      m_onOpenModule(std::move(onOpenModule)), m_clock(clock)
{
    setObjectName(u"overviewPage"_s);
    // The surface first and every block made inside it: a block made in its place takes its look
    // once, one moved into a styled parent takes it again.
    m_surface = new ScrollSurface(nullptr, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_surface);
    auto *body = new QWidget(m_surface->content());
    body->setObjectName(u"overviewBody"_s);
    auto *blocks = pageColumn(body, 16);

    // The header: the student's last update at the right.
    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->addStretch(1);
    auto *updated = new QVBoxLayout;
    updated->setSpacing(1);
    QLabel *caption = styledLabel(u"Son güncelleme"_s, 11, QFont::DemiBold, state_colors::grey, body);
    caption->setAlignment(Qt::AlignRight);
    // Empty here; refreshHeader fills it at the end of the constructor and on each refresh.
    m_updatedAt = styledLabel(QString(), 14, QFont::ExtraBold, QColor(0x0F, 0x17, 0x2A), body);
    m_updatedAt->setObjectName(u"lastUpdateText"_s);
    m_updatedAt->setAlignment(Qt::AlignRight);
    updated->addWidget(caption);
    updated->addWidget(m_updatedAt);
    header->addLayout(updated);
    blocks->addLayout(header);

    // The four cards with their titles at once, their bodies a stage each; each made in its place.
    PanelCard *topicCard = nullptr;
    // dashboardRow calls this lambda before it returns. That makes it sound to capture the local
    // topicCard by reference, and the stages below can then copy a pointer that is already set.
    blocks->addWidget(dashboardRow(body, [this, &topicCard](QWidget *row) {
        // A member, unlike the other three cards, because refreshTrend changes its subtitle later.
        m_trendCard = rowCard(u"Net Gelişimi"_s, QString(), u"netTrendCard"_s, row);
        QPushButton *detail =
            cardTextButton(u"Detay"_s, PageSymbol::OpenInNew, "trendDetailButton", m_trendCard);
        connect(detail, &QPushButton::clicked, this, [this] { openModule(CoachModule::netAnalysis); });
        topicCard = rowCard(u"Konu İlerlemesi"_s, u"Ders bazında tamamlanan ve kalan konular"_s,
                            u"topicProgressCard"_s, row);
        return std::pair<QWidget *, QWidget *>(m_trendCard, topicCard);
    }));

    PanelCard *performanceCard = nullptr;
    PanelCard *analysisCard = nullptr;
    blocks->addWidget(dashboardRow(body, [this, &performanceCard, &analysisCard](QWidget *row) {
        performanceCard = rowCard(u"Ders Performansı"_s, u"Güncel netlerin ders maksimumlarına oranı"_s,
                                  u"lessonPerformanceCard"_s, row);
        QPushButton *nets =
            cardTextButton(u"Netler"_s, PageSymbol::NotePencil, "openNetsButton", performanceCard);
        connect(nets, &QPushButton::clicked, this, [this] { openModule(CoachModule::nets); });
        analysisCard =
            rowCard(u"Deneme Analizi"_s, u"Son kayıtlar, yanlışlar ve boşlar"_s, u"examAnalysisCard"_s, row);
        return std::pair<QWidget *, QWidget *>(performanceCard, analysisCard);
    }));

    // The order of the stages matters: those with an empty first function fill a widget that an
    // earlier stage has made. The fillers capture this and read m_student when they run, so one
    // registration serves later students too.
    m_build = new StagedBuild(this);
    m_build->add(
        [this, body, blocks] {
            m_followUp = new CoachFollowUpStrip(m_clock, body);
            m_followUp->onOpenNotes = [this] { openModule(CoachModule::coachNotes); };
            m_followUp->onComplete = [this](const CoachNote &note) {
                // completeNote returns a changed student and m_student stays as it is. The page
                // shows the result once the owner passes the new student to setStudent.
                const CoachStudent changed = CoachNoteService::completeNote(m_student, note, m_clock);
                if (changed == m_student || !m_onStudentChanged)
                    return; // nothing was completed, so nothing is handed up
                m_onStudentChanged(changed);
            };
            // The dashboard rows are already in the column when this runs, so appending would put
            // the strip below them. Index 1 places it right after the header.
            blocks->insertWidget(1, m_followUp);
        },
        [this] { m_followUp->setStudent(m_student); });
    m_build->add(
        [this] {
            // Chart and notice share the card, and refreshTrend shows exactly one of them.
            m_trendCard->setChild(column(m_trendCard, [this](QWidget *box, QVBoxLayout *layout) {
                m_trend = new TrendChart(box);
                m_noTrend = new NoticeBox(u"Net kaydı eklendiğinde gelişim grafiği oluşur."_s, box);
                m_noTrend->setObjectName(u"noTrendNotice"_s);
                layout->addWidget(m_trend);
                layout->addWidget(m_noTrend);
            }));
        },
        [this] { refreshTrend(); });
    // Makes the panel without filling it; the next two stages do that through m_topics and so must
    // stay behind this one.
    m_build->add(
        [this, topicCard] {
            m_topics = new TopicProgressPanel(topicCard);
            topicCard->setChild(m_topics);
        });
    // The ring with its figures and the table a stage each: together they hold a frame.
    m_build->add({}, [this] {
        m_topics->setTotals(OverviewService::completedTopicCount(m_student), OverviewService::totalTopicCount(m_student));
    });
    m_build->add({}, [this] { m_topics->setRows(OverviewService::topicProgressRows(m_student)); });
    m_build->add(
        [this, performanceCard] {
            // As in the trend card, the grid and its notice are both made here and
            // refreshPerformance chooses between them.
            performanceCard->setChild(column(performanceCard, [this](QWidget *box, QVBoxLayout *layout) {
                m_performance = new LessonPerformanceGrid(box);
                m_noLessons = new NoticeBox(u"Ders verisi bulunamadı."_s, box);
                m_noLessons->setObjectName(u"noLessonsNotice"_s);
                layout->addWidget(m_performance);
                layout->addWidget(m_noLessons);
            }));
        },
        [this] { refreshPerformance(); });
    m_build->add(
        [this, analysisCard] {
            // The digest receives the page's own build so that its rows can join the page's
            // stages. The two stages after this one need m_analyses.
            m_analyses = new ExamAnalysisOverview(m_build, analysisCard);
            analysisCard->setChild(m_analyses);
        });
    // The analyses' rows and the recurring topics a stage each: together they hold a frame.
    m_build->add({}, [this] {
            // One list feeds both the rows and the totals, so the two cannot differ within a
            // refresh.
            const QList<ExamAnalysisRecord> analyses = ExamRepetitionService::relevantRecords(m_student);
            m_analyses->setRecords(analyses, OverviewService::issueOverviewForRecords(analyses));
        });
    // Fetches the records again instead of sharing the list above: the stages are separate calls,
    // and each works from the m_student of its own run. The temporary report lives until
    // setRecurring returns.
    m_build->add({}, [this] {
            m_analyses->setRecurring(
                ExamRepetitionService::buildReport(ExamRepetitionService::relevantRecords(m_student)).allTopics());
        });

    m_surface->setChild(body);
    // The header belongs to no stage, so it is filled here to show the date from the start.
    refreshHeader();
}

// The student is stored before refreshing because the fillers read m_student and take no argument.
void OverviewPage::setStudent(const CoachStudent &student)
{
    m_student = student;
    refresh();
}

// The shared way out for the card buttons and the strip's notes button; without a callback a click
// does nothing.
void OverviewPage::openModule(CoachModule module)
{
    if (m_onOpenModule)
        m_onOpenModule(module);
}

// The header is refreshed apart from the build. Widgets of stages still to come, such as m_trend,
// are null until then, so their fillers must not be called directly from here.
void OverviewPage::refresh()
{
    refreshHeader();
    m_build->refreshBuilt();
}

void OverviewPage::refreshHeader()
{
    m_updatedAt->setText(formatDate(m_student.updatedAt));
}

// The subtitle is set from the number of points even when that is zero, while chart and notice
// take turns by whether there are points.
void OverviewPage::refreshTrend()
{
    const QList<NetChartPoint> points = OverviewService::overviewNetPoints(m_student);
    m_trendCard->setSubtitle(OverviewService::netTrendSubtitle(points.size()));
    m_trend->setVisible(!points.isEmpty());
    m_noTrend->setVisible(points.isEmpty());
    // With no points the hidden chart keeps its former data. Otherwise it gets the points, the
    // highest total net for the student's exam type and field, and the target net.
    if (!points.isEmpty())
        m_trend->setData(chartPoints(points),
                         ExamConfigService::getTotalMaxNetForExamAndField(m_student.examType, m_student.selectedField),
                         m_student.targetNet);
}

// Measures the effective current nets against each lesson's maximum. The grid is given an empty
// list as well, which clears the rows of a former student before it is hidden.
void OverviewPage::refreshPerformance()
{
    const QList<LessonPerformance> performances =
        OverviewService::lessonPerformances(m_student, OverviewService::effectiveCurrentNets(m_student));
    m_performance->setPerformances(performances);
    m_performance->setVisible(!performances.isEmpty());
    m_noLessons->setVisible(performances.isEmpty());
}
