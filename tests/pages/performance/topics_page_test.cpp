/*
 * Drives the topics page through its own widgets with simulated clicks and typed text, then checks
 * what it shows and which changed student it hands up. Driver builds the page, records what comes
 * out of the callback and, unless told otherwise, passes it back through setStudent, so a click
 * travels from chip to callback to redrawn list. Widgets are found by object name, tiles and rows
 * by a dynamic property, so those strings are a contract with the page. The page is made in
 * stages, which the helpers finish before they look. Two tests do without Driver: one watches the
 * unfinished page, the other goes through the module factory.
 */
#include "pages/panel/module_pages.h"
#include "pages/performance/topics_page.h"
#include "widgets/choice_chip.h"
#include "widgets/notice_box.h"
#include "widgets/panel_card.h"
#include "widgets/scroll_surface.h"
#include "widgets/scrollable_window.h"
#include "widgets/staged_build.h"

#include "support/ui_test_support.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// A fixed time makes repeated calls of student() give equal students, which the tests rely on when
// they build a second one only to read its topics.
const FixedClock kClock(DateTime::fromParts(2026, 12, 16, 10, 0));
const QString kSocial = u"Sosyal Bilimler"_s;

// With no arguments this gives a TYT student without field or exam year and with no topic status
// stored, the state in which every topic counts as not started.
CoachStudent student(const QString &examType = u"TYT"_s, std::optional<QString> field = std::nullopt,
                     std::optional<int> year = std::nullopt)
{
    CoachStudent s = CoachStudent::empty(kClock);
    s.name = u"Deniz Kaya"_s;
    s.examType = examType;
    s.selectedField = std::move(field);
    s.examYear = year;
    return s;
}

// The page inside a stand-in for the panel: every changed student is kept and handed back.
struct Driver {
    // The callback reaches the page through this member and the captured this, so a Driver has to
    // stay where it was constructed; the tests create it as a local and never move it.
    std::unique_ptr<TopicsPage> page;
    // In the order the page handed them out, so size() tells how many changes an action caused and
    // last() gives the newest state.
    QList<CoachStudent> handed;

    // With answer set to false the changed students are still recorded but not returned, so the
    // page sees a new student only when the test itself calls setStudent.
    explicit Driver(const CoachStudent &s, bool answer = true)
    {
        // The page member is still null while make_unique runs. The callback may therefore fire
        // only after construction, which holds because changes come from the clicks that follow.
        page = std::make_unique<TopicsPage>(s, [this, answer](const CoachStudent &changed) {
            handed.append(changed);
            if (answer)
                page->setStudent(changed);
        });
        page->resize(1366, 768);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        // The page as the coach sees it once its last part is made.
        StagedBuild::finishAll(page.get());
    }

    // Takes the first descendant of that type and name, hidden ones included, and gives null when
    // there is none. Callers dereference the result directly, so a renamed widget shows up as a
    // crash here and not as a failed comparison.
    template <class T> T *get(const QString &name) const { return page->findChild<T *>(name); }
    // As the coach sees the page a few frames on, its long list made.
    template <class T> QList<T *> visible(const QString &name) const
    {
        // Done on each call and not only in the constructor, because a click on a tile or a filter
        // may start building a list again. Without it a test could count a half-made list.
        StagedBuild::finishAll(page.get());
        QList<T *> out;
        for (T *w : page->findChildren<T *>(name))
            if (w->isVisibleTo(page.get()))
                out.append(w);
        return out;
    }
    QString text(const QString &parent, const QString &label) const
    {
        return get<QWidget>(parent)->findChild<QLabel *>(label)->text();
    }
    void clickTile(const QString &lesson)
    {
        for (QAbstractButton *tile : visible<QAbstractButton>(u"lessonTile"_s))
            if (tile->property("lessonName").toString() == lesson) {
                QTest::mouseClick(tile, Qt::LeftButton);
                // Leaving after the first hit matters: the click may rebuild the tiles, and the
                // remaining pointers of the list would then no longer be reliable.
                return;
            }
        QFAIL("no tile");
    }
    void chooseFilter(const QString &status)
    {
        for (ChoiceChip *chip : visible<ChoiceChip>(u"filterChip"_s))
            if (chip->text() == status)
                QTest::mouseClick(chip, Qt::LeftButton);
    }
    // Only rows that pass the current filter and search are found. A topic that is filtered out
    // gives null, just like one that does not exist.
    QWidget *row(const QString &topic) const
    {
        for (QWidget *r : visible<QWidget>(u"topicRow"_s))
            if (r->property("topic").toString() == topic)
                return r;
        return nullptr;
    }
    void chooseStatus(const QString &topic, const QString &status)
    {
        // The chips are searched inside this one row, because every row has chips with the same
        // texts and the same object name.
        QWidget *r = row(topic);
        QVERIFY(r);
        for (ChoiceChip *chip : r->findChildren<ChoiceChip *>(u"statusChip"_s))
            if (chip->text() == status)
                QTest::mouseClick(chip, Qt::LeftButton);
    }
    QStringList shownTopics() const
    {
        QStringList out;
        for (QWidget *r : visible<QWidget>(u"topicRow"_s))
            out.append(r->property("topic").toString());
        return out;
    }
    void bulk(const QString &entry)
    {
        // The actions are triggered directly, so no popup opens that would wait for input. An
        // entry text that matches nothing triggers nothing; the caller's check of the handed
        // students is what notices it.
        auto *button = get<QToolButton>(u"topicBulkMenu"_s);
        QVERIFY(button->isEnabled());
        for (QAction *action : button->menu()->actions())
            if (action->text() == entry)
                action->trigger();
    }
    PanelCard *topicCard() const { return get<PanelCard>(u"topicCard"_s); }
};

} // namespace

class TopicsPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui_testing::applyTheme(); }

    // The expected numbers are added up from the student's own lesson and topic lists, so the test
    // keeps holding when the curriculum grows or shrinks.
    void opensOnTheFirstLessonWithAnEmptySummary()
    {
        const CoachStudent s = student();
        Driver d(s);
        const QStringList lessons = s.examLessonNames();
        int topicCount = 0;
        for (const QString &lesson : lessons)
            topicCount += int(s.topicsForLesson(lesson).size());

        QCOMPARE(d.page->lessonName(), lessons.first());
        QCOMPARE(d.get<QLabel>(u"summaryPercent"_s)->text(), u"%0"_s);
        QCOMPARE(d.text(u"summaryMetric_total"_s, u"metricNumber"_s), QString::number(topicCount));
        QCOMPARE(d.text(u"summaryMetric_total"_s, u"metricCaption"_s), QString::number(lessons.size()) + u" ders"_s);
        QCOMPARE(d.text(u"summaryMetric_notStarted"_s, u"metricNumber"_s), QString::number(topicCount));
        QCOMPARE(d.text(u"summaryMetric_done"_s, u"metricCaption"_s), u"0 çalışılıyor"_s);
        QCOMPARE(d.visible<QAbstractButton>(u"lessonTile"_s).size(), lessons.size());

        const int firstCount = int(s.topicsForLesson(lessons.first()).size());
        QCOMPARE(d.topicCard()->title(), lessons.first() + u" Konuları"_s);
        // Both places of the pattern carry the same marker, so one arg() fills the two: 12 topics
        // would read "12/12 konu gösteriliyor".
        QCOMPARE(d.topicCard()->subtitle(),
                 QStringLiteral("%1/%1 konu gösteriliyor").arg(firstCount));
        QCOMPARE(d.get<QLabel>(u"badgeCount"_s)->text(), QStringLiteral("0/%1").arg(firstCount));

        // With nothing stored, the filter "Başlanmadı" still shows every topic.
        d.chooseFilter(u"Başlanmadı"_s);
        QCOMPARE(d.shownTopics().size(), firstCount);
        // Opening the page and filtering are only ways of looking at the data and must not report
        // a change.
        QVERIFY(d.handed.isEmpty());
    }

    // The search looks at group names as well as topic names. A hit on the group brings in its
    // topics even when their own names lack the word, while topics of other groups drop out along
    // with their headers.
    void searchFindsAGroupAndShowsItsHeader()
    {
        Driver d(student());
        d.clickTile(kSocial);
        QCOMPARE(d.page->lessonName(), kSocial);
        QTest::keyClicks(d.get<QLineEdit>(u"topicSearchField"_s), u"tarih"_s);
        QCOMPARE(d.page->searchQuery(), u"tarih"_s);
        const QStringList shown = d.shownTopics();
        QVERIFY(shown.contains(u"Kurtuluş Savaşı"_s)); // in the group "Tarih", without the word
        QVERIFY(shown.contains(u"İslam Tarihi"_s));
        QVERIFY(!shown.contains(u"Bölgeler"_s));
        const auto headers = d.visible<QWidget>(u"topicGroupHeader"_s);
        QCOMPARE(headers.size(), 1);
        QCOMPARE(headers.first()->findChild<QLabel *>(u"groupCount"_s)->text(),
                 QString::number(shown.size()) + u" konu"_s);
        // The number before the slash follows the search, the one after it stays the lesson's
        // total.
        QVERIFY(d.topicCard()->subtitle().startsWith(QString::number(shown.size()) + u"/"_s));
    }

    // One click has to give exactly one handed student. As Driver returns it, the pill of the row
    // and the summary figure can be checked right after the click.
    void choosingAStatusHandsTheChangedStudent()
    {
        Driver d(student());
        d.clickTile(kSocial);
        d.chooseStatus(u"Bölgeler"_s, u"Tekrar"_s);
        QCOMPARE(d.handed.size(), 1);
        QCOMPARE(d.handed.last().topicStatus(kSocial, u"Bölgeler"_s), u"Tekrar"_s);
        QCOMPARE(d.row(u"Bölgeler"_s)->findChild<QLabel *>(u"statusPill"_s)->text(), u"Tekrar"_s);
        QCOMPARE(d.text(u"summaryMetric_repeat"_s, u"metricNumber"_s), u"1"_s);

        // The same status again still goes up as a change.
        d.chooseStatus(u"Bölgeler"_s, u"Tekrar"_s);
        QCOMPARE(d.handed.size(), 2);
        QCOMPARE(d.handed.last().topicStatuses, d.handed.first().topicStatuses);

        // Under a filter the changed topic leaves the list at once.
        d.chooseFilter(u"Başlanmadı"_s);
        d.chooseStatus(u"Harita Bilgisi"_s, u"Tamamlandı"_s);
        // The macro keeps processing events while it polls, so the row may also leave in a later
        // turn of the event loop. The filter must survive the redraw, which the next check covers.
        QTRY_VERIFY(!d.shownTopics().contains(u"Harita Bilgisi"_s));
        QCOMPARE(d.page->statusFilter(), u"Başlanmadı"_s);
    }

    void bulkMenuChangesOnlyTheVisibleTopics()
    {
        CoachStudent s = student();
        // This topic matches the search "osman" but not the filter "Başlanmadı". It is the one
        // that would be overwritten if the bulk action looked at the search alone.
        s.topicStatuses.insert(topicStorageKey(kSocial, u"Osmanlı Kuruluş"_s), u"Tekrar"_s);
        Driver d(s);
        d.clickTile(kSocial);
        d.chooseFilter(u"Başlanmadı"_s);
        QTest::keyClicks(d.get<QLineEdit>(u"topicSearchField"_s), u"osman"_s);
        QCOMPARE(d.shownTopics(), (QStringList{u"Osmanlı Yükselme"_s, u"Osmanlı Kültür ve Medeniyet"_s}));

        d.bulk(u"Görünenleri tamamlandı yap"_s);
        // Two topics change but only one student is handed up: the bulk action collects its
        // changes first. Handing up per topic would give 2 here.
        QCOMPARE(d.handed.size(), 1);
        // A reference into the handed list, valid only as long as nothing is appended to it. Any
        // further click that changes the student belongs after its last use.
        const CoachStudent &changed = d.handed.last();
        QCOMPARE(changed.topicStatus(kSocial, u"Osmanlı Yükselme"_s), u"Tamamlandı"_s);
        QCOMPARE(changed.topicStatus(kSocial, u"Osmanlı Kültür ve Medeniyet"_s), u"Tamamlandı"_s);
        QCOMPARE(changed.topicStatus(kSocial, u"Osmanlı Kuruluş"_s), u"Tekrar"_s);
        // One status stored beforehand plus the two just set make 3, so no topic outside the
        // visible list gained an entry.
        QCOMPARE(changed.topicStatuses.size(), 3);

        // Both topics are now done and no longer pass the filter, which leaves nothing to show.
        // The notice takes the place of the list, and the bulk menu goes off because it would have
        // no topic to act on.
        QTRY_VERIFY(d.shownTopics().isEmpty());
        QVERIFY(d.get<NoticeBox>(u"noMatchesNotice"_s)->isVisibleTo(d.page.get()));
        QVERIFY(!d.get<QToolButton>(u"topicBulkMenu"_s)->isEnabled());
        QCOMPARE(d.topicCard()->subtitle(),
                 QStringLiteral("0/%1 konu gösteriliyor").arg(changed.topicsForLesson(kSocial).size()));
    }

    // The second click on the same tile is no lesson change, yet it clears filter and search. The
    // field's text is checked next to searchQuery() because the two could drift apart.
    void clickingTheSelectedTileResetsSearchAndFilter()
    {
        Driver d(student());
        d.clickTile(kSocial);
        d.chooseFilter(u"Tekrar"_s);
        QTest::keyClicks(d.get<QLineEdit>(u"topicSearchField"_s), u"felsefe"_s);
        d.clickTile(kSocial);
        QCOMPARE(d.page->statusFilter(), u"Tümü"_s);
        QCOMPARE(d.page->searchQuery(), QString());
        QCOMPARE(d.get<QLineEdit>(u"topicSearchField"_s)->text(), QString());
        QCOMPARE(d.shownTopics().size(), student().topicsForLesson(kSocial).size());
    }

    void aChangedStudentKeepsOrResetsTheLesson()
    {
        const CoachStudent s = student();
        // Answering is switched off so that the two setStudent calls below are the only ones the
        // page gets.
        Driver d(s, false);
        d.clickTile(kSocial);
        d.chooseFilter(u"Tekrar"_s);
        QTest::keyClicks(d.get<QLineEdit>(u"topicSearchField"_s), u"fel"_s);
        // Kept to compare the pointer later: equal pointers show that the lesson list was left
        // standing and not built anew for a student with the same lessons.
        auto *window = d.get<ScrollableWindow>(u"lessonWindow"_s);

        // Same lessons: everything of the page stays.
        d.page->setStudent(s.copyWith({}, kClock));
        QCOMPARE(d.page->lessonName(), kSocial);
        QCOMPARE(d.page->statusFilter(), u"Tekrar"_s);
        QCOMPARE(d.get<QLineEdit>(u"topicSearchField"_s)->text(), u"fel"_s);
        QCOMPARE(d.get<ScrollableWindow>(u"lessonWindow"_s), window);

        // The exam changed in the student dialog: the lesson is gone, the page starts over.
        CoachStudent::Changes toLgs;
        toLgs.examType = u"LGS"_s;
        const CoachStudent lgs = s.copyWith(toLgs, kClock);
        d.page->setStudent(lgs);
        QCOMPARE(d.page->lessonName(), lgs.examLessonNames().first());
        QCOMPARE(d.page->statusFilter(), u"Tümü"_s);
        QCOMPARE(d.get<QLineEdit>(u"topicSearchField"_s)->text(), QString());
        QCOMPARE(d.visible<QAbstractButton>(u"lessonTile"_s).size(), lgs.examLessonNames().size());
    }

    // For a combined exam the lesson name itself carries the exam, and the status is stored under
    // lesson and topic joined by "::". The topic shown in the row stays without a prefix, so the
    // row is looked up as "Bölgeler" while the key reads "TYT Sosyal Bilimler::Bölgeler".
    void combinedStudentUsesPrefixedKeys()
    {
        Driver d(student(u"TYT + AYT"_s, u"Sayısal"_s));
        const QString lesson = u"TYT Sosyal Bilimler"_s;
        d.clickTile(lesson);
        QCOMPARE(d.topicCard()->title(), lesson + u" Konuları"_s);
        QVERIFY(!d.visible<QWidget>(u"topicGroupHeader"_s).isEmpty());
        d.chooseStatus(u"Bölgeler"_s, u"Çalışılıyor"_s);
        QCOMPARE(d.handed.size(), 1);
        QVERIFY(d.handed.last().topicStatuses.contains(u"TYT Sosyal Bilimler::Bölgeler"_s));
        QCOMPARE(d.text(u"summaryMetric_done"_s, u"metricCaption"_s), u"1 çalışılıyor"_s);
    }

    // A stored status outside the known ones is shown as it stands and not treated as not started:
    // the pill reads "Eski", no chip is selected, and the filter "Başlanmadı" leaves the topic
    // out.
    void unknownStoredStatusSelectsNoChip()
    {
        CoachStudent s = student();
        s.topicStatuses.insert(topicStorageKey(kSocial, u"Bölgeler"_s), u"Eski"_s);
        Driver d(s);
        d.clickTile(kSocial);
        QWidget *row = d.row(u"Bölgeler"_s);
        QCOMPARE(row->findChild<QLabel *>(u"statusPill"_s)->text(), u"Eski"_s);
        for (ChoiceChip *chip : row->findChildren<ChoiceChip *>(u"statusChip"_s))
            QVERIFY(!chip->isSelected());
        d.chooseFilter(u"Başlanmadı"_s);
        QVERIFY(!d.shownTopics().contains(u"Bölgeler"_s));
    }

    void wheelOverTheTopicListLeavesThePageStill()
    {
        Driver d(student());
        d.clickTile(kSocial);
        auto *window = d.get<ScrollableWindow>(u"topicWindow"_s);
        auto *surface = d.get<ScrollSurface>(u"scrollSurface"_s);
        // Without a list longer than its window there would be nothing to scroll, and the checks
        // after the event would say nothing.
        QVERIFY(window->verticalScrollBar()->maximum() > 0);
        const QPointF at(20, 20);
        // An angle delta of -120 is one wheel notch downwards. The event goes straight to the
        // viewport and is handled before sendEvent returns, so the positions can be read at once.
        QWheelEvent wheel(at, window->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window->viewport(), &wheel);
        QCOMPARE(window->verticalScrollBar()->value(), ScrollableWindow::kWheelStep);
        // The page around the list must not move as well, or one notch would scroll both.
        QCOMPARE(surface->verticalScrollBar()->value(), 0);

        // A status change redraws the list in place: its position stays.
        d.chooseStatus(d.shownTopics().last(), u"Tekrar"_s);
        QCOMPARE(window->verticalScrollBar()->value(), ScrollableWindow::kWheelStep);
    }

    void theCardBodiesComeLaterAndTakeTheDataOfTheirTime()
    {
        // Built without Driver, whose constructor would finish the stages and leave nothing of the
        // early state to see. The empty callback is enough because nothing is clicked.
        TopicsPage page(student(), {});
        // At first the banner and the cards' titles: the summary and the bodies come in later turns.
        QVERIFY(!page.findChild<QWidget *>(u"topicSummaryStrip"_s));
        QVERIFY(!page.findChild<QLineEdit *>(u"topicSearchField"_s));
        QVERIFY(!page.findChild<QWidget *>(u"lessonTile"_s));
        QCOMPARE(page.findChild<PanelCard *>(u"topicCard"_s)->title(), u"Konular"_s);
        // A change handed in meanwhile reaches the parts made after it.
        const QString lesson = student().examLessonNames().first();
        const QString topic = student().topicsForLesson(lesson).first();
        // Handed in while neither summary nor bodies exist. If the later stages used the student
        // from the constructor, the badge would read 0 done instead of 1.
        page.setStudent(TopicTrackingService::withStatus(student(), lesson, topic, topic_status::done));
        page.resize(1366, 768);
        page.show();
        StagedBuild::finishAll(&page);
        QVERIFY(page.findChild<QLineEdit *>(u"topicSearchField"_s));
        QCOMPARE(page.findChild<QLabel *>(u"badgeCount"_s)->text(),
                 QStringLiteral("1/%1").arg(student().topicsForLesson(lesson).size()));
        QCOMPARE(page.findChild<QWidget *>(u"summaryMetric_done"_s)->findChild<QLabel *>(u"metricNumber"_s)->text(),
                 u"1"_s);
        QCOMPARE(page.findChild<PanelCard *>(u"topicCard"_s)->title(), lesson + u" Konuları"_s);
    }

    void thePanelBuildsAndRefreshesThePage()
    {
        const ModulePageFactory factory = modulePageFactory(CoachModule::topics);
        QList<CoachStudent> handed;
        ModulePageCallbacks callbacks;
        // The factory's callback only records and gives nothing back; the panel's part, returning
        // the new student, is played by factory.refresh below.
        callbacks.onStudentChanged = [&handed](const CoachStudent &changed) { handed.append(changed); };
        ModulePageInputs inputs;
        inputs.student = student();
        std::unique_ptr<QWidget> widget(factory.create(inputs, callbacks, nullptr));
        auto *page = qobject_cast<TopicsPage *>(widget.get());
        QVERIFY(page);
        page->setStatus(kSocial, u"Bölgeler"_s, u"Tamamlandı"_s);
        QCOMPARE(handed.size(), 1);
        inputs.student = handed.first();
        factory.refresh(page, inputs);
        QCOMPARE(page->student().topicStatus(kSocial, u"Bölgeler"_s), u"Tamamlandı"_s);
    }

    // The two limits are exclusive: 1051 gives four columns and 1050 two, 681 gives two and 680
    // one. Each row sits directly on one side of a limit, so a change from > to >= is caught.
    void summaryFigureColumns_data()
    {
        QTest::addColumn<int>("stripInner");
        QTest::addColumn<int>("columns");
        QTest::newRow("more than 1050 gives four columns") << 1051 << 4;
        QTest::newRow("1050 gives two") << 1050 << 2;
        QTest::newRow("more than 680 gives two") << 681 << 2;
        QTest::newRow("680 gives one") << 680 << 1;
    }
    void summaryFigureColumns()
    {
        QFETCH(int, stripInner);
        QFETCH(int, columns);
        Driver d(student());
        QWidget *first = d.get<QWidget>(u"summaryMetric_total"_s);
        // Whatever stands around the figures, the page is sized so that they get exactly stripInner.
        QTest::qWait(20);
        // Measured at the starting width and taken as constant. If the strip were 1300 wide in the
        // page of 1366, around would be 66 and a strip of 1051 would need a page of 1117. The
        // comparison after the resize confirms it.
        const int around = d.page->width() - first->parentWidget()->width();
        d.page->resize(stripInner + around, 768);
        QTest::qWait(20);
        QCOMPARE(first->parentWidget()->width(), stripInner);
        int sameRow = 0;
        // Figures at the height of the first one are counted, the first included, so a single
        // column gives 1 and not 0.
        for (const char *key : {"total", "done", "repeat", "notStarted"})
            sameRow += d.get<QWidget>(u"summaryMetric_"_s + QLatin1String(key))->y() == first->y() ? 1 : 0;
        QCOMPARE(sameRow, columns);
        // Whole-pixel edges of the exact width.
        QVERIFY(std::abs(first->width() - (stripInner - 10.0 * (columns - 1)) / columns) < 1.0);
    }

    // A row at least 760 wide puts the chips beside the topic in a group of 390, ending 12 before
    // the row's right edge. A narrower row puts them under the status pill, where they still have
    // to fit inside their group.
    void statusChipsStandBesideOrUnderTheTopic()
    {
        Driver d(student(u"LGS"_s));
        d.page->resize(1600, 768);
        QTest::qWait(20);
        QWidget *row = d.row(d.shownTopics().first());
        QWidget *chips = row->findChild<QWidget *>(u"statusButtonGroup"_s);
        QVERIFY(row->width() >= 760);
        QCOMPARE(chips->width(), 390);
        QCOMPARE(chips->geometry().right(), row->contentsRect().right() - 12);

        d.page->resize(1000, 768);
        QTest::qWait(20);
        // Row and chips are looked up again after the resize, so the test does not depend on the
        // old widgets being kept.
        row = d.row(d.shownTopics().first());
        chips = row->findChild<QWidget *>(u"statusButtonGroup"_s);
        QVERIFY(row->width() < 760);
        // The pill's position is mapped into the row first, because its own y() counts from its
        // direct parent, which need not be the row.
        QVERIFY(chips->y() > row->findChild<QLabel *>(u"statusPill"_s)->mapTo(row, QPoint(0, 0)).y());
        for (ChoiceChip *chip : chips->findChildren<ChoiceChip *>())
            QVERIFY(chips->rect().contains(chip->geometry()));
    }

    // Saves pictures for the eye and compares nothing itself. The short waits let layout and
    // painting settle before each picture.
    void screenshots()
    {
        CoachStudent combined = student(u"TYT + AYT"_s, u"Sayısal"_s, 2027);
        const QString lesson = u"TYT Sosyal Bilimler"_s;
        const QStringList topics = combined.topicsForLesson(lesson);
        // The statuses are dealt out in turn, topics 0 to 3 getting one each and topic 4 starting
        // again with the first, so the picture shows them mixed.
        for (int i = 0; i < topics.size(); ++i)
            combined.topicStatuses.insert(topicStorageKey(lesson, topics[i]), topic_status::statuses()[i % 4]);
        Driver d(combined);
        d.clickTile(lesson);
        QTest::qWait(30);
        ui_testing::saveScreenshot(d.page.get(), u"topics_tyt_ayt"_s);
        // The page's width beside the panel's sidebar and module rail.
        d.page->resize(960, 768);
        QTest::qWait(30);
        ui_testing::saveScreenshot(d.page.get(), u"topics_tyt_ayt_in_panel"_s);
        d.page->resize(1366, 768);
        QTest::qWait(30);
        // The scroll bar limits the value to its maximum, so 10000 simply means the end of the
        // page.
        d.get<ScrollSurface>(u"scrollSurface"_s)->verticalScrollBar()->setValue(10000);
        QTest::qWait(30);
        ui_testing::saveScreenshot(d.page.get(), u"topics_tyt_ayt_scrolled"_s);

        Driver lgs(student(u"LGS"_s, std::nullopt, 2027));
        lgs.page->resize(760, 768);
        QTest::qWait(20);
        ui_testing::saveScreenshot(lgs.page.get(), u"topics_lgs_narrow"_s);
        lgs.page->resize(1366, 768);
        lgs.get<ScrollSurface>(u"scrollSurface"_s)->verticalScrollBar()->setValue(10000);
        QTest::qWait(20);
        ui_testing::saveScreenshot(lgs.page.get(), u"topics_lgs"_s);
    }
};

// Supplies a main() with a QApplication that runs the private slots in the order they are
// declared. The class with Q_OBJECT stands in a .cpp file, so its generated moc code has to be
// included below.
QTEST_MAIN(TopicsPageTest)
#include "topics_page_test.moc"
