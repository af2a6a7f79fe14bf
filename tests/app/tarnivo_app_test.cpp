// The root view's frame: title, theme, Turkish locale with Qt's own Turkish texts.

#include "app/auth_gate.h"
#include "app/tarnivo_app.h"
#include "pages/sign_in/login_page.h"
#include "support/app_test_support.h"
#include "support/ui_test_support.h"
#include "theme/app_theme.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

class TarnivoAppTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<BackendClient> m_client = ui_testing::offlineClient();

private slots:
    void rootViewIsTitledAndHoldsTheGate()
    {
        TarnivoApp app(*m_client);
        QCOMPARE(app.windowTitle(), u"Vestrel"_s);
        QVERIFY(qobject_cast<AuthGate *>(app.centralWidget()) != nullptr);
        QCOMPARE(app.gate(), app.centralWidget());
        QVERIFY(!QApplication::windowIcon().isNull());
    }

    void theFramedWindowStartsInsideTheScreen_data()
    {
        QTest::addColumn<QRect>("client");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("fitted");
        const QMargins windows(8, 31, 8, 8);
        QTest::newRow("1366 x 768 with a taskbar: the frame's 39 px come off the height")
            << QRect(0, 0, 1360, 728) << windows << QRect(0, 0, 1366, 728) << QRect(8, 31, 1350, 689);
        QTest::newRow("1920 x 1080: the preferred size fits and stays where it is")
            << QRect(280, 110, 1360, 860) << windows << QRect(0, 0, 1920, 1040) << QRect(280, 110, 1360, 860);
        QTest::newRow("a window past the bottom moves up")
            << QRect(100, 300, 1360, 860) << windows << QRect(0, 0, 1920, 1040) << QRect(100, 172, 1360, 860);
        QTest::newRow("a screen smaller than the minimum keeps the minimum and the title bar on screen")
            << QRect(0, 0, 1024, 600) << windows << QRect(0, 0, 1024, 560) << QRect(8, 31, 1008, 600);
        QTest::newRow("a second screen to the right")
            << QRect(1366, 0, 1360, 860) << QMargins() << QRect(1366, 0, 1920, 1080) << QRect(1366, 0, 1360, 860);
    }
    void theFramedWindowStartsInsideTheScreen()
    {
        QFETCH(QRect, client);
        QFETCH(QMargins, frame);
        QFETCH(QRect, available);
        QTEST(TarnivoApp::fittedGeometry(client, frame, available, QSize(900, 600)), "fitted");
    }

    void signedOutWindowShowsTheLoginPage()
    {
        TarnivoApp app(*m_client);
        app.show();
        QVERIFY(QTest::qWaitForWindowExposed(&app));
        QVERIFY(app.gate()->loginPage() != nullptr);
        QVERIFY(app.gate()->loginPage()->isVisible());
        app.activateWindow();
        QTRY_COMPARE(QApplication::focusWidget(), app.findChild<QWidget *>(u"emailField"_s));
        ui_testing::saveScreenshot(&app, u"window_signed_out"_s);
        // A low window scrolls the login card instead of squeezing it.
        app.resize(900, 600);
        QTest::qWait(20);
        auto *card = app.findChild<QWidget *>(u"loginCard"_s);
        QVERIFY(card->height() >= card->sizeHint().height());
        ui_testing::saveScreenshot(&app, u"window_signed_out_low"_s);
    }

    void qtsOwnTextsAreTurkish()
    {
        TarnivoApp app(*m_client);
        QCOMPARE(QLocale().language(), QLocale::Turkish);
        QCOMPARE(QLocale().territory(), QLocale::Turkey);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"İptal"_s);
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Copy"), u"&Kopyala"_s);
        // The date pickers name months and days in Turkish.
        QCalendarWidget calendar;
        QCOMPARE(calendar.locale().monthName(3), u"Mart"_s);
        QCOMPARE(calendar.locale().dayName(1), u"Pazartesi"_s);
        QDateEdit edit(QDate(2026, 3, 5));
        edit.setDisplayFormat(u"d MMMM yyyy"_s);
        QCOMPARE(edit.text(), u"5 Mart 2026"_s);
        // A second root view does not install the translations twice.
        TarnivoApp second(*m_client);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"İptal"_s);
    }

    void themeIsBuiltFromTheSeed()
    {
        const AppTheme theme = buildAppTheme();
        QCOMPARE(theme.colors.primary, QColor(0x2563EB));
        QCOMPARE(theme.colors.seed, QColor(0x2563EB));
        QCOMPARE(theme.colors.surface, QColor(Qt::white));
        QCOMPARE(theme.font.families().constFirst(), u"Segoe UI"_s);
        QVERIFY(theme.font.families().size() > 1);
        QCOMPARE(theme.palette.color(QPalette::Highlight), QColor(0x2563EB));
        QVERIFY(!theme.styleSheet.contains(u'@'));
        // Same call, same theme.
        QCOMPARE(buildAppTheme().styleSheet, theme.styleSheet);
    }

    void focusedFieldIsOutlinedInThePrimaryColour()
    {
        TarnivoApp app(*m_client);
        QWidget host;
        auto *other = new QLineEdit(&host);
        auto *field = new QLineEdit(&host);
        other->setGeometry(10, 10, 200, 36);
        field->setGeometry(10, 60, 200, 36);
        host.resize(240, 110);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        host.activateWindow();
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        const QImage focused = field->grab().toImage();
        const QImage unfocused = other->grab().toImage();
        const QPoint edge(field->width() / 2, 0);
        QCOMPARE(focused.pixelColor(edge).rgb(), QColor(0x2563EB).rgb());
        QVERIFY(unfocused.pixelColor(edge).rgb() != QColor(0x2563EB).rgb());
        // Filled: the inside is not the white of the page.
        QVERIFY(focused.pixelColor(field->width() / 2, field->height() / 2) != QColor(Qt::white));
    }
};

QTEST_MAIN(TarnivoAppTest)
#include "tarnivo_app_test.moc"
