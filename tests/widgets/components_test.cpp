/*
 * Checks the shared page widgets by their numbers and their pixels: column counts and places at
 * the limiting widths, label heights against freshly measured ones, and painted shapes and letters
 * against pictures drawn for comparison. A test with a _data function runs once per row, and
 * QFETCH reads the row's columns. Where the layout's result matters, the widget is shown and
 * waited for before its geometry is read. The theme is applied once before the first test, so
 * fonts and colours come from it. The two gallery tests mainly save screenshots.
 */
#include "base/formatters.h"
#include "support/ui_test_support.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/app_info_banner.h"
#include "widgets/choice_chip.h"
#include "widgets/elided_label.h"
#include "widgets/notice_box.h"
#include "widgets/page_pieces.h"
#include "widgets/painted_pixmap.h"
#include "widgets/panel_card.h"
#include "widgets/responsive_columns.h"
#include "widgets/rounded_panel.h"
#include "widgets/scroll_surface.h"
#include "widgets/snack_bar.h"
#include "widgets/stat_grid.h"
#include "widgets/wrapped_label.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Four cards fill whole rows at four, two and one column alike, so the grid tests can expect
// exactly one, two or four rows. Every call makes new cards without a parent, for the grid they
// are handed to.
QList<StatCard *> fourCards()
{
    return {
        new StatCard(u"Son deneme"_s, u"84.25"_s, u"TYT toplam net"_s, AppIcon::ChartLine, QColor(0xEFF6FF)),
        new StatCard(u"Hedef"_s, u"95"_s, u"Hedefe 10.75 net kaldı"_s, AppIcon::Target, QColor(0xECFDF5)),
        new StatCard(u"Bu hafta"_s, u"12 sa 30 dk"_s,
                     u"Planlanan çalışma süresi, iki satırı aşan uzun bir açıklama ile"_s, AppIcon::Clock,
                     QColor(0xFFF7ED)),
        new StatCard(u"Takip"_s, u"3"_s, u"Bugün ve geciken notlar"_s, AppIcon::Note, QColor(0xF8FAFC)),
    };
}

PanelCard *card(const QString &title, const QString &subtitle = {}, QWidget *trailing = nullptr)
{
    auto *body = new QLabel(u"Kart içeriği"_s);
    return new PanelCard(title, subtitle, body, trailing);
}

// Asks `label` for its height at more widths than a label keeps, each twice, and compares each
// answer with `fresh` (a label measuring afresh).
template <class Label, class Fresh> void heightsMatchAtManyWidths(const Label &label, const Fresh &fresh)
{
    // The second round asks for widths already answered once, so it covers answers that were kept
    // as well as those dropped to make room. A failing QVERIFY2 returns from this function only,
    // which is why the callers look at QTest::currentTestFailed() before they go on.
    for (int round = 0; round < 2; ++round)
        for (int width : {400, 30, 120, 60, 90, 200, 45})
            QVERIFY2(label.heightForWidth(width) == fresh(width), qPrintable(u"at %1 px"_s.arg(width)));
}

} // namespace

class ComponentsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test. Widgets made afterwards measure and paint
    // with the theme's fonts and colours, which several expected values rely on.
    void initTestCase() { ui_testing::applyTheme(); }

    // Both limits are exclusive: 1220 and 860 themselves still belong to the smaller column count,
    // so each limit is tested on it and one pixel above.
    void statGridColumnsFollowTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("above 1220 four columns") << 1221 << 4;
        QTest::newRow("1220 itself gives two") << 1220 << 2;
        QTest::newRow("just above 860 two columns") << 861 << 2;
        QTest::newRow("860 itself gives one") << 860 << 1;
        QTest::newRow("a narrow width one column") << 300 << 1;
    }
    void statGridColumnsFollowTheWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(statGridColumns(width), columns);
        // The gaps of 12 are taken off before dividing, and the fraction is kept: 1221 gives (1221
        // - 36) / 4 = 296.25, 1220 gives (1220 - 12) / 2 = 604.
        QCOMPARE(statGridCellWidth(width), (width - (columns - 1) * 12) / double(columns));
    }

    void statGridPlacesCardsInRows_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("rows");
        QTest::newRow("1221 lays four cards in one row") << 1221 << 1;
        QTest::newRow("1220 lays two per row") << 1220 << 2;
        QTest::newRow("860 lays one per row") << 860 << 4;
    }
    void statGridPlacesCardsInRows()
    {
        QFETCH(int, width);
        QFETCH(int, rows);
        StatGrid grid(fourCards());
        // The grid gets exactly the height it asks for at this width, so its rows are neither
        // stretched nor squeezed and the gap between them can be checked to the pixel.
        grid.resize(width, grid.heightForWidth(width));
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const QList<StatCard *> cards = grid.cards();
        const int columns = statGridColumns(width);
        const double cell = statGridCellWidth(width);
        // Cards in one row share their top, so the number of distinct tops is the number of rows.
        QSet<int> tops;
        for (int i = 0; i < cards.size(); ++i) {
            const QRect box = cards.at(i)->geometry();
            tops.insert(box.top());
            QVERIFY2(std::abs(box.width() - cell) < 1.0,
                     qPrintable(u"card %1 is %2 wide"_s.arg(i).arg(box.width())));
            // Places are rounded from the exact cell width and not added up from rounded ones, so
            // no error gathers along a row. At 1221 the fourth card starts at 3 * 308.25 = 924.75,
            // which is 925.
            QCOMPARE(box.left(), qRound((i % columns) * (cell + 12)));
        }
        QCOMPARE(tops.size(), rows);
        // With four columns the last card closes the only row at the right edge; with fewer, it
        // has to line up with the card that closes the first row.
        QCOMPARE(cards.last()->geometry().right() + 1,
                 columns == 4 ? width : cards.at(columns - 1)->geometry().right() + 1);
        // QRect::right() is the last column inside the rectangle, so one more gives the edge. The
        // row must reach the full width, with no pixel lost to rounding.
        QCOMPARE(cards.at(columns - 1)->geometry().right() + 1, width);
        if (rows > 1)
            QCOMPARE(cards.at(columns)->geometry().top(), cards.at(0)->geometry().bottom() + 1 + 12);
        ui_testing::saveScreenshot(&grid, u"stat_grid_%1"_s.arg(width));
    }

    void statCardCutsLongTextsWithAnEllipsis()
    {
        // Both texts are far too long for the 200 px below, so the value has to be cut after one
        // line and the caption after two.
        StatCard statCard(u"Etiket"_s, u"Çok uzun bir değer metni tek satıra sığmaz"_s,
                          u"Bir iki üç dört beş altı yedi sekiz dokuz on on bir on iki on üç on dört"_s,
                          AppIcon::Info, QColor(0xEFF6FF));
        statCard.resize(200, statCard.heightForWidth(200));
        statCard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&statCard));
        auto *value = statCard.findChild<ElidedLabel *>(u"statValue"_s);
        auto *caption = statCard.findChild<ElidedLabel *>(u"statCaption"_s);
        QVERIFY(value && caption);
        // Asked at the width the label really got from the card's layout, so the lines are the
        // ones that fit there and not those of some assumed width.
        const QStringList valueLines = value->visibleLines(value->contentsRect().width());
        QCOMPARE(valueLines.size(), 1);
        QVERIFY(valueLines.first().endsWith(u'…'));
        const QStringList captionLines = caption->visibleLines(caption->contentsRect().width());
        QCOMPARE(captionLines.size(), 2);
        QVERIFY(captionLines.last().endsWith(u'…'));
        QVERIFY(statCard.height() >= statCard.minimumHeight());
    }

    void aChipThatKeepsTheTickRoomIsAsWideChosenAsNot()
    {
        ChoiceChip chip(u"Tamamlandı"_s, QColor(0x16876C), QColor(0xE8F6F1));
        chip.setCompact(true);
        const int plain = chip.sizeHint().width();
        // The room for the tick is reserved while the chip is not chosen, which makes it wider
        // than before. Choosing it then fills that room, so the chips beside it don't shift.
        chip.setKeepsTickRoom(true);
        const int idle = chip.sizeHint().width();
        QVERIFY(idle > plain);
        chip.setSelected(true);
        QCOMPARE(chip.sizeHint().width(), idle);
    }

    // A kept drawing is drawn again exactly when what it depends on changed: its size, its key.
    void aKeptDrawingIsDrawnAgainOnlyWhenItsSizeOrKeyChanges()
    {
        QWidget widget;
        PaintedPixmap kept;
        // Counts the calls of paint. The colour is changed between draws, so a copy of the old
        // drawing can also be told from a new one by its pixels.
        int drawn = 0;
        QColor colour = Qt::red;
        // Paints from (0, 0) whatever the target rectangle is. Drawn at (2, 2), the 4 px square
        // covers 2 to 5 both ways, so (3, 3) is red and (8, 8) stays white.
        const auto paint = [&](QPainter &painter) {
            ++drawn;
            painter.fillRect(QRect(0, 0, 4, 4), colour);
        };
        QImage target(20, 20, QImage::Format_ARGB32_Premultiplied);
        // The target is wiped first, so whatever shows afterwards came from this one draw.
        const auto drawAt = [&](const QRect &rect, quint64 key) {
            target.fill(Qt::white);
            QPainter painter(&target);
            kept.draw(painter, &widget, rect, key, paint);
        };
        drawAt(QRect(2, 2, 10, 10), 1);
        QCOMPARE(drawn, 1);
        QCOMPARE(target.pixelColor(3, 3), QColor(Qt::red));
        QCOMPARE(target.pixelColor(8, 8), QColor(Qt::white));
        // Moved but not resized: copied.
        colour = Qt::blue;
        // The square now covers 6 to 9. It is still red at (7, 7) though the colour is blue by
        // now, so the pixels came from the kept drawing.
        drawAt(QRect(6, 6, 10, 10), 1);
        QCOMPARE(drawn, 1);
        QCOMPARE(target.pixelColor(7, 7), QColor(Qt::red));
        // Only the width changes here, from 10 to 12, with the key the same: the size alone is
        // enough to draw again.
        drawAt(QRect(6, 6, 12, 10), 1);
        QCOMPARE(drawn, 2);
        QCOMPARE(target.pixelColor(7, 7), QColor(Qt::blue));
        colour = Qt::green;
        // The same rectangle with key 2 in place of 1: the key alone is enough too.
        drawAt(QRect(6, 6, 12, 10), 2);
        QCOMPARE(drawn, 3);
        QCOMPARE(target.pixelColor(7, 7), QColor(Qt::green));
        // An empty rectangle has nothing to show, so paint isn't called even though the key is
        // new.
        drawAt(QRect(6, 6, 0, 10), 3);
        QCOMPARE(drawn, 3);
    }

    // A label's own text colour holds under the application's style sheet, which gives every
    // widget's text the theme's colour.
    void aLabelKeepsItsOwnTextColour()
    {
        // Large bold letters have strokes several pixels wide, whose inner pixels carry the pure
        // text colour and not a blend with the background from anti-aliasing.
        ElidedLabel label(u"MMMM"_s, 1);
        QFont font = label.font();
        font.setPixelSize(40);
        font.setBold(true);
        label.setFont(font);
        label.setTextColour(QColor(0xC0, 0x10, 0x20));
        label.resize(label.sizeHint());
        // The style sheet takes effect when a widget is polished. This label is never shown, so it
        // is polished by hand; otherwise the sheet might not yet compete with the label's own
        // colour.
        label.ensurePolished();
        QImage image(label.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        // DrawChildren without DrawWindowBackground leaves the white of the image behind the text.
        label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        int own = 0;
        // Only exact matches count. Text in the theme's colour would give next to none, while the
        // edges blended with white are left out in any case.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                own += image.pixelColor(x, y) == QColor(0xC0, 0x10, 0x20) ? 1 : 0;
        QVERIFY2(own > 100, qPrintable(QString::number(own)));
    }

    // However the panel puts its outline together, it shows exactly the one rounded outline of its
    // size: no seam where its straight parts meet its corners, at any scale of the screen.
    void aRoundedPanelShowsItsOneOutline_data()
    {
        // The sizes go around the corner radius of 12. At 24 px the corners just meet with no
        // straight part between them, and at 20 px there is less room than two corners need. The
        // last row's border is translucent, so any pixel painted twice would show darker than the
        // rest.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QColor>("border");
        const QColor grey(0xE2, 0xE8, 0xF0);
        QTest::newRow("a day column") << QSize(190, 540) << 1.0 << grey;
        QTest::newRow("a day column on a screen of scale 2") << QSize(190, 540) << 2.0 << grey;
        QTest::newRow("a day column on a screen of scale 1.5") << QSize(190, 540) << 1.5 << grey;
        QTest::newRow("just large enough for its corners") << QSize(24, 24) << 1.0 << grey;
        QTest::newRow("narrower than its corners") << QSize(20, 80) << 1.0 << grey;
        QTest::newRow("of odd size") << QSize(77, 131) << 2.0 << grey;
        QTest::newRow("with a border one sees through") << QSize(400, 44) << 1.0 << QColor(0xD6, 0x45, 0x45, 87);
    }
    void aRoundedPanelShowsItsOneOutline()
    {
        QFETCH(QSize, size);
        QFETCH(qreal, scale);
        QFETCH(QColor, border);
        const QColor fill(0xF8, 0xFA, 0xFC);
        // Made with other colours than the ones tested, so the comparison also fails if setColours
        // leaves any of the first ones in use.
        RoundedPanel panel(Qt::white, Qt::black, 12);
        panel.setColours(fill, border);
        panel.resize(size);
        // Both pictures start from the same white canvas. Its size is in device pixels, so 77 x
        // 131 at scale 2 becomes 154 x 262, and the device pixel ratio keeps the painting in the
        // panel's own coordinates.
        const auto canvas = [&] {
            QImage image((QSizeF(size) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(scale);
            image.fill(Qt::white);
            return image;
        };
        QImage shown = canvas();
        panel.render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
        QImage expected = canvas();
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(border, 1));
        painter.setBrush(fill);
        // A pen of width 1 is centred on its path. Moving the path in by half a pixel puts the
        // whole stroke inside the panel, and the radius shrinks with it from 12 to 11.5, so the
        // outer edge keeps its 12.
        painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5), 11.5, 11.5);
        // The painter has to let go of the image before the image is compared.
        painter.end();
        QCOMPARE(shown, expected);
    }

    void aComboPopupShowsEveryItemWithoutScrolling_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("five exam types") << 5;
        QTest::newRow("ten items") << 10;
    }
    void aComboPopupShowsEveryItemWithoutScrolling()
    {
        QFETCH(int, count);
        QWidget window;
        // The combo box has no layout and the window is smaller than a long list may need, so the
        // popup's height comes from its items and not from the window.
        auto *combo = new QComboBox(&window);
        for (int i = 0; i < count; ++i)
            combo->addItem(u"Seçenek %1"_s.arg(i + 1));
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        combo->showPopup();
        QAbstractItemView *view = combo->view();
        QTRY_VERIFY(view->isVisible());
        // Lets events already queued for the popup, such as its layout, run before the rows are
        // measured.
        QCoreApplication::processEvents();
        const QModelIndex last = combo->model()->index(count - 1, 0);
        const QRect lastRect = view->visualRect(last);
        // A maximum of 0 means the scroll bar has nowhere to go: the rows fit the viewport as they
        // are.
        QVERIFY2(view->verticalScrollBar()->maximum() == 0,
                 qPrintable(u"scrolls by %1"_s.arg(view->verticalScrollBar()->maximum())));
        // visualRect is in the viewport's coordinates and bottom() is the last row of pixels
        // inside, so it has to be below the height and not merely equal to it.
        QVERIFY2(lastRect.top() >= 0 && lastRect.bottom() < view->viewport()->height(),
                 qPrintable(u"last row %1..%2, viewport %3"_s.arg(lastRect.top()).arg(lastRect.bottom()).arg(view->viewport()->height())));
        combo->hidePopup();
    }

    // Focus shows as the button's own rounded border; inside that ring the focused button looks
    // exactly as the idle one, so no rectangular focus frame is drawn over its face.
    void aFocusedButtonShowsFocusInItsRoundedBorderOnly_data()
    {
        // An empty role leaves the property unset, which gives the plain button. The last row
        // brings a style sheet with no border at all, so there the focus ring can't come from
        // recolouring an existing one.
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("ownStyle");
        QTest::newRow("an outlined button") << QString() << QString();
        QTest::newRow("a filled primary button") << u"primary"_s << QString();
        QTest::newRow("a filled red button") << u"destructive"_s << QString();
        QTest::newRow("a button in colours of its own")
            << QString()
            << u"QPushButton { background: #16876C; color: white; border: none; border-radius: 10px; padding: 8px 14px; }"_s;
    }
    void aFocusedButtonShowsFocusInItsRoundedBorderOnly()
    {
        QFETCH(QString, role);
        QFETCH(QString, ownStyle);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *button = new QPushButton(u"Kaydet"_s, &window);
        // Set before the window is shown, because Qt evaluates style sheet selectors on a property
        // when the widget is polished; a later change would not restyle the button by itself.
        if (!role.isEmpty())
            button->setProperty(kThemeRoleProperty, role);
        button->setStyleSheet(ownStyle);
        // Holds the focus while the idle picture is taken. With a single button, the window could
        // give it the focus on activation and both pictures would be the same.
        auto *other = new QPushButton(u"Vazgeç"_s, &window);
        layout->addWidget(button);
        layout->addWidget(other);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        other->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(other->hasFocus());
        const QImage idle = button->grab().toImage();
        // By the keyboard, as a coach reaches it: the style shows a focus frame only after a key
        // moved the focus.
        QTest::keyClick(other, Qt::Key_Backtab);
        // Backtab goes to the previous widget in the tab order, which is the button made before
        // this one. The picture must wait until the focus has arrived.
        QTRY_VERIFY(button->hasFocus());
        const QImage focused = button->grab().toImage();
        // Pixels are compared by position below, so the focused button may not be larger or
        // smaller than the idle one.
        QCOMPARE(focused.size(), idle.size());

        // The ring: 3 px along the edge and its 10 px corners, with a pixel of anti-aliasing.
        QPainterPath face;
        // Moved in by 4 px, the 3 of the ring and 1 for its soft edge, so the corner radius falls
        // from 10 to 6.
        face.addRoundedRect(QRectF(idle.rect()).adjusted(4, 4, -4, -4), 6, 6);
        int ringChanges = 0;
        QStringList faceChanges;
        for (int y = 0; y < idle.height(); ++y) {
            for (int x = 0; x < idle.width(); ++x) {
                if (idle.pixel(x, y) == focused.pixel(x, y))
                    continue;
                // Tested at the pixel's centre, half a pixel in, so a pixel counts as face only
                // when its middle lies inside the rounded shape.
                if (face.contains(QPointF(x + 0.5, y + 0.5)))
                    faceChanges.append(u"(%1,%2)"_s.arg(x).arg(y));
                else
                    ++ringChanges;
            }
        }
        // At most twelve places go into the message, since a frame across the face would name
        // hundreds.
        QVERIFY2(faceChanges.isEmpty(), qPrintable(u"focus drawn over the face at "_s + faceChanges.mid(0, 12).join(u' ')));
        // Without this, a button that ignores the focus altogether would pass, as its face doesn't
        // change either.
        QVERIFY2(ringChanges > 0, "focus is not shown at all");
    }

    // A layout asks a label for its height at many widths in turn; the answers it keeps are those
    // a label measuring afresh gives, also after the text, the lines or the font changed.
    void aTwoLineLabelsHeightsMatchAFreshLabels()
    {
        const QString text = u"Paragrafta anlam ve yapı, sözcükte anlam, cümlede anlam"_s;
        ElidedLabel label(text, 2);
        // Reads the label's present text, line limit and font on every call, so the same function
        // stays the measure after each change below. The new label has no earlier answers to fall
        // back on.
        const auto fresh = [&label](int width) {
            ElidedLabel measuring(label.text(), label.maxLines());
            measuring.setFont(label.font());
            return measuring.heightForWidth(width);
        };
        heightsMatchAtManyWidths(label, fresh);
        if (QTest::currentTestFailed())
            return;
        // 60 px holds two lines of the long text, one of each change below.
        QCOMPARE(label.heightForWidth(60), fresh(60));
        // Every change from here on follows a question at 60 px, so the label may hold an answer
        // for just that width. A change that failed to drop it would give the old height here.
        label.setText(u"Kısa"_s);
        QCOMPARE(label.heightForWidth(60), fresh(60));
        // Going back to the first text must not bring back an answer of the short one.
        label.setText(text);
        QCOMPARE(label.heightForWidth(60), fresh(60));
        // The limit of lines enters the height as well: the long text takes two lines at 60 px and
        // now only one.
        label.setMaxLines(1);
        QCOMPARE(label.heightForWidth(60), fresh(60));
        label.setMaxLines(3);
        QCOMPARE(label.heightForWidth(60), fresh(60));
        QFont font = label.font();
        font.setPixelSize(20);
        label.setFont(font);
        QCOMPARE(label.heightForWidth(60), fresh(60));
    }

    // The same for a wrapped label, against a plain word-wrapped QLabel measuring afresh: also
    // after its text, its font, its style sheet or its margins changed.
    void aWrappedLabelsHeightsMatchAFreshLabels()
    {
        const QString text = u"Ders bazında tamamlanan ve kalan konular, son kayıtlar, yanlışlar ve boşlar"_s;
        WrappedLabel label(text);
        // Kept beside the label and not read back from it, so that the fresh label gets only
        // margins the test set itself. They stay null until the last step.
        QMargins margins;
        // A plain QLabel dressed like the label under test: the same text, style sheet and font,
        // with its word wrap switched on by hand.
        const auto fresh = [&label, &margins](int width) {
            QLabel measuring(label.text());
            measuring.setWordWrap(true);
            measuring.setStyleSheet(label.styleSheet());
            measuring.setFont(label.font());
            // Applies the style sheet before measuring; a label that is never shown would
            // otherwise be measured without it.
            measuring.ensurePolished();
            // Set after the look, as the label's own are.
            if (!margins.isNull())
                measuring.setContentsMargins(margins);
            return measuring.heightForWidth(width);
        };
        // The label isn't shown either, so it is polished here to start from the same look as the
        // fresh ones.
        label.ensurePolished();
        heightsMatchAtManyWidths(label, fresh);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(label.heightForWidth(120), fresh(120));
        label.setText(u"Kısa"_s);
        QCOMPARE(label.heightForWidth(120), fresh(120));
        label.setText(text);
        QCOMPARE(label.heightForWidth(120), fresh(120));
        QFont font = label.font();
        font.setPixelSize(20);
        label.setFont(font);
        QCOMPARE(label.heightForWidth(120), fresh(120));
        // A font size in a style sheet wins over the 20 px given to setFont above, so the height
        // changes again although the font set by hand stays.
        label.setStyleSheet(u"font-size: 9px;"_s);
        label.ensurePolished();
        QCOMPARE(label.heightForWidth(120), fresh(120));
        // The width for the text stays as it was, while the 10 px above and below add 20 to the
        // height. A kept height that ignores margins would be short by that much.
        margins = QMargins(0, 10, 0, 10);
        label.setContentsMargins(margins);
        QCOMPARE(label.heightForWidth(120), fresh(120));
    }

    void accentedCapitalsArePaintedWhole_data()
    {
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("one line of a stat label") << 1 << 13;
        QTest::newRow("a two-line caption") << 2 << 12;
        QTest::newRow("a large value") << 1 << 26;
    }
    void accentedCapitalsArePaintedWhole()
    {
        QFETCH(int, maxLines);
        QFETCH(int, pixelSize);
        // The dots of Ö stand above the top of O; a line box one line-spacing high cuts them off.
        const auto inkTop = [&](const QString &text) {
            ElidedLabel label(text, maxLines);
            QFont font = label.font();
            font.setPixelSize(pixelSize);
            label.setFont(font);
            label.resize(400, label.heightForWidth(400));
            return ui_testing::firstInkRow(ui_testing::paintedOnWhite(label));
        };
        // The two texts differ only in their accents, so the distance between their first ink rows
        // is what the dots of Ö add above the O.
        const int dotted = inkTop(u"Önceki denemeye göre"_s);
        const int plain = inkTop(u"Onceki denemeye gore"_s);
        // There has to be free space above the plain capital, or there would be no room for dots
        // to show in.
        QVERIFY2(plain > 0, qPrintable(QString::number(plain)));
        // The dots have to begin at least two rows above the O but not in row 0, where they would
        // touch the label's edge and could be cut. With the O from row 5, rows 1 to 3 pass.
        QVERIFY2(dotted > 0 && dotted < plain - 1,
                 qPrintable(u"Ö from row %1, O from row %2"_s.arg(dotted).arg(plain)));
        QVERIFY(inkTop(u"İnkılap Ğ Ü"_s) > 0);
    }

    // Labels of every size the pages use hold the dots of Ö and İ, also at the height the layout
    // gives them (their size hint), where the text starts at the label's top.
    void aLabelPaintsAccentedCapitalsWhole_data()
    {
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<int>("weight");
        QTest::newRow("a field caption") << 12 << int(QFont::DemiBold);
        QTest::newRow("body text") << 13 << int(QFont::Normal);
        QTest::newRow("a card title") << 15 << int(QFont::ExtraBold);
        QTest::newRow("a dialog heading") << 20 << int(QFont::Bold);
    }
    void aLabelPaintsAccentedCapitalsWhole()
    {
        QFETCH(int, pixelSize);
        QFETCH(int, weight);
        // Filled in by inLabel and read by free, so that both paint with the very font the label
        // was given. A call of inLabel has to come first.
        QFont font;
        // The first ink row of a text in the label, and of the same text painted with room to spare.
        const auto inLabel = [&](const QString &text) {
            // Made anew for each text and deleted below, since it has no parent to do so. Its font
            // is copied out while it still exists.
            QLabel *label = styledLabel(text, pixelSize, weight, Qt::black, nullptr);
            font = label->font();
            label->resize(label->sizeHint());
            const int row = ui_testing::firstInkRow(ui_testing::paintedOnWhite(*label));
            delete label;
            return row;
        };
        const auto free = [&](const QString &text) {
            // The baseline lies three text sizes down in an image four high. At 20 px that is row
            // 60 of 80, so no accent reaches the upper edge.
            QImage image(400, 4 * pixelSize, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(QPointF(2, 3 * pixelSize), text);
            painter.end();
            return ui_testing::firstInkRow(image);
        };
        for (const auto &[accented, plain] : {std::pair{u"Öğrenci"_s, u"Ogrenci"_s}, std::pair{u"İnkılap"_s, u"Inkilap"_s}}) {
            // Stands before the line that calls free, because inLabel sets the font free paints
            // with. The result is the number of rows by which the accented word starts higher.
            const int shownAbove = inLabel(plain) - inLabel(accented);
            const int drawnAbove = free(plain) - free(accented);
            // If the font drew the accent no higher than the plain capital, the comparison below
            // would hold without showing anything.
            QVERIFY2(drawnAbove > 0, qPrintable(accented));
            // Comparing differences takes out where each picture puts its baseline. If the accent
            // rises 3 rows and the label cuts one off, 2 is compared with 3 and the test fails.
            QVERIFY2(shownAbove == drawnAbove,
                     qPrintable(u"%1: %2 of %3 rows above the plain capital are shown"_s.arg(accented).arg(shownAbove).arg(drawnAbove)));
        }
    }

    // From 900 px on, the left card gets 42 percent of the width but no more than 450: 900 gives
    // 378, and 1200 would give 504 and is cut. Below 900 the cards are stacked and each takes the
    // full width.
    void responsiveColumnsGeometryFollowsTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sideBySide");
        QTest::addColumn<int>("leftWidth");
        QTest::newRow("899 stacks the cards") << 899 << false << 899;
        QTest::newRow("900 puts the left card at 378") << 900 << true << 378;
        QTest::newRow("1000 gives 42 percent") << 1000 << true << 420;
        QTest::newRow("1200 cuts 504 to 450") << 1200 << true << 450;
    }
    void responsiveColumnsGeometryFollowsTheWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, sideBySide);
        QFETCH(int, leftWidth);
        // The computed geometry is checked first and the real widget afterwards against the same
        // numbers, so a failure tells a wrong calculation from a layout that doesn't follow it.
        const ResponsiveColumnsGeometry g = responsiveColumnsGeometry(width);
        QCOMPARE(g.sideBySide, sideBySide);
        QCOMPARE(g.leftWidth, leftWidth);

        ResponsiveColumns columns(card(u"Sol"_s), card(u"Sağ"_s, u"Alt başlık"_s));
        columns.resize(width, columns.heightForWidth(width));
        columns.show();
        QVERIFY(QTest::qWaitForWindowExposed(&columns));
        const QRect left = columns.left()->geometry();
        const QRect right = columns.right()->geometry();
        QCOMPARE(left.width(), leftWidth);
        if (sideBySide) {
            // The gap is 14. At 900 the right card starts at 378 + 14 = 392 and takes the
            // remaining 508.
            QCOMPARE(right.left(), leftWidth + 14);
            QCOMPARE(right.right() + 1, width);
            QCOMPARE(right.top(), left.top());
        } else {
            QCOMPARE(right.left(), 0);
            QCOMPARE(right.width(), width);
            // The same 14 px separate the cards when they are stacked, counted from the row after
            // the left card's last one.
            QCOMPARE(right.top(), left.bottom() + 1 + 14);
        }
        ui_testing::saveScreenshot(&columns, u"responsive_columns_%1"_s.arg(width));
    }

    void panelCardLeavesOutABlankSubtitle_data()
    {
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<bool>("shown");
        QTest::newRow("white space only shows no subtitle") << u"  \t "_s << false;
        QTest::newRow("an empty subtitle shows none") << QString() << false;
        QTest::newRow("a subtitle is shown untrimmed") << u" Son 5 deneme "_s << true;
    }
    void panelCardLeavesOutABlankSubtitle()
    {
        QFETCH(QString, subtitle);
        QFETCH(bool, shown);
        // The second card has no subtitle at all and serves as the measure: a blank subtitle must
        // take no height, not even a gap.
        PanelCard withSubtitle(u"Başlık"_s, subtitle, new QLabel(u"İçerik"_s));
        PanelCard without(u"Başlık"_s, QString(), new QLabel(u"İçerik"_s));
        // isVisible() is false for every child of a window that isn't shown, so without this the
        // case with a subtitle would fail.
        withSubtitle.show();
        without.show();
        auto *label = withSubtitle.findChild<QLabel *>(u"panelCardSubtitle"_s);
        // The label is looked up and used in the blank cases too, so the card must still have it
        // and only hide it.
        QCOMPARE(label->isVisible(), shown);
        // The card returns the text as it was given, with its white space, whether or not it shows
        // it.
        QCOMPARE(withSubtitle.subtitle(), subtitle);
        if (!shown)
            QCOMPARE(withSubtitle.sizeHint().height(), without.sizeHint().height());
        else
            QVERIFY(withSubtitle.sizeHint().height() > without.sizeHint().height());
    }

    void panelCardTitleTakesTheWidthWithoutTrailing()
    {
        PanelCard plain(u"Başlık"_s, u"Alt"_s, new QLabel(u"İçerik"_s));
        auto *button = new QPushButton(u"Ekle"_s);
        PanelCard trailing(u"Başlık"_s, u"Alt"_s, new QLabel(u"İçerik"_s), button);
        plain.resize(600, 200);
        trailing.resize(600, 200);
        plain.show();
        trailing.show();
        QVERIFY(QTest::qWaitForWindowExposed(&trailing));
        auto *plainTitle = plain.findChild<QLabel *>(u"panelCardTitle"_s);
        auto *trailingTitle = trailing.findChild<QLabel *>(u"panelCardTitle"_s);
        // With nothing beside it, the title takes all of the card's contents width but 36 px.
        QCOMPARE(plainTitle->width(), plain.contentsRect().width() - 36);
        QVERIFY(trailingTitle->width() < plainTitle->width());
        // Having a trailing widget narrows the title; the widget stands to its right with the tops
        // aligned, not centred on title and subtitle.
        QVERIFY(button->geometry().left() > trailingTitle->geometry().right());
        QCOMPARE(button->geometry().top(), trailingTitle->geometry().top());
    }

    void textsFromOutsideArePlain()
    {
        // QLabel guesses the format by default and would show this as rich text, with bold letters
        // and an image. These texts may hold what somebody typed, so they must appear character by
        // character.
        const QString markup = u"<b>Kalın</b> <img src=x>"_s;
        PanelCard panel(markup, markup, new QLabel);
        NoticeBox notice(markup);
        AppInfoBanner banner(markup, markup, AppIcon::Info);
        // The list's type is written out because the three pointers have different types, from
        // which none could be deduced.
        for (QWidget *widget : std::initializer_list<QWidget *>{&panel, &notice, &banner}) {
            for (QLabel *label : widget->findChildren<QLabel *>()) {
                // The card's body is an empty QLabel made by the test, which still has the default
                // format and would fail the check. An empty label shows nothing that could be
                // taken for markup.
                if (!label->text().isEmpty())
                    QCOMPARE(label->textFormat(), Qt::PlainText);
            }
        }
    }

    void scrollSurfaceScrollsOnlyVertically()
    {
        auto *body = new QWidget;
        // Much taller than the 400 px of the surface, so there is something to scroll.
        body->setMinimumHeight(2000);
        ScrollSurface surface(body);
        surface.resize(500, 400);
        surface.show();
        QVERIFY(QTest::qWaitForWindowExposed(&surface));
        QCOMPARE(surface.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(surface.verticalScrollBar()->isVisible());
        QCOMPARE(surface.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // The surface puts a margin of 22 around the body, measured against the widget that
        // scrolls.
        QCOMPARE(body->mapTo(surface.widget(), QPoint(0, 0)), QPoint(22, 22));
        // setValue cuts a value to the bar's range. The body leaves at least 1600 px to scroll, so
        // 300 comes back unchanged.
        surface.verticalScrollBar()->setValue(300);
        QCOMPARE(surface.verticalScrollBar()->value(), 300);
    }

    void horizontalScrollAreaScrollsAWideChild()
    {
        auto *wide = new QWidget;
        wide->setFixedSize(1400, 120);
        HorizontalScrollArea area(wide, QMargins(0, 0, 0, 14));
        area.resize(600, area.sizeHint().height());
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QVERIFY(area.horizontalScrollBar()->isVisible());
        // The side margins are zero, so the content is exactly 1400 wide and the range is what the
        // viewport can't show.
        QCOMPARE(area.horizontalScrollBar()->maximum(), 1400 - area.viewport()->width());
        // The hint has to cover the child's 120 px and the 14 px margin below it, since the test
        // took the area's height from it.
        QVERIFY(area.sizeHint().height() >= 120 + 14);
    }

    void snackBarShowsOneMessageAtATime()
    {
        QWidget window;
        window.resize(800, 600);
        // The first message is asked for through this child, yet the bar has to belong to the
        // window around it.
        auto *inner = new QWidget(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        SnackBar *first =
            SnackBar::showMessage(inner, u"Değişiklik buluta kaydedilemedi. Tekrar deneyin."_s, 150);
        QVERIFY(first && first->isVisible());
        QCOMPARE(first->parentWidget(), &window);
        QVERIFY(first->geometry().bottom() < window.height());
        // Both centres are rounded to whole pixels, so they may differ by one.
        QVERIFY(std::abs(first->geometry().center().x() - window.width() / 2) <= 1);
        // Asked for while the first message is still up. The same bar takes the new text, so
        // messages neither pile up nor leave a second bar in the window.
        SnackBar *second = SnackBar::showMessage(&window, u"<b>Net kaydı eklendi.</b>"_s, 150);
        QCOMPARE(second, first);
        QCOMPARE(second->text(), u"<b>Net kaydı eklendi.</b>"_s);
        QCOMPARE(window.findChildren<SnackBar *>().size(), 1);
        // The bar goes away by itself; nothing in the test closes it.
        QTRY_VERIFY(!second->isVisible());
    }

    void gallery()
    {
        // One page of every shared component, for looking at.
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(16);
        auto *action = new QPushButton(u"Program oluştur"_s);
        layout->addWidget(new AppInfoBanner(
            u"Akıllı analiz"_s, u"Öğrencinin netlerine göre öncelikli dersleri ve haftalık planı çıkarır."_s,
            AppIcon::Sparkle, action));
        layout->addWidget(new StatGrid(fourCards()));
        auto *trailing = new QPushButton(u"Tümü"_s);
        // The second card's subtitle is a single space, so the page also shows a card that leaves
        // its subtitle out beside one that has it.
        layout->addWidget(
            new ResponsiveColumns(new PanelCard(u"Son denemeler"_s, u"Son 5 deneme"_s,
                                                new NoticeBox(u"Henüz deneme kaydı yok."_s), trailing),
                                  new PanelCard(u"Ders dağılımı"_s, u" "_s,
                                                new QLabel(u"Türkçe 32.5 · Matematik 24.25 · Fen 12"_s))));
        layout->addWidget(new NoticeBox(u"İpucu: netleri girdikten sonra analiz sayfası güncellenir."_s));
        ScrollSurface surface(content);
        surface.resize(1320, 760);
        surface.show();
        QVERIFY(QTest::qWaitForWindowExposed(&surface));
        SnackBar::showMessage(&surface, u"Değişiklik buluta kaydedilemedi. Tekrar deneyin."_s);
        ui_testing::saveScreenshot(&surface, u"components_gallery"_s);
        // Below the limits of 860 for the cards and 900 for the two columns, so the second picture
        // shows both stacked.
        surface.resize(820, 900);
        // Gives the event loop time to lay the page out again before it is pictured.
        QTest::qWait(20);
        ui_testing::saveScreenshot(&surface, u"components_gallery_narrow"_s);
    }

    void formControlsGallery()
    {
        // Qt's own controls under the theme, for looking at.
        QWidget form;
        form.setObjectName(u"appRoot"_s);
        auto *layout = new QVBoxLayout(&form);
        auto *combo = new QComboBox;
        combo->addItems({u"TYT"_s, u"AYT"_s, u"TYT + AYT"_s});
        auto *spin = new QSpinBox;
        spin->setValue(12);
        auto *date = new QDateEdit(QDate(2026, 3, 5));
        date->setCalendarPopup(true);
        date->setDisplayFormat(u"dd.MM.yyyy"_s);
        auto *check = new QCheckBox(u"Hatırlatma ekle"_s);
        // The check box and the radio button are set, so the picture shows their marks and not
        // just empty outlines.
        check->setChecked(true);
        auto *radio = new QRadioButton(u"Sabah"_s);
        radio->setChecked(true);
        auto *note = new QPlainTextEdit(u"Koç notu"_s);
        note->setMaximumHeight(70);
        auto *primary = new QPushButton(u"Kaydet"_s);
        primary->setProperty("vestrelRole", u"primary"_s);
        auto *plain = new QPushButton(u"Vazgeç"_s);
        auto *disabled = new QPushButton(u"Sil"_s);
        // The row shows three looks side by side: a button with a role, a plain one and a disabled
        // one.
        disabled->setEnabled(false);
        auto *buttons = new QHBoxLayout;
        buttons->addWidget(primary);
        buttons->addWidget(plain);
        buttons->addWidget(disabled);
        for (QWidget *w : std::initializer_list<QWidget *>{combo, spin, date, check, radio, note})
            layout->addWidget(w);
        // Adding the row hands its buttons to the form, which then owns them.
        layout->addLayout(buttons);
        form.resize(420, 420);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        ui_testing::saveScreenshot(&form, u"form_controls"_s);
    }
};

QTEST_MAIN(ComponentsTest)
#include "components_test.moc"
