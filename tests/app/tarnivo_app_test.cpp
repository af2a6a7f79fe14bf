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
