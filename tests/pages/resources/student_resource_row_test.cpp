/*
 * Checks a single resource row without a panel or a store: its colours, texts, menu, opened
 * details and opening animation, and the ring that shows progress. Small helpers build a resource
 * and a matching record, and a wrapper shows the row against a fixed clock so that being overdue
 * does not depend on the day of the run. The tests then read the row's child widgets by object
 * name. The last test leaves the row aside and checks the ring's arithmetic and painted pixels
 * directly.
 */
#include "pages/resources/circular_resource_progress.h"
#include "pages/resources/resource_widgets.h"
#include "pages/resources/student_resource_row.h"
#include "widgets/elided_label.h"
#include "widgets/page_pieces.h"

#include "support/resource_fixtures.h"
#include "support/test_support.h"
#include "support/ui_test_support.h"

#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using testing_support::at;
namespace fixtures = resource_fixtures;

namespace {

// Rows receive this clock on construction. The cases below that use 1 March 2026 as a past target
// rely on its time lying after that date.
const FixedClock kClock(fixtures::now());

// A missing total is a case of its own: the tests pass both no value and zero to reach the ring
// without a percentage.
CoachResource resourceWith(std::optional<int> total, CoachResourceUnit unit = CoachResourceUnit::test)
{
    return fixtures::personal(u"r"_s, u"Paragrafın Ritmi"_s, u"Arı Yayıncılık"_s, u"TYT"_s, u"Türkçe"_s,
                              CoachResourceType::booklet, unit, total);
}

// Each record has 12 completed units and points at resource "r", the id used by resourceWith, so
// the two helpers fit together. With a total of 72 the expected share is 12 / 72.
StudentResourceProgress recordWith(StudentResourceStatus status,
                                   std::optional<DateTime> target = std::nullopt, bool archived = false)
{
    StudentResourceProgress r = fixtures::record(u"p"_s, u"s"_s, u"r"_s, 12, status, at(2026, 3, 1));
    r.targetDate = target;
    r.archived = archived;
    return r;
}

// Owns the row, which has no parent widget and is therefore destroyed with this object. The row is
// sized and shown at once because several checks depend on real visibility, such as the turning
// ring and the details host.
struct Row {
    std::unique_ptr<StudentResourceRow> row;
    Row(const StudentResourceProgress &record, const CoachResource &resource, bool expanded = false)
        : row(std::make_unique<StudentResourceRow>(record, resource, expanded, nullptr, kClock))
    {
        row->resize(1100, row->sizeHint().height());
        row->show();
    }
    // Some names belong to a plain QLabel and others to an ElidedLabel, so both types are tried.
    // The second lookup is not checked for null: the name has to exist in the row.
    QString text(const char *name) const
    {
        if (auto *label = row->findChild<QLabel *>(QString::fromLatin1(name)))
            return label->text();
        return row->findChild<ElidedLabel *>(QString::fromLatin1(name))->text();
    }
    QString detail(const char *name) const
    {
        return row->findChild<CompactDetail *>(QString::fromLatin1(name))->value();
    }
    // Joins object name and visible text, as in "archive=Arşivle", so one comparison covers the
    // actions offered, their wording and their order.
    QStringList menuItems() const
    {
        QStringList out;
        for (QAction *action : row->menuButton()->menu()->actions())
            out.append(action->objectName() + u'=' + action->text());
        return out;
    }
};

} // namespace

class StudentResourceRowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs once before the first test, so each row is built with the Turkish locale and the
        // theme already in place.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        ui_testing::applyTheme();
    }

    // Each case gives a record and the look it must have. The columns are separate because they do
    // not follow one rule: the strong colour colours the units text, the ring can differ from it,
    // and border and check date depend on being overdue even when the record is archived.
    void lookByPrecedence_data()
    {
        QTest::addColumn<StudentResourceProgress>("record");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QColor>("strong");
        QTest::addColumn<QColor>("ring");
        QTest::addColumn<QColor>("rowBackground");
        QTest::addColumn<QColor>("border");
        QTest::addColumn<QColor>("check");
        using S = StudentResourceStatus;
        const QColor white = Qt::white;
        const QColor blueBorder(0xDC, 0xE7, 0xF7);
        const QColor warmBorder(0xF5, 0xC7, 0xA8);
        const QColor dark(0x0F, 0x17, 0x2A);
        // Kept as an optional because that is the type of the target date parameter; the cases
        // without it have no target and so cannot be overdue.
        const std::optional<DateTime> past = at(2026, 3, 1);
        QTest::newRow("in progress is blue")
            << recordWith(S::inProgress) << u"Devam Ediyor"_s << state_colors::blue << state_colors::blue
            << white << blueBorder << dark;
        QTest::newRow("not started is grey")
            << recordWith(S::notStarted) << u"Başlanmadı"_s << state_colors::grey << state_colors::grey
            << white << blueBorder << dark;
        // Completion cancels a missed date: the same past target that turns a notStarted record
        // red leaves this one green, with the blue border and the dark check date.
        QTest::newRow("a completed record with a past target is green, never overdue")
            << recordWith(S::completed, past) << u"Tamamlandı"_s << state_colors::green << state_colors::green
            << white << blueBorder << dark;
        QTest::newRow("a stopped record that is not overdue shows the red pair")
            << recordWith(S::stopped) << u"Bırakıldı"_s << state_colors::red << state_colors::red << white
            << blueBorder << dark;
        QTest::newRow("overdue wins over the status")
            << recordWith(S::notStarted, past) << u"Gecikti"_s << state_colors::red << state_colors::red
            << QColor(0xFF, 0xFB, 0xF7) << warmBorder << state_colors::red;
        // Three rules meet here. Archiving sets the tag text, the grey ring and the background,
        // while the missed target still gives the red strong colour, the warm border and the red
        // check date.
        QTest::newRow("archived wins over overdue, but border and check date follow overdue")
            << recordWith(S::inProgress, past, true) << u"Arşivlendi"_s << state_colors::red
            << state_colors::grey << QColor(0xF8, 0xFA, 0xFC) << warmBorder << state_colors::red;
        // The strong colour stays that of the status, green for completed, although the ring is
        // already grey.
        QTest::newRow("an archived record that is not overdue")
            << recordWith(S::completed, std::nullopt, true) << u"Arşivlendi"_s << state_colors::green
            << state_colors::grey << QColor(0xF8, 0xFA, 0xFC) << blueBorder << dark;
    }
    void lookByPrecedence()
    {
        QFETCH(StudentResourceProgress, record);
        QFETCH(QColor, strong);
        QFETCH(QColor, ring);
        QFETCH(QColor, rowBackground);
        QFETCH(QColor, border);
        QFETCH(QColor, check);
        Row r(record, resourceWith(72));
        // QTEST reads the expected value from the "tag" column by itself, which is why that column
        // is not fetched above.
        QTEST(r.row->statusTag()->text(), "tag");
        QCOMPARE(r.row->ring()->color(), ring);
        QCOMPARE(r.row->rowBackground(), rowBackground);
        QCOMPARE(r.row->borderColor(), border);
        QCOMPARE(r.row->findChild<CompactDetail *>(u"checkDetail"_s)->valueColor(), check);
        // The units label has no colour getter, so its style sheet is searched for the colour in
        // the #rrggbb form that QColor::name returns.
        QVERIFY(r.row->findChild<QLabel *>(u"unitsText"_s)->styleSheet().contains(strong.name()));
        // An archived tag is grey whatever the strong colour is, so strong can be compared with
        // the tag only in the other branch.
        if (record.archived) {
            QCOMPARE(r.row->statusTag()->color(), state_colors::grey);
            QCOMPARE(r.row->statusTag()->background(), QColor(0xF8, 0xFA, 0xFC));
        } else {
            QCOMPARE(r.row->statusTag()->color(), strong);
        }
    }

    void textsOfARecord()
    {
        StudentResourceProgress record = recordWith(StudentResourceStatus::inProgress);
        // Only the upper end of the weekly range is set, which must read as a single target,
        // "Hedef: 8 sayfa", rather than as a range. The unit word comes from the resource, here
        // pages.
        record.weeklyTargetEnd = 8;
        record.nextCheckDate = at(2026, 3, 9);
        Row r(record, resourceWith(72, CoachResourceUnit::page));
        QCOMPARE(r.text("resourceName"), u"Paragrafın Ritmi"_s);
        QCOMPARE(r.text("unitsText"), u"12 / 72 sayfa"_s);
        QCOMPARE(r.detail("weeklyDetail"), u"Hedef: 8 sayfa"_s);
        QCOMPARE(r.detail("checkDetail"), u"09.03.2026"_s);
        // 12 of 72 is 0.1667, shown as 17 with the percent sign in front, as Turkish writes it.
        QCOMPARE(r.row->ring()->text(), u"%17"_s);
        QVERIFY(!r.row->ring()->isIndeterminate());
        QCOMPARE(r.menuItems(), (QStringList{u"details=Ayrıntıları aç"_s, u"edit=İlerlemeyi güncelle"_s,
                                             u"archive=Arşivle"_s}));
        QCOMPARE(r.row->menuButton()->toolTip(), u"Kaynak işlemleri"_s);
        QVERIFY(r.row->height() >= StudentResourceRow::kMinRowHeight);

        // With neither a weekly target nor a check date, both details show a dash instead of
        // staying empty.
        Row bare(recordWith(StudentResourceStatus::notStarted), resourceWith(72));
        QCOMPARE(bare.detail("weeklyDetail"), u"—"_s);
        QCOMPARE(bare.detail("checkDetail"), u"—"_s);
    }

    void withoutATotalTheRingTurns()
    {
        // No total and a total of zero must behave alike: neither gives a share to show, so the
        // ring turns, its centre shows a dash and the text names only the finished units.
        for (const std::optional<int> total : {std::optional<int>(), std::optional<int>(0)}) {
            Row r(recordWith(StudentResourceStatus::inProgress), resourceWith(total));
            QVERIFY(r.row->ring()->isIndeterminate());
            QCOMPARE(r.row->ring()->text(), u"—"_s);
            QTRY_VERIFY(r.row->ring()->isTurning());
            QCOMPARE(r.text("unitsText"), u"12 test tamamlandı"_s);
            r.row->hide();
            // Checked without polling, unlike the start above: hiding the row has to stop the ring
            // at once, so a hidden row does not keep animating.
            QVERIFY(!r.row->ring()->isTurning());
            r.row->show();
            // The tiles are read straight after this call, with no wait, so the details must be in
            // place when it returns.
            r.row->setExpanded(true, false);
            const QList<DetailTile *> tiles = r.row->details()->findChildren<DetailTile *>();
            QCOMPARE(tiles.first()->value(), u"12 test"_s);
        }
    }

    void detailsOfAnOpenedRow()
    {
        StudentResourceProgress record = recordWith(StudentResourceStatus::inProgress);
        // A note of nothing but spaces counts as no note, so the details must show the placeholder
        // sentence.
        record.note = u"  "_s;
        record.targetDate = at(2026, 4, 30);
        Row r(record, resourceWith(72), true);
        QVERIFY(r.row->isExpanded());
        QStringList tiles;
        for (DetailTile *tile : r.row->details()->findChildren<DetailTile *>())
            tiles.append(tile->label() + u'=' + tile->value());
        // The order of the tiles is part of the comparison. Missing values read "Yok" here, while
        // the closed row shows a dash for them.
        QCOMPARE(tiles, (QStringList{u"İlerleme=12 / 72 test"_s, u"Bu haftanın çalışma aralığı=Yok"_s,
                                     u"Kaynağı bitirme tarihi=30.04.2026"_s, u"Koç kontrol tarihi=Yok"_s,
                                     u"Kaynak türü=Föy / Fasikül"_s}));
        QCOMPARE(r.row->details()->findChild<QLabel *>(u"detailsNote"_s)->text(),
                 u"Bu kaynak için not eklenmemiş."_s);
        QVERIFY(r.row->details()->findChild<QPushButton *>(u"detailsEditButton"_s));
        QVERIFY(r.row->details()->findChild<QPushButton *>(u"detailsArchiveButton"_s));
        QVERIFY(!r.row->details()->findChild<QPushButton *>(u"detailsRestoreButton"_s));
        QCOMPARE(r.row->details()->findChild<QPushButton *>(u"detailsEditButton"_s)->text(),
                 u"İlerlemeyi Güncelle"_s);

        // An archived record offers restoring in place of editing and archiving, and the menu and
        // the detail buttons must agree on that.
        Row archived(recordWith(StudentResourceStatus::inProgress, std::nullopt, true), resourceWith(72),
                     true);
        QCOMPARE(archived.menuItems(), (QStringList{u"details=Ayrıntıları aç"_s, u"restore=Geri yükle"_s}));
        QVERIFY(archived.row->details()->findChild<QPushButton *>(u"detailsRestoreButton"_s));
        QVERIFY(!archived.row->details()->findChild<QPushButton *>(u"detailsEditButton"_s));
        QVERIFY(!archived.row->details()->findChild<QPushButton *>(u"detailsArchiveButton"_s));
    }

    // Separates the request from the change: a click only emits toggleRequested, and the row stays
    // closed until its owner calls setExpanded.
    void openingAnimatesFor180Milliseconds()
    {
        Row r(recordWith(StudentResourceStatus::inProgress), resourceWith(72));
        QWidget *host = r.row->findChild<QWidget *>(u"detailsHost"_s);
        QVERIFY(!host->isVisible());
        int toggles = 0;
        connect(r.row.get(), &StudentResourceRow::toggleRequested, r.row.get(), [&toggles] { ++toggles; });
        QTest::mouseClick(r.row->findChild<QWidget *>(u"resourceRowArea"_s), Qt::LeftButton, {},
                          QPoint(300, 30));
        QCOMPARE(toggles, 1);
        QVERIFY(!r.row->isExpanded());

        QElapsedTimer timer;
        timer.start();
        r.row->setExpanded(true);
        QVERIFY(r.row->isAnimating());
        // The host must be visible from the first moment of opening, since the growing height
        // could not be seen otherwise. On closing it is hidden only at the end, which is why that
        // check polls.
        QVERIFY(host->isVisible());
        QTRY_VERIFY(!r.row->isAnimating());
        // The bound is 30 milliseconds below the nominal 180 to allow for timer inaccuracy. There
        // is no upper bound, so a slow machine does not fail the test.
        QVERIFY(timer.elapsed() >= 150);
        // Once the animation is over the height limit has to be lifted, or the details would be
        // clipped when their content later needs more room.
        QCOMPARE(host->maximumHeight(), QWIDGETSIZE_MAX);
        QVERIFY(host->height() > 100);
        r.row->setExpanded(false);
        QTRY_VERIFY(!host->isVisible());
    }

    void theRingPaintsItsShare()
    {
        // A share becomes degrees of a full turn: 0.25 × 360 = 90. Shares outside 0 to 1 are
        // clamped, so 1.7 gives one full turn and -1 gives nothing.
        QCOMPARE(resource_ring::valueSweep(0.25), 90.0);
        QCOMPARE(resource_ring::valueSweep(1.7), 360.0);
        QCOMPARE(resource_ring::valueSweep(-1), 0.0);
        QCOMPARE(resource_ring::textPixelSize(58), 11);
        QCOMPARE(resource_ring::textPixelSize(47), 10);
        // 45.6 percent is rounded to 46, not cut to 45. The second argument marks a ring without a
        // known share, and the dash then replaces the number even though a share is passed.
        QCOMPARE(resource_ring::centreText(0.456, false), u"%46"_s);
        QCOMPARE(resource_ring::centreText(0.456, true), u"—"_s);
        QImage image(58, 58, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            // The painter lives in its own block so that it has finished with the image before the
            // pixels are read.
            QPainter painter(&image);
            resource_ring::paint(painter, QRectF(0, 0, 58, 58), 0.25, state_colors::blue, false);
        }
        // A quarter from twelve o'clock clockwise: the top right of the ring, not its left.
        const QColor topRight = image.pixelColor(48, 10);
        // The centre is (29, 29). The first sample, 19 right and 19 up, lies at 45 degrees, inside
        // the 90 degree arc; this one, 26 to the left, lies at 270 degrees, well outside it. Both
        // are about 26 to 27 pixels from the centre, within the ring's band.
        const QColor left = image.pixelColor(3, 29);
        // Channel ranges are used instead of exact colours, because smoothed edges may mix the arc
        // with what lies beside it.
        QVERIFY2(topRight.blue() > 180 && topRight.red() < 120, qPrintable(topRight.name()));
        QVERIFY2(left.red() > 200, qPrintable(left.name()));
        ui_testing::saveImage(image, u"resource_ring_quarter"_s);
    }
};

QTEST_MAIN(StudentResourceRowTest)
#include "student_resource_row_test.moc"
