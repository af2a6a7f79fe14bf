// The login page's validation, messages, busy state and password toggle, offscreen. The sign-in
// itself is a scripted function here; login_page_live_test signs in against the real backend.

#include "backend/backend_errors.h"
#include "pages/sign_in/login_page.h"
#include "support/ui_test_support.h"

#include <QCoroSignal>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <stdexcept>

Q_DECLARE_METATYPE(std::function<void()>)

using namespace Qt::StringLiterals;

namespace {

// A sign-in that records its arguments and ends the way the test tells it: at once, or when
// release() is called, by returning or by throwing what `outcome` throws.
class ScriptedSignIn : public QObject {
    Q_OBJECT

public:
    std::function<void()> outcome = [] {
    };
    bool waitForRelease = false;
    int calls = 0;
    QString email;
    QString password;

    LoginPage::SignInFunction function()
    {
        return [this](QString e, QString p) {
            return run(std::move(e), std::move(p));
        };
    }
    void release() { emit released(); }

signals:
    void released();

private:
    QCoro::Task<void> run(QString e, QString p)
    {
        ++calls;
        email = e;
        password = p;
        if (waitForRelease)
            co_await qCoro(this, &ScriptedSignIn::released);
        outcome();
    }
};

struct Page {
    ScriptedSignIn script;
    LoginPage page{script.function()};
    QLineEdit *email = page.findChild<QLineEdit *>(u"emailField"_s);
    QLineEdit *password = page.findChild<QLineEdit *>(u"passwordField"_s);
    QPushButton *button = page.findChild<QPushButton *>(u"signInButton"_s);
    QToolButton *eye = page.findChild<QToolButton *>(u"passwordVisibilityButton"_s);
    QLabel *error = page.findChild<QLabel *>(u"loginError"_s);

    Page()
    {
        page.resize(900, 700);
        page.show();
    }
    void type(const QString &e, const QString &p)
    {
        QTest::keyClicks(email, e);
        QTest::keyClicks(password, p);
    }
};

} // namespace

class LoginPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui_testing::applyTheme(); }

    void startsEmptyWithTheSignInButton()
    {
        Page p;
        QVERIFY(QTest::qWaitForWindowExposed(&p.page));
        QVERIFY(p.email && p.password && p.button && p.eye && p.error);
        QCOMPARE(p.button->text(), u"Giriş yap"_s);
        QVERIFY(p.button->isEnabled());
        QVERIFY(!p.error->isVisible());
        QCOMPARE(p.page.errorText(), std::nullopt);
        QCOMPARE(p.password->echoMode(), QLineEdit::Password);
        ui_testing::saveScreenshot(&p.page, u"login_empty"_s);
    }

    void emptyFieldsSendNothing_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::newRow("both fields empty") << QString() << QString();
        QTest::newRow("an empty password with a filled e-mail") << u"koc@ornek.com"_s << QString();
        QTest::newRow("an e-mail of spaces only") << u"   "_s << u"gizli"_s;
    }
    void emptyFieldsSendNothing()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        Page p;
        p.type(email, password);
        QTest::mouseClick(p.button, Qt::LeftButton);
        QCOMPARE(p.script.calls, 0);
        QCOMPARE(p.page.errorText(), std::optional<QString>(u"E-posta ve şifre alanlarını doldurun."_s));
        QVERIFY(p.error->isVisible());
        QCOMPARE(p.error->text(), u"E-posta ve şifre alanlarını doldurun."_s);
        QVERIFY(!p.page.isBusy());
        QCOMPARE(p.email->text(), email);
    }

    void emailIsTrimmedAndPasswordSentAsTyped()
    {
        Page p;
        p.type(u"  koc@ornek.com  "_s, u" gizli sifre "_s);
        QTest::keyClick(p.password, Qt::Key_Return);
        QTRY_COMPARE(p.script.calls, 1);
        QCOMPARE(p.script.email, u"koc@ornek.com"_s);
        QCOMPARE(p.script.password, u" gizli sifre "_s);
        QTRY_VERIFY(!p.page.isBusy());
        QCOMPARE(p.page.errorText(), std::nullopt);
    }

    void failuresShowTheirMessage_data()
    {
        QTest::addColumn<std::function<void()>>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("a refusal with status 400 is a wrong e-mail or password") << std::function<void()>([] {
            throw AuthError(400, u"invalid_credentials"_s, u"Invalid login credentials"_s);
        }) << u"E-posta veya şifre hatalı."_s;
        QTest::newRow("any other refusal shows the backend's message after the prefix")
            << std::function<void()>(
                   [] { throw AuthError(429, u"over_request_rate_limit"_s, u"<b>Too many</b> requests"_s); })
            << u"Giriş yapılamadı: <b>Too many</b> requests"_s;
        QTest::newRow("no answer from the backend is a connection failure")
            << std::function<void()>([] { throw BackendConnectionError(u"Connection refused"_s); })
            << u"Bağlantı kurulamadı. İnternet bağlantısını kontrol edin."_s;
        QTest::newRow("any other error counts as a connection failure")
            << std::function<void()>([] { throw std::runtime_error("unexpected"); })
            << u"Bağlantı kurulamadı. İnternet bağlantısını kontrol edin."_s;
    }
    void failuresShowTheirMessage()
    {
        QFETCH(std::function<void()>, failure);
        QFETCH(QString, message);
        Page p;
        p.script.outcome = failure;
        p.type(u"koc@ornek.com"_s, u"yanlis"_s);
        QTest::mouseClick(p.button, Qt::LeftButton);
        QTRY_VERIFY(p.page.errorText().has_value());
        QCOMPARE(*p.page.errorText(), message);
        QCOMPARE(p.error->text(), message);
        // Text from outside is never read as markup.
        QCOMPARE(p.error->textFormat(), Qt::PlainText);
        QVERIFY(p.error->isVisible());
        // Nothing typed is lost, and the coach can try again.
        QCOMPARE(p.email->text(), u"koc@ornek.com"_s);
        QCOMPARE(p.password->text(), u"yanlis"_s);
        QVERIFY(!p.page.isBusy());
        QVERIFY(p.button->isEnabled() && p.email->isEnabled() && p.password->isEnabled());
        QCOMPARE(p.button->text(), u"Giriş yap"_s);
        if (QTest::currentDataTag() == QByteArray("a refusal with status 400 is a wrong e-mail or password"))
            ui_testing::saveScreenshot(&p.page, u"login_error"_s);
    }

    void busyStateLocksTheFormButNotTheEye()
    {
        Page p;
        p.script.waitForRelease = true;
        p.script.outcome = [] {
            throw AuthError(400, u"invalid_credentials"_s, u"Invalid login credentials"_s);
        };
        p.type(u"koc@ornek.com"_s, u"yanlis"_s);
        QTest::mouseClick(p.button, Qt::LeftButton);
        QVERIFY(p.page.isBusy());
        QCOMPARE(p.button->text(), u"Giriş yapılıyor"_s);
        QVERIFY(!p.button->icon().isNull());
        QVERIFY(!p.button->isEnabled());
        QVERIFY(!p.email->isEnabled());
        QVERIFY(!p.password->isEnabled());
        QVERIFY(p.eye->isEnabled());
        ui_testing::saveScreenshot(&p.page, u"login_busy"_s);

        // A second sign-in cannot start while one runs.
        p.page.signIn();
        QTest::keyClick(p.password, Qt::Key_Return);
        QCOMPARE(p.script.calls, 1);

        // The eye still toggles while busy.
        QTest::mouseClick(p.eye, Qt::LeftButton);
        QVERIFY(!p.page.obscuresPassword());

        p.script.release();
        QTRY_VERIFY(!p.page.isBusy());
        QCOMPARE(p.page.errorText(), std::optional<QString>(u"E-posta veya şifre hatalı."_s));
        QVERIFY(p.button->isEnabled());
    }

    void aNewAttemptClearsTheOldMessage()
    {
        Page p;
        QTest::mouseClick(p.button, Qt::LeftButton);
        QVERIFY(p.page.errorText().has_value());
        p.script.waitForRelease = true;
        p.type(u"koc@ornek.com"_s, u"dogru"_s);
        QTest::mouseClick(p.button, Qt::LeftButton);
        QCOMPARE(p.page.errorText(), std::nullopt);
        QVERIFY(!p.error->isVisible());
        p.script.release();
        QTRY_VERIFY(!p.page.isBusy());
        QCOMPARE(p.page.errorText(), std::nullopt);
    }

    void eyeButtonTogglesThePassword()
    {
        Page p;
        p.type(QString(), u"gizli"_s);
        QVERIFY(p.page.obscuresPassword());
        QCOMPARE(p.password->echoMode(), QLineEdit::Password);
        QCOMPARE(p.eye->toolTip(), u"Şifreyi göster"_s);
        QTest::mouseClick(p.eye, Qt::LeftButton);
        QVERIFY(!p.page.obscuresPassword());
        QCOMPARE(p.password->echoMode(), QLineEdit::Normal);
        QCOMPARE(p.eye->toolTip(), u"Şifreyi gizle"_s);
        QCOMPARE(p.password->displayText(), u"gizli"_s);
        QTest::mouseClick(p.eye, Qt::LeftButton);
        QCOMPARE(p.password->echoMode(), QLineEdit::Password);
        QCOMPARE(p.eye->toolTip(), u"Şifreyi göster"_s);
    }

    void aPageRemovedDuringSignInIsLeftAlone()
    {
        auto script = std::make_unique<ScriptedSignIn>();
        script->waitForRelease = true;
        script->outcome = [] {
            throw BackendConnectionError();
        };
        QPointer<LoginPage> page = new LoginPage(script->function());
        page->show();
        QTest::keyClicks(page->findChild<QLineEdit *>(u"emailField"_s), u"koc@ornek.com"_s);
        QTest::keyClicks(page->findChild<QLineEdit *>(u"passwordField"_s), u"gizli"_s);
        page->signIn();
        QVERIFY(page->isBusy());
        delete page;
        script->release();
        QTest::qWait(10);
        QVERIFY(page.isNull());
    }
};

QTEST_MAIN(LoginPageTest)
#include "login_page_test.moc"
