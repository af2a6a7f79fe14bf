#include "pages/panel/module_pages.h"
#include "pages/performance/overview_charts.h"
#include "pages/performance/overview_exam_digest.h"
#include "pages/performance/overview_follow_up.h"
#include "pages/performance/overview_page.h"
#include "pages/performance/overview_panels.h"
#include "base/formatters.h"
#include "widgets/elided_label.h"
#include "widgets/notice_box.h"
#include "widgets/panel_card.h"
#include "widgets/scroll_surface.h"
#include "widgets/staged_build.h"

#include "support/net_record_fixtures.h"
#include "support/page_test_support.h"
#include "support/test_support.h"
#include "support/ui_test_support.h"

#include <QLabel>
#include <QMap>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using testing_support::at;

namespace {

// Saturday 14 March 2026, 10:00.
const DateTime kNow = at(2026, 3, 14, 10, 0);

// Builds an open note: completedAt stays unset, and a test that needs a finished note sets it
// afterwards. Without a reminder the strip treats the note as the last coach note. The meeting
// category is what the strip's meta line prints as "Görüşme".
CoachNote note(const QString &id, const QString &title, std::optional<DateTime> reminder,
               CoachNotePriority priority = CoachNotePriority::normal)
{
    CoachNote n;
    n.id = id;
    n.title = title;
    n.reminderAt = reminder;
    n.priority = priority;
    n.category = CoachNoteCategory::meeting;
    n.createdAt = at(2026, 2, 1, 9);
    n.updatedAt = at(2026, 2, 1, 9);
    return n;
}

// wrong and blank are independent flags, so one topic can carry both and then adds to both totals.
TopicIssue issue(const QString &topic, bool wrong, bool blank) { return TopicIssue{topic, wrong, blank, false}; }

// The exam type decides whether the digest takes the analysis in: for a TYT student one marked LGS
// is left out.
ExamAnalysisRecord analysis(const QString &id, const DateTime &date, QList<LessonAnalysis> lessons,
                            const QString &exam = u"TYT"_s)
{
    ExamAnalysisRecord r;
    r.id = id;
    r.examType = exam;
    r.createdAt = date;
    r.lessons = std::move(lessons);
    return r;
}

// `count` TYT analyses, newest first, each with two recurring topics.
QList<ExamAnalysisRecord> analyses(int count)
{
    // i counts days back from 12 March, so a0 is the newest and a6 falls on 6 March; count must
    // stay at 12 or less, or the day would drop below 1. Fonksiyonlar is blank in each analysis
    // and also wrong where i is even, which gives topics with one flag and with two.
    QList<ExamAnalysisRecord> out;
    for (int i = 0; i < count; ++i)
        out.append(analysis(u"a%1"_s.arg(i), at(2026, 3, 12 - i),
                            {{u"Matematik"_s, {issue(u"Problemler"_s, true, false), issue(u"Fonksiyonlar"_s, i % 2 == 0, true)}},
                             {u"Türkçe"_s, {issue(u"Paragraf"_s, false, true)}}}));
    return out;
}

// A student a coach has worked with for months: nets, topics, notes and analyses.
CoachStudent fullStudent()
{
    CoachStudent s = net_fixtures::student(u"TYT + AYT"_s, u"Sayısal"_s);
    s.id = u"s-full"_s;
    s.name = u"Elif Şahin"_s;
    s.targetNet = 150;
    // Set after the fixture has filled the student, so that it replaces whatever date came with
    // it.
    s.updatedAt = at(2026, 3, 13, 18, 40);
    // Türkçe, Matematik, Sosyal Bilimler and Fen Bilimleri of seven TYT trials, nine days apart.
    const double tyt[7][4] = {{24, 20, 9, 9},          {25.5, 22.25, 9.5, 8.75}, {27.25, 23.5, 10.25, 10.25},
                              {26, 22, 10, 11},        {28.5, 25, 11, 11},       {30, 26.5, 11.5, 10},
                              {31.75, 28, 12, 10}};
    // The trials run from 4 January in steps of nine days up to 27 February. Each is prepended, so
    // the list ends newest first while the table above reads oldest first. The first trial totals
    // 24 + 20 + 9 + 9 = 62 nets, the last 31.75 + 28 + 12 + 10 = 81.75.
    for (int i = 0; i < 7; ++i) {
        s.netRecords.prepend(net_fixtures::record(u"TYT"_s, at(2026, 1, 4).addDays(i * 9),
                                                  {{u"Türkçe"_s, tyt[i][0]}, {u"Matematik"_s, tyt[i][1]},
                                                   {u"Sosyal Bilimler"_s, tyt[i][2]}, {u"Fen Bilimleri"_s, tyt[i][3]}}));
    }
    // Prepended last and dated after the TYT trials, so this eighth record is the front of the
    // list. aRedrawKeepsThePlaceOnThePage relies on that when it drops the first record.
    s.netRecords.prepend(net_fixtures::record(
        u"AYT"_s, at(2026, 3, 10), {{u"Matematik"_s, 24.5}, {u"Fizik"_s, 8}, {u"Kimya"_s, 7.25}, {u"Biyoloji"_s, 9}},
        u"Sayısal"_s));
    // Completes about half of each lesson's topics: two of every three within the first three
    // quarters. With 8 topics the limit is 6, so indexes 0, 1, 3 and 4 are completed and 2, 5, 6
    // and 7 stay open. Neither the ring nor the rows then sit at 0 or 100 percent.
    for (const QString &lesson : s.examLessonNames()) {
        const QStringList topics = s.topicsForLesson(lesson);
        for (qsizetype i = 0; i < topics.size(); ++i)
            if (i % 3 != 2 && i < topics.size() * 3 / 4)
                s.topicStatuses.insert(topicStorageKey(lesson, topics.at(i)), u"Tamamlandı"_s);
    }
    // Overdue at kNow and important. It is not the oldest reminder, since n3 below is due a day
    // earlier, so only its priority can put it first in the strip.
    CoachNote overdue = note(u"n1"_s, u"Veliyle deneme sonuçlarını konuş"_s, at(2026, 3, 12, 17, 30),
                             CoachNotePriority::important);
    overdue.category = CoachNoteCategory::parent;
    overdue.description = u"Son iki denemede matematik neti düştü; çalışma saatlerini birlikte planlayın."_s;
    // Next to the overdue note stand one due later today, one overdue without priority and one
    // four days ahead, so the strip has to choose among different timings.
    s.coachNotes = {overdue, note(u"n2"_s, u"Paragraf ödevi kontrolü"_s, at(2026, 3, 14, 19)),
                    note(u"n3"_s, u"Fizik konu tekrarı"_s, at(2026, 3, 11, 9)),
                    note(u"n4"_s, u"Haftalık görüşme"_s, at(2026, 3, 18, 17))};
    // Seven analyses are two more than the digest lists, which brings out the line about older
    // ones.
    s.examAnalyses = analyses(7);
    // Only the newest analysis gets this third lesson, so its row counts 3 lessons and the two
    // topics occur once each. With them the seven analyses hold 13 wrong flags (7 Problemler, 4
    // Fonksiyonlar, 2 here) and 15 blank ones (7 Fonksiyonlar, 7 Paragraf, 1 here).
    s.examAnalyses.first().lessons.append(
        {u"Fen Bilimleri"_s, {issue(u"Fizik - Optik"_s, true, false), issue(u"Kimya - Mol Kavramı"_s, true, true)}});
    return s;
}

// Hosts one page for a test and offers short ways to read and click it. A test builds it with the
// student and size it needs, then asks for widgets by object name; widgets are looked up afresh at
// each call, so a redraw between two calls does no harm.
struct Driver {
    // Must stay declared above panel: members are built in this order and destroyed in reverse, so
    // the clock is ready when the panel takes it and outlives it.
    FixedClock clock{kNow};
    std::unique_ptr<page_testing::PanelStandIn<OverviewPage>> panel;

    explicit Driver(const CoachStudent &student, QSize size = {1366, 768})
    {
        panel = std::make_unique<page_testing::PanelStandIn<OverviewPage>>(student, clock);
        panel->page->resize(size);
        // Sizes and positions are only dependable once the window is on screen, so this wait comes
        // before anything is measured.
        QVERIFY(QTest::qWaitForWindowExposed(panel->page.get()));
        // Exposure alone does not promise that layouts posted meanwhile have run, so they are
        // flushed before the test body starts.
        settle();
    }
    OverviewPage *page() const { return panel->page.get(); }
    // Searches the whole tree below the page, and a name that is missing or belongs to another
    // type ends the run with that name. Callers can therefore use the result without a null check.
    // Where several widgets share a name, such as table rows, use findChildren instead.
    template <class T> T *get(const QString &name) const
    {
        T *found = page()->findChild<T *>(name);
        if (!found)
            qFatal("no child %s", qPrintable(name));
        return found;
    }
    // isVisibleTo asks whether the widget or a parent below the page was hidden, so a card
    // scrolled out of sight still counts as shown.
    bool shown(const QString &name) const { return get<QWidget>(name)->isVisibleTo(page()); }
    QString elided(const QString &name) const { return get<ElidedLabel>(name)->text(); }
    QString label(const QString &name) const { return get<QLabel>(name)->text(); }
    void click(const QString &name) const { panel->click(name); }
    // Runs what the last change posted: rows shown late and pending layouts.
    static void settle() { QCoreApplication::sendPostedEvents(); }

    // Gives each visible lesson row as one string, such as "Matematik 12.5 / 40 %31", so a test
    // can compare lesson, nets and percent together and a failure prints the whole row.
    QStringList performances() const
    {
        QStringList out;
        // findChildren returns hidden rows too, hence the check before a row is listed.
        for (QWidget *row : page()->findChildren<QWidget *>(u"lessonPerformanceRow"_s))
            if (row->isVisibleTo(page()))
                out.append(row->findChild<ElidedLabel *>(u"performanceLesson"_s)->text() + u' ' +
                           row->findChild<QLabel *>(u"performanceNets"_s)->text() + u' ' +
                           row->findChild<QLabel *>(u"performancePercent"_s)->text());
        return out;
    }
    QList<ExamAnalysisTableRow *> rows() const { return get<ExamAnalysisOverview>(u"examAnalysisOverview"_s)->rows(); }
    void tapRow(int index) const
    {
        // Pending layouts run first, because mouseClick aims at the middle of the widget and would
        // use an old position after a redraw.
        settle();
        // The click goes to the row's head line and not to the row itself, whose middle may lie in
        // the opened body.
        QTest::mouseClick(rows().at(index)->findChild<QWidget *>(u"examRowLine"_s), Qt::LeftButton);
    }
};

// A box with a known height lets the row test state exact rectangles without depending on fonts or
// card contents. The parent owns it.
QWidget *fixedBox(int height, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setFixedHeight(height);
    return box;
}

} // namespace

class OverviewPageTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, so the pages and widgets below are all built
    // under the application's theme.
    void initTestCase() { ui_testing::applyTheme(); }

    void anEmptyStudentShowsTheNotices()
    {
        // A TYT student without net records, notes or analyses, so each block has to show its
        // empty state, while the four lessons still appear with zero nets out of their question
        // counts.
        Driver d(page_testing::student(u"TYT"_s));
        QCOMPARE(d.label(u"lastUpdateText"_s), formatDate(page_testing::student(u"TYT"_s).updatedAt));
        QCOMPARE(d.get<PanelCard>(u"netTrendCard"_s)->subtitle(), u"Toplam net değişimi"_s);
        QVERIFY(d.shown(u"noTrendNotice"_s));
        QCOMPARE(d.get<NoticeBox>(u"noTrendNotice"_s)->text(), u"Net kaydı eklendiğinde gelişim grafiği oluşur."_s);
        QVERIFY(!d.shown(u"trendChart"_s));
        QCOMPARE(d.performances(), (QStringList{u"Türkçe 0 / 40 %0"_s, u"Matematik 0 / 40 %0"_s,
                                                u"Sosyal Bilimler 0 / 20 %0"_s, u"Fen Bilimleri 0 / 20 %0"_s}));
        QVERIFY(!d.shown(u"noLessonsNotice"_s));

        QCOMPARE(d.label(u"followUpLabel"_s), u"Koç Notu"_s);
        QCOMPARE(d.elided(u"followUpTitle"_s), u"Bu öğrenci için henüz koç notu eklenmedi."_s);
        QCOMPARE(d.elided(u"followUpMeta"_s), u"Not, görüşme veya ileri tarihli hatırlatma ekleyin."_s);
        // With no note there is nothing to complete and nothing due, so the button and the badge
        // are hidden and not just emptied.
        QVERIFY(!d.shown(u"followUpCompleteButton"_s));
        QVERIFY(!d.shown(u"followUpBadge"_s));
        QCOMPARE(d.get<QPushButton>(u"followUpNotesButton"_s)->text(), u"Not Ekle"_s);

        QVERIFY(d.shown(u"noAnalysesNotice"_s));
        QCOMPARE(d.get<NoticeBox>(u"noAnalysesNotice"_s)->text(), u"Henüz kaydedilmiş deneme analizi yok."_s);
        QVERIFY(!d.shown(u"olderAnalysesText"_s));
        QVERIFY(!d.shown(u"recurringTopics"_s));
        QCOMPARE(d.get<ExamAnalysisOverview>(u"examAnalysisOverview"_s)->summary()->texts(),
                 (QStringList{u"Analiz=0"_s, u"Yanlış=0"_s, u"Boş=0"_s}));
        QVERIFY(d.get<ExamAnalysisOverview>(u"examAnalysisOverview"_s)->distribution()->parts().isEmpty());

        // The button reads "Not Ekle" here but still only opens the notes module; the student must
        // not be changed by it, so nothing is handed up.
        d.click(u"followUpNotesButton"_s);
        QCOMPARE(d.panel->opened, QList<CoachModule>{CoachModule::coachNotes});
        QVERIFY(d.panel->handed.isEmpty());
    }

    void withoutTopicsTheRingReadsZero()
    {
        // YDS gives a student without topics to follow. Completed over total would be 0 / 0 here,
        // and the ring must still read a plain zero.
        Driver d(page_testing::student(u"YDS"_s));
        auto *topics = d.get<TopicProgressPanel>(u"topicProgressPanel"_s);
        QCOMPARE(topics->ringText(), u"%0"_s);
        QCOMPARE(topics->summary()->texts(), (QStringList{u"Toplam=0"_s, u"Tamamlanan=0"_s, u"Kalan=0"_s}));
        QVERIFY(d.shown(u"noTopicsNotice"_s));
        QCOMPARE(d.get<NoticeBox>(u"noTopicsNotice"_s)->text(), u"Takip edilecek konu bulunamadı."_s);
        QVERIFY(!d.shown(u"topicRowsViewport"_s));
    }

    void aSmartAnalysisNetMakesTheCurrentPoint()
    {
        CoachStudent s = page_testing::student(u"TYT"_s);
        // The student has no net records, so these two values alone make the chart's single point:
        // 0 + 12.5 = 12.5, labelled "Güncel". The same nets feed the lesson rows, where 12.5 of 40
        // is 31.25 percent and reads %31.
        s.smartAnalysisNets = {{u"Türkçe"_s, 0}, {u"Matematik"_s, 12.5}};
        Driver d(s);
        QCOMPARE(d.get<PanelCard>(u"netTrendCard"_s)->subtitle(), u"Son 1 kayıt · toplam net seyri"_s);
        QVERIFY(d.shown(u"trendChart"_s));
        auto *chart = d.get<TrendChart>(u"trendChart"_s);
        QCOMPARE(chart->viewport()->canvas()->points(), (QList<LineChartPoint>{{u"Güncel"_s, 12.5}}));
        QCOMPARE(chart->viewport()->canvas()->maxNet(), 120.0);
        // With one point the chart's three figures coincide.
        QCOMPARE(chart->values(), (QStringList{u"12.5"_s, u"12.5"_s, u"12.5"_s}));
        QVERIFY(d.performances().contains(u"Matematik 12.5 / 40 %31"_s));
    }

    void aFullStudentFillsEveryBlock()
    {
        const CoachStudent s = fullStudent();
        Driver d(s);
        QCOMPARE(d.get<PanelCard>(u"netTrendCard"_s)->subtitle(), u"Son 8 kayıt · toplam net seyri"_s);
        TrendChartCanvas *canvas = d.get<TrendChart>(u"trendChart"_s)->viewport()->canvas();
        // Seven TYT trials and one AYT trial give eight points. The records are stored newest
        // first but drawn oldest first, so the first label is 4 January.
        QCOMPARE(canvas->points().size(), 8);
        QCOMPARE(canvas->points().first().label, u"4.01"_s);
        QCOMPARE(canvas->maxNet(), 200.0);
        QCOMPARE(canvas->targetNet(), 150.0);
        // A student with two exams gets the exam's name before the lesson. Four TYT rows come
        // first, then the AYT ones, which makes index 5 the second AYT lesson: 8 of 14 is 57.1
        // percent, shown as %57.
        QCOMPARE(d.performances().first(), u"TYT Türkçe 31.75 / 40 %79"_s);
        QCOMPARE(d.performances().at(5), u"AYT Fizik 8 / 14 %57"_s);

        auto *topics = d.get<TopicProgressPanel>(u"topicProgressPanel"_s);
        // The expected figures come from the service and not from fixed numbers, so a change in
        // the topic lists does not break this test; it checks that the panel shows what the
        // service counts.
        const int total = OverviewService::totalTopicCount(s);
        const int done = OverviewService::completedTopicCount(s);
        QCOMPARE(topics->summary()->texts(),
                 (QStringList{u"Toplam="_s + QString::number(total), u"Tamamlanan="_s + QString::number(done),
                              u"Kalan="_s + QString::number(total - done)}));
        QCOMPARE(topics->ringText(), u"%"_s + QString::number(OverviewService::wholePercent(double(done) / total)));

        auto *digest = d.get<ExamAnalysisOverview>(u"examAnalysisOverview"_s);
        const IssueOverview totals = OverviewService::issueOverviewForRecords(s.examAnalyses);
        QCOMPARE(digest->summary()->texts(), (QStringList{u"Analiz=7"_s, u"Yanlış="_s + QString::number(totals.wrongCount),
                                                          u"Boş="_s + QString::number(totals.blankCount)}));
        QCOMPARE(d.label(u"wrongLegend"_s), u"Yanlış "_s + QString::number(totals.wrongCount));
        // Five rows at most are listed, and the line below them accounts for the other two of the
        // seven.
        QCOMPARE(d.rows().size(), 5);
        QCOMPARE(d.label(u"olderAnalysesText"_s), u"2 eski analiz Deneme Analizi sayfasında."_s);
        QCOMPARE(d.rows().first()->findChild<QLabel *>(u"examRowDate"_s)->text(), u"12.03"_s);
        QCOMPARE(d.rows().first()->findChild<QLabel *>(u"examRowLessons"_s)->text(), u"3"_s);
        // Problemler, Fonksiyonlar and Paragraf occur in all seven analyses and get a line each;
        // Optik and Mol Kavramı, found once, get none.
        QCOMPARE(d.page()->findChildren<QWidget *>(u"recurringTopicLine"_s).size(), 3);

        d.click(u"trendDetailButton"_s);
        d.click(u"openNetsButton"_s);
        d.click(u"followUpNotesButton"_s);
        // Each button names its own module, and the order of this list follows the order of the
        // three clicks.
        QCOMPARE(d.panel->opened,
                 (QList<CoachModule>{CoachModule::netAnalysis, CoachModule::nets, CoachModule::coachNotes}));
    }

    void followUpTimings_data()
    {
        QTest::addColumn<std::optional<DateTime>>("reminder");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("redBorder");
        QTest::addColumn<int>("badge");
        // The day decides, not the hour: 08:00 has passed at 10:00, yet the note is due today and
        // not overdue. The rows below sit on the two edges of the day, 23:59 the evening before
        // and 00:00 the day after. The badge counts overdue and due notes, but not upcoming ones.
        QTest::newRow("a reminder earlier today is due today") << std::optional(at(2026, 3, 14, 8)) << u"Bugün yapılacak"_s
                                                               << false << 1;
        QTest::newRow("yesterday's reminder is overdue") << std::optional(at(2026, 3, 13, 23, 59)) << u"Geciken takip"_s
                                                         << true << 1;
        QTest::newRow("tomorrow's reminder is upcoming") << std::optional(at(2026, 3, 15, 0, 0)) << u"Yaklaşan takip"_s
                                                         << false << 0;
        QTest::newRow("a note without reminder is the last coach note")
            << std::optional<DateTime>() << u"Son koç notu"_s << false << 0;
    }
    void followUpTimings()
    {
        QFETCH(std::optional<DateTime>, reminder);
        QFETCH(QString, label);
        QFETCH(bool, redBorder);
        QFETCH(int, badge);
        CoachStudent s = page_testing::student(u"TYT"_s);
        s.coachNotes = {note(u"n1"_s, u"Görüşme"_s, reminder)};
        Driver d(s);
        QCOMPARE(d.label(u"followUpLabel"_s), label);
        // The colour in the style sheet is the only trace of the red border that a test can read;
        // it belongs to overdue notes alone.
        QCOMPARE(d.get<QWidget>(u"coachFollowUpStrip"_s)->styleSheet().contains(u"#fca5a5"_s), redBorder);
        QCOMPARE(d.shown(u"followUpBadge"_s), badge > 0);
        if (badge > 0)
            QCOMPARE(d.label(u"followUpBadge"_s), QString::number(badge));
        // A note without a reminder can be completed too, so the button shows in all four cases.
        QVERIFY(d.shown(u"followUpCompleteButton"_s));
        QCOMPARE(d.get<QPushButton>(u"followUpNotesButton"_s)->text(), u"Tüm Notlar"_s);
        QVERIFY(!d.shown(u"followUpImportant"_s));
    }

    void anImportantOverdueNoteComesFirst()
    {
        CoachStudent s = page_testing::student(u"TYT"_s);
        // The plain note is two days older than the important one, so sorting by date alone would
        // put it first. The third has the earliest reminder of all but is completed, and must
        // neither lead nor be counted: the badge reads 2.
        s.coachNotes = {note(u"early"_s, u"Erken not"_s, at(2026, 3, 10, 9)),
                        note(u"important"_s, u"Önemli not"_s, at(2026, 3, 12, 9), CoachNotePriority::important),
                        note(u"done"_s, u"Bitti"_s, at(2026, 3, 1, 9))};
        s.coachNotes[2].completedAt = at(2026, 3, 2);
        Driver d(s);
        QCOMPARE(d.elided(u"followUpTitle"_s), u"Önemli not"_s);
        QVERIFY(d.shown(u"followUpImportant"_s));
        QCOMPARE(d.elided(u"followUpMeta"_s), u"Görüşme  •  12.03.2026 · 09:00"_s);
        QCOMPARE(d.label(u"followUpBadge"_s), u"2"_s);
    }

    void onlyCompletedNotesLeaveTheStripEmpty()
    {
        CoachStudent s = page_testing::student(u"TYT"_s);
        s.coachNotes = {note(u"done"_s, u"Bitti"_s, at(2026, 3, 1, 9))};
        // A completed note is still in the list, so the strip has to judge by open notes and not
        // by whether the list is empty.
        s.coachNotes[0].completedAt = at(2026, 3, 2);
        Driver d(s);
        QCOMPARE(d.label(u"followUpLabel"_s), u"Koç Notu"_s);
        QCOMPARE(d.elided(u"followUpTitle"_s), u"Bu öğrenci için henüz koç notu eklenmedi."_s);
        QVERIFY(!d.shown(u"followUpCompleteButton"_s));
        QCOMPARE(d.get<QPushButton>(u"followUpNotesButton"_s)->text(), u"Not Ekle"_s);
    }

    void badgeCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        // 99 and 100 are the two sides of the limit at which the badge stops showing the exact
        // number.
        QTest::newRow("99 notes read 99") << 99 << u"99"_s;
        QTest::newRow("100 notes read 99+") << 100 << u"99+"_s;
    }
    void badgeCount()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        CoachStudent s = page_testing::student(u"TYT"_s);
        // i % 14 keeps the reminders on 1 to 14 March, so each note is overdue or due today at
        // kNow and counts for the badge.
        for (int i = 0; i < count; ++i)
            s.coachNotes.append(note(u"n%1"_s.arg(i), u"Not"_s, at(2026, 3, 1 + i % 14, 9)));
        // An upcoming note that must not be counted: if it were, the 99 row would already read
        // "99+".
        s.coachNotes.append(note(u"later"_s, u"Sonra"_s, at(2026, 4, 1, 9)));
        Driver d(s);
        QCOMPARE(d.label(u"followUpBadge"_s), text);
    }

    void completingHandsUpTheCompletedNote()
    {
        CoachStudent s = page_testing::student(u"TYT"_s);
        // A weekly note due yesterday, so it leads the strip. Completing it has to close this one
        // and append a copy for the next week: 13 March 17:00 becomes 20 March 17:00, keeping the
        // hour.
        CoachNote weekly = note(u"weekly"_s, u"Haftalık görüşme"_s, at(2026, 3, 13, 17));
        weekly.repeat = CoachNoteRepeat::weekly;
        s.coachNotes = {weekly, note(u"later"_s, u"Deneme planı"_s, at(2026, 3, 16, 9))};
        Driver d(s);
        QCOMPARE(d.elided(u"followUpTitle"_s), u"Haftalık görüşme"_s);
        d.click(u"followUpCompleteButton"_s);
        QCOMPARE(d.panel->handed.size(), 1);
        // The page hands up a whole changed student. The completed note keeps index 0 and the
        // other note index 1, so the follow-on note is found at index 2. The completion time
        // equals kNow because it is read from the fixed clock.
        const CoachStudent &changed = d.panel->handed.first();
        QCOMPARE(changed.id, s.id);
        QCOMPARE(changed.coachNotes.size(), 3);
        QCOMPARE(changed.coachNotes.at(0).completedAt, std::optional(kNow));
        QCOMPARE(changed.coachNotes.at(2).reminderAt, std::optional(at(2026, 3, 20, 17)));
        QVERIFY(!changed.coachNotes.at(2).completedAt);
        // The panel handed the student back: the strip shows the next note.
        QCOMPARE(d.elided(u"followUpTitle"_s), u"Deneme planı"_s);
        QCOMPARE(d.label(u"followUpLabel"_s), u"Yaklaşan takip"_s);
        // Completing stays on the page and opens no module.
        QVERIFY(d.panel->opened.isEmpty());
    }

    // Each card and its header's button are made in their places: under a parent with a style
    // sheet of its own, as the panel is, a widget moved in after being made takes its look again
    // (a style change for it and everything inside it), which was a third of choosing a student.
    void theCardsAreMadeWhereTheyStay()
    {
        // Must be declared before the page, which is its child: the page is then destroyed first
        // and takes itself out of the panel, so the panel does not delete an object that lives on
        // the stack.
        QWidget panel;
        panel.setObjectName(u"panel"_s);
        panel.setStyleSheet(u"QWidget#panel { background: #F1F5F9; }"_s);
        // Counts style changes by object name. Returning false lets each event go on to its
        // widget, so the page is built as it would be without the filter; widgets without a name
        // are skipped because they could not be told apart.
        struct StyleChanges final : QObject {
            QMap<QString, int> byName;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (event->type() == QEvent::StyleChange && !watched->objectName().isEmpty())
                    ++byName[watched->objectName()];
                return false;
            }
        } changes;
        // A filter on the application sees the events of the widgets while the constructor is
        // still making them, when a filter on the page itself would come too late. It is removed
        // right after, so later style changes are not counted.
        qApp->installEventFilter(&changes);
        OverviewPage page(fullStudent(), {}, {}, &panel);
        qApp->removeEventFilter(&changes);
        for (const QString &name : {u"netTrendCard"_s, u"topicProgressCard"_s, u"lessonPerformanceCard"_s,
                                    u"examAnalysisCard"_s, u"trendDetailButton"_s, u"openNetsButton"_s})
            QVERIFY2(changes.byName.value(name) <= 1,
                     qPrintable(name + u": "_s + QString::number(changes.byName.value(name))));
    }

    void dashboardRowsBreakAt980()
    {
        QWidget host;
        auto *layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        QWidget *first = nullptr;
        QWidget *second = nullptr;
        // The callback makes both boxes with the row as their parent and returns them in order;
        // the references keep them for the checks below.
        layout->addWidget(dashboardRow(&host, [&](QWidget *row) {
            first = fixedBox(100, row);
            second = fixedBox(60, row);
            return std::pair(first, second);
        }));
        layout->addStretch(1);
        host.resize(980, 400);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // At 980 the boxes share the width with a gap of 14: 614 + 14 = 628 is where the second
        // starts, and 628 + 352 = 980. One pixel less stacks them at full width, and the second
        // starts at 100 + 14 = 114.
        QTRY_COMPARE(first->geometry(), QRect(0, 0, 614, 100));
        QCOMPARE(second->geometry(), QRect(628, 0, 352, 60));
        host.resize(979, 400);
        QTRY_COMPARE(first->geometry(), QRect(0, 0, 979, 100));
        QCOMPARE(second->geometry(), QRect(0, 114, 979, 60));
    }

    void thePageRowsFollowTheWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("a wide window puts the cards side by side") << QSize(1366, 768) << true;
        QTest::newRow("a narrow window stacks them") << QSize(900, 768) << false;
    }
    void thePageRowsFollowTheWindow()
    {
        QFETCH(QSize, size);
        QFETCH(bool, sideBySide);
        Driver d(fullStudent(), size);
        const QRect trend = d.get<QWidget>(u"netTrendCard"_s)->geometry();
        const QRect topics = d.get<QWidget>(u"topicProgressCard"_s)->geometry();
        const QRect performance = d.get<QWidget>(u"lessonPerformanceCard"_s)->geometry();
        const QRect digest = d.get<QWidget>(u"examAnalysisCard"_s)->geometry();
        // Cards in one row share their top edge, so equal y values are the test for side by side,
        // and both rows of the page must switch together.
        QCOMPARE(trend.y() == topics.y(), sideBySide);
        QCOMPARE(performance.y() == digest.y(), sideBySide);
        if (sideBySide) {
            QVERIFY(topics.x() > trend.right());
            QVERIFY(trend.width() > topics.width());
        } else {
            QCOMPARE(topics.x(), trend.x());
            // QRect::bottom() is the last row of pixels inside the card, so the next card starts
            // at bottom + 1 plus the gap.
            QCOMPARE(topics.y(), trend.bottom() + 1 + kDashboardRowGap);
        }
    }

    void theStripPutsItsButtonsBesideFrom760()
    {
        CoachStudent s = page_testing::student(u"TYT"_s);
        s.coachNotes = {note(u"n1"_s, u"Görüşme"_s, at(2026, 3, 14, 9))};
        const FixedClock clock(kNow);
        // The strip stands alone here so that its own width can be set exactly; on the page the
        // margins would shift the break.
        CoachFollowUpStrip strip(clock);
        strip.setStudent(s);
        strip.resize(760, 200);
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        QWidget *text = strip.findChild<QWidget *>(u"followUpText"_s);
        QWidget *buttons = strip.findChild<QWidget *>(u"followUpButtons"_s);
        // Polled, because the resize is laid out through events. At 760 the buttons start right of
        // the text; at 759 they go below it and line up with its left edge.
        QTRY_VERIFY(buttons->x() > text->geometry().right());
        strip.resize(759, 200);
        QTRY_VERIFY(buttons->y() > text->geometry().bottom());
        QCOMPARE(buttons->x(), text->x());
    }

    void thePerformanceGridHasTwoColumnsFrom650()
    {
        LessonPerformanceGrid grid;
        grid.setPerformances({{u"Türkçe"_s, 20, 40}, {u"Matematik"_s, 10, 40}, {u"Fen Bilimleri"_s, 5, 20}});
        grid.resize(650, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Delivers only the layout requests that are still posted, so the grid has placed its rows
        // before they are measured.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QList<QWidget *> rows = grid.findChildren<QWidget *>(u"lessonPerformanceRow"_s);
        QTRY_COMPARE(rows.at(1)->y(), rows.at(0)->y());
        QCOMPARE(rows.at(0)->width(), (650 - 18) / 2);
        QCOMPARE(rows.at(1)->x(), 650 - (650 - 18) / 2);
        QCOMPARE(rows.at(2)->y(), rows.at(0)->geometry().bottom() + 1 + 13);
        grid.resize(649, 300);
        QTRY_VERIFY(rows.at(1)->y() > rows.at(0)->y());
        QCOMPARE(rows.at(1)->width(), 649);
    }

    void topicTableRows_data()
    {
        QTest::addColumn<QString>("exam");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("scrolls");
        // Six rows of 48 pixels make a table 288 high without a scroll bar. The eight lessons of
        // the combined exam get the fixed box height and a bar that is always on.
        QTest::newRow("six lessons stand in full") << u"LGS"_s << 6 << false;
        QTest::newRow("eight lessons scroll in their box") << u"TYT + AYT"_s << 8 << true;
    }
    void topicTableRows()
    {
        QFETCH(QString, exam);
        QFETCH(int, rows);
        QFETCH(bool, scrolls);
        CoachStudent s = page_testing::student(exam, u"Sayısal"_s);
        const QString lesson = s.examLessonNames().first();
        const QStringList topics = s.topicsForLesson(lesson);
        // The first lesson must have at least seven topics, since at(i) does not accept an index
        // past the end. Only this lesson gets completed topics, so the first row reads 7 of its
        // total.
        for (int i = 0; i < 7; ++i)
            s.topicStatuses.insert(topicStorageKey(lesson, topics.at(i)), u"Tamamlandı"_s);
        Driver d(s);
        auto *viewport = d.get<QScrollArea>(u"topicRowsViewport"_s);
        QCOMPARE(d.page()->findChildren<QWidget *>(u"topicTableRow"_s).size(), rows);
        QCOMPARE(viewport->height(), scrolls ? TopicProgressPanel::kRowsBoxHeight : rows * 48);
        QCOMPARE(viewport->verticalScrollBarPolicy(), scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        QWidget *first = d.page()->findChildren<QWidget *>(u"topicTableRow"_s).first();
        QCOMPARE(first->findChild<QLabel *>(u"topicRowCount"_s)->text(), u"7/"_s + QString::number(topics.size()));
        QCOMPARE(first->findChild<QLabel *>(u"topicRowPercent"_s)->text(),
                 QString::number(OverviewService::wholePercent(7.0 / double(topics.size()))));
        if (!scrolls)
            return;
        // A redraw of the same student keeps where the coach scrolled the table.
        QTRY_VERIFY(viewport->verticalScrollBar()->maximum() > 0);
        viewport->verticalScrollBar()->setValue(60);
        d.page()->setStudent(s);
        Driver::settle();
        QCOMPARE(viewport->verticalScrollBar()->value(), 60);
    }

    void analysisRowsOpenOneAtATime()
    {
        CoachStudent s = page_testing::student(u"TYT"_s);
        s.examAnalyses = analyses(3);
        Driver d(s);
        QCOMPARE(d.rows().size(), 3);
        QVERIFY(!d.shown(u"olderAnalysesText"_s));
        // The rows start closed, though their bodies exist already, so the bodies are checked for
        // being hidden and not for being absent.
        for (ExamAnalysisTableRow *row : d.rows())
            QVERIFY(!row->body()->isVisibleTo(d.page()));

        d.tapRow(1);
        auto *digest = d.get<ExamAnalysisOverview>(u"examAnalysisOverview"_s);
        // The open row is remembered by record id and not by its index, which is what lets it
        // survive a new analysis that pushes the rows down.
        QCOMPARE(digest->state().expandedRecordId, std::optional(u"a1"_s));
        QCOMPARE(d.rows().at(1)->bodyAnimation()->duration(), 180);
        QCOMPARE(d.rows().at(1)->bodyAnimation()->easingCurve().type(), QEasingCurve::OutCubic);
        // The body is judged only once the animation has stopped, since its height is still
        // changing before that. a1 has two lessons, hence two groups.
        QTRY_COMPARE(d.rows().at(1)->bodyAnimation()->state(), QAbstractAnimation::Stopped);
        QVERIFY(d.rows().at(1)->body()->isVisibleTo(d.page()));
        QCOMPARE(d.rows().at(1)->findChildren<QWidget *>(u"expandedLessonGroup"_s).size(), 2);

        d.tapRow(2);
        QCOMPARE(digest->state().expandedRecordId, std::optional(u"a2"_s));
        QVERIFY(!d.rows().at(1)->isExpanded());
        // Closing is animated too: the row counts as closed at once, but its body disappears only
        // at the end, so this check polls.
        QTRY_VERIFY(!d.rows().at(1)->body()->isVisibleTo(d.page()));

        // The open row survives a redraw, also one that brings a new analysis.
        CoachStudent changed = s;
        changed.examAnalyses.prepend(analysis(u"new"_s, at(2026, 3, 13), {}));
        d.page()->setStudent(changed);
        // The new analysis's row comes in a later stage; the rows listed before stay as they are.
        const QList<ExamAnalysisTableRow *> before = d.rows();
        // Builds the remaining stages now instead of waiting for them, so that the new row exists
        // when the rows are counted.
        StagedBuild::finishAll(d.page());
        Driver::settle();
        QCOMPARE(digest->state().expandedRecordId, std::optional(u"a2"_s));
        QCOMPARE(d.rows().size(), 4);
        // These are pointers, so equality means the old row widgets were kept and not made again.
        // The new analysis takes index 0 and moves a2 from index 2 to 3, still open.
        QCOMPARE(d.rows().mid(1), before);
        QVERIFY(d.rows().at(3)->isExpanded());
        QVERIFY(d.rows().at(3)->body()->isVisibleTo(d.page()));

        // An analysis without lessons opens to an empty body; tapping the open row closes it.
        d.tapRow(0);
        QCOMPARE(d.rows().at(0)->findChild<QLabel *>(u"examRowLessons"_s)->text(), u"0"_s);
        QCOMPARE(d.rows().at(0)->findChild<QLabel *>(u"examRowWrong"_s)->text(), u"0"_s);
        d.tapRow(0);
        QCOMPARE(digest->state().expandedRecordId, std::nullopt);
    }

    void olderAnalysesAndRecurringTopics_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("older");
        // Five is the most the digest lists, so the line is hidden and its text empty; the sixth
        // analysis is the first to be counted as older.
        QTest::newRow("five analyses leave no line") << 5 << QString();
        QTest::newRow("six analyses leave one on the analysis page") << 6 << u"1 eski analiz Deneme Analizi sayfasında."_s;
    }
    void olderAnalysesAndRecurringTopics()
    {
        QFETCH(int, count);
        QFETCH(QString, older);
        CoachStudent s = page_testing::student(u"TYT"_s);
        s.examAnalyses = analyses(count);
        // An analysis of another exam is left out of the digest.
        s.examAnalyses.append(analysis(u"lgs"_s, at(2026, 1, 1), {{u"Matematik"_s, {issue(u"Kesirler"_s, true, true)}}},
                                       u"LGS"_s));
        Driver d(s);
        // The LGS analysis shows in neither the rows nor the counts: with six TYT ones the line
        // says 1 older and not 2, and the total below reads 6.
        QCOMPARE(d.rows().size(), 5);
        QCOMPARE(d.shown(u"olderAnalysesText"_s), !older.isEmpty());
        QCOMPARE(d.label(u"olderAnalysesText"_s), older);
        QCOMPARE(d.get<ExamAnalysisOverview>(u"examAnalysisOverview"_s)->summary()->texts().first(),
                 u"Analiz="_s + QString::number(count));
        const QList<QWidget *> lines = d.page()->findChildren<QWidget *>(u"recurringTopicLine"_s);
        QCOMPARE(lines.size(), 3);
        // Every one recurs in each analysis: equal counts and dates leave the topics in text order.
        QCOMPARE(lines.first()->findChild<ElidedLabel *>(u"recurringTopicText"_s)->text(), u"Matematik · Fonksiyonlar"_s);
        // A topic counts once per analysis, even where it is both wrong and blank: Fonksiyonlar
        // carries both flags in every second analysis and still reads 5 for five analyses.
        QCOMPARE(lines.first()->findChild<QLabel *>(u"recurringTopicCount"_s)->text(),
                 QString::number(count) + u" kez"_s);
    }

    void aTopicFlaggedTwiceWidensBothParts()
    {
        CoachStudent s = page_testing::student(u"TYT"_s);
        // Türev counts as wrong and as blank, Limit as wrong only. That makes 2 wrong and 1 blank
        // out of 3 flags, not out of 2 topics, so the bar's shares are 2/3 and 1/3.
        s.examAnalyses = {analysis(u"a"_s, at(2026, 3, 1), {{u"Matematik"_s, {issue(u"Türev"_s, true, true),
                                                                                issue(u"Limit"_s, true, false)}}})};
        Driver d(s);
        const QList<PillBar::Part> parts = d.get<ExamAnalysisOverview>(u"examAnalysisOverview"_s)->distribution()->parts();
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts.at(0).share, 2.0 / 3.0);
        QCOMPARE(parts.at(1).share, 1.0 / 3.0);
        d.tapRow(0);
        QStringList badges;
        for (QLabel *badge : d.rows().at(0)->findChildren<QLabel *>(u"issueBadge"_s))
            badges.append(badge->text());
        // The lesson's totals come first, then the badges of Türev, which has both, then the
        // single one of Limit.
        QCOMPARE(badges, (QStringList{u"2 yanlış"_s, u"1 boş"_s, u"Yanlış"_s, u"Boş"_s, u"Yanlış"_s}));
    }

    void outsideTextIsPlainText()
    {
        CoachStudent s = fullStudent();
        // A title and a description with tags must appear letter for letter. QLabel guesses the
        // format by default and would render such text, so each label on the page has to be set to
        // plain text; empty labels are excused because they show nothing.
        s.coachNotes = {note(u"n1"_s, u"<b>Kalın</b> başlık"_s, at(2026, 3, 14, 9))};
        s.coachNotes[0].description = u"<i>eğik</i>"_s;
        Driver d(s);
        QCOMPARE(d.elided(u"followUpTitle"_s), u"<b>Kalın</b> başlık"_s);
        QVERIFY(d.elided(u"followUpMeta"_s).endsWith(u"<i>eğik</i>"_s));
        for (QLabel *label : d.page()->findChildren<QLabel *>())
            QVERIFY2(label->textFormat() == Qt::PlainText || label->text().isEmpty(), qPrintable(label->text()));
    }

    void aRedrawKeepsThePlaceOnThePage()
    {
        Driver d(fullStudent());
        QScrollBar *bar = d.page()->surface()->verticalScrollBar();
        // The page must be long enough to scroll to 200, or the bar would cut the value down and
        // the comparison at the end would prove nothing.
        QTRY_VERIFY(bar->maximum() > 200);
        bar->setValue(200);
        CoachStudent changed = fullStudent();
        // Takes away the AYT record, so seven remain. The changed subtitle proves that the redraw
        // happened and that the kept position is not just a page left untouched.
        changed.netRecords.removeFirst();
        d.page()->setStudent(changed);
        Driver::settle();
        QCOMPARE(bar->value(), 200);
        QCOMPARE(d.get<PanelCard>(u"netTrendCard"_s)->subtitle(), u"Son 7 kayıt · toplam net seyri"_s);
    }

    void thePanelBuildsTheOverview()
    {
        // Goes through the factory, as a panel does, and not through the page's constructor, so
        // the wiring of the callbacks is tested as well.
        const ModulePageFactory factory = modulePageFactory(CoachModule::overview);
        QList<CoachModule> opened;
        ModulePageCallbacks callbacks;
        callbacks.onOpenModule = [&opened](CoachModule module) { opened.append(module); };
        callbacks.onStudentChanged = [](const CoachStudent &) {};
        ModulePageInputs inputs;
        inputs.student = page_testing::student(u"TYT"_s);
        // Made without a parent, so the unique_ptr is the only owner. The list captured by
        // reference is declared earlier and therefore outlives the widget.
        std::unique_ptr<QWidget> widget(factory.create(inputs, callbacks, nullptr));
        auto *page = qobject_cast<OverviewPage *>(widget.get());
        QVERIFY(page);
        widget->resize(1366, 768);
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
        page_testing::clickButtonIn(page, u"trendDetailButton"_s);
        QCOMPARE(opened, QList<CoachModule>{CoachModule::netAnalysis});
        inputs.student.netRecords = {net_fixtures::record(u"TYT"_s, at(2026, 1, 9), {{u"Türkçe"_s, 12}})};
        // Refresh updates the same widget in place, so the page pointer taken above stays in use.
        factory.refresh(page, inputs);
        // The card's body may still be coming on a busy machine.
        StagedBuild::finishAll(page);
        QCOMPARE(page->findChild<PanelCard *>(u"netTrendCard"_s)->subtitle(), u"Son 1 kayıt · toplam net seyri"_s);
    }

    void screenshots_data()
    {
        QTest::addColumn<bool>("full");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("openRow");
        QTest::newRow("overview_full_1366") << true << QSize(1366, 768) << false;
        QTest::newRow("overview_full_1920") << true << QSize(1920, 1080) << false;
        QTest::newRow("overview_full_open_1366") << true << QSize(1366, 768) << true;
        QTest::newRow("overview_empty_1366") << false << QSize(1366, 768) << false;
        QTest::newRow("overview_empty_1920") << false << QSize(1920, 1080) << false;
    }
    void screenshots()
    {
        QFETCH(bool, full);
        QFETCH(QSize, size);
        QFETCH(bool, openRow);
        // Skips unless a folder is named, so an ordinary run takes no pictures.
        if (qEnvironmentVariable("VESTREL_SCREENSHOT_DIR").isEmpty())
            QSKIP("pictures only when VESTREL_SCREENSHOT_DIR names a folder");
        CoachStudent s = full ? fullStudent() : page_testing::student(u"TYT"_s);
        Driver d(s, size);
        if (openRow) {
            d.tapRow(0);
            // Waits for the end of the animation, or the picture would show a half-open row.
            QTRY_COMPARE(d.rows().at(0)->bodyAnimation()->state(), QAbstractAnimation::Stopped);
        }
        // The name of the data row becomes the name of the picture, so renaming a row above
        // renames its picture too.
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        ui_testing::saveScreenshot(d.page(), name);
        // The scrolled content is taken as a second picture, which also holds what lies below the
        // window's edge.
        ui_testing::saveScreenshot(d.page()->surface()->widget(), name + u"_whole"_s);
    }
};

// Provides main with the QApplication that widgets and qApp need. The .moc include after it is
// required because the class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(OverviewPageTest)
#include "overview_page_test.moc"
