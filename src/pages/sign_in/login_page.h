#pragma once

// src/pages/sign_in: the login page.

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;

// The sign-in page: e-mail and password, and a Turkish message when the sign-in fails. It never
// navigates: a successful sign-in reaches the sign-in gate as an authentication event.
class LoginPage : public QWidget {
    Q_OBJECT

public:
    // Signs in with the e-mail and password; completes when the backend accepted them, fails with
    // AuthError when it refuses and with any other exception when no answer arrives.
    using SignInFunction = std::function<QCoro::Task<void>(QString email, QString password)>;

    explicit LoginPage(SignInFunction signIn, QWidget *parent = nullptr);

    // Runs the sign-in with the fields' contents (the button and Enter in the password field).
    // Does nothing while a sign-in runs.
    void signIn();

    bool isBusy() const { return m_busy; }
    std::optional<QString> errorText() const { return m_errorText; }
    bool obscuresPassword() const { return m_obscurePassword; }

    static QString emptyFieldsMessage();
    static QString wrongCredentialsMessage();
    static QString refusedMessagePrefix();
    static QString connectionMessage();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<void> runSignIn(QString email, QString password);
    void setBusy(bool busy);
    void setErrorText(std::optional<QString> text);
    void setObscurePassword(bool obscure);
    void advanceSpinner();
    void placeEyeButton();

    SignInFunction m_signIn;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_password = nullptr;
    QToolButton *m_eye = nullptr;
    QFrame *m_errorBox = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_button = nullptr;
    QTimer *m_spinner = nullptr;
    int m_spinnerAngle = 0;
    bool m_obscurePassword = true;
    bool m_busy = false;
    std::optional<QString> m_errorText;
};
