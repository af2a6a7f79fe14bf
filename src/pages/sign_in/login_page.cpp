#include "pages/sign_in/login_page.h"

#include "backend/backend_errors.h"
#include "theme/app_branding.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"

#include <QAction>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

using namespace Qt::StringLiterals;

namespace {

constexpr int kCardWidth = 420;
constexpr int kLogoSize = 92;
constexpr int kEyeSize = 30;

QPixmap circularLogo(qreal devicePixelRatio)
{
    const QImage source = brandingImage(qCeil(kLogoSize * devicePixelRatio));
    QPixmap logo(QSize(kLogoSize, kLogoSize) * devicePixelRatio);
    logo.setDevicePixelRatio(devicePixelRatio);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, kLogoSize, kLogoSize));
    painter.setClipPath(circle);
    if (source.isNull())
        painter.fillPath(circle, appColors().primary);
    else
        painter.drawImage(QRectF(0, 0, kLogoSize, kLogoSize), source);
    return logo;
}

QLabel *fieldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty(kThemeRoleProperty, u"fieldLabel"_s);
    return label;
}

QIcon spinnerIcon(int angle)
{
    QPixmap pixmap(QSize(36, 36));
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor track = Qt::white;
    track.setAlphaF(0.35f);
    painter.setPen(QPen(track, 2.2));
    const QRectF ring(2, 2, 14, 14);
    painter.drawEllipse(ring);
    painter.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(ring, -angle * 16, 100 * 16);
    // The button is disabled while it spins: the disabled look must stay white, not greyed.
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(pixmap, QIcon::Disabled);
    return icon;
}

} // namespace

QString LoginPage::emptyFieldsMessage()
{
    return u"E-posta ve şifre alanlarını doldurun."_s;
}
QString LoginPage::wrongCredentialsMessage()
{
    return u"E-posta veya şifre hatalı."_s;
}
QString LoginPage::refusedMessagePrefix()
{
    return u"Giriş yapılamadı: "_s;
}
QString LoginPage::connectionMessage()
{
    return u"Bağlantı kurulamadı. İnternet bağlantısını kontrol edin."_s;
}

LoginPage::LoginPage(SignInFunction signIn, QWidget *parent) : QWidget(parent), m_signIn(std::move(signIn))
{
    setObjectName(u"loginPage"_s);
    const AppColors &colours = appColors();

    auto *card = new QFrame;
    card->setObjectName(u"loginCard"_s);
    card->setProperty(kThemeRoleProperty, u"card"_s);
    card->setFixedWidth(kCardWidth);
    auto *shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(36);
    shadow->setOffset(0, 10);
    shadow->setColor(QColor(15, 23, 42, 28));
    card->setGraphicsEffect(shadow);

    auto *logo = new QLabel(card);
    logo->setObjectName(u"loginLogo"_s);
    logo->setPixmap(circularLogo(devicePixelRatioF()));
    logo->setFixedSize(kLogoSize, kLogoSize);

    auto *brandFirst = new QLabel(u"Ves"_s, card);
    auto *brandSecond = new QLabel(u"trel"_s, card);
    brandFirst->setObjectName(u"brandMarkDark"_s);
    brandSecond->setObjectName(u"brandMarkPrimary"_s);
    brandFirst->setStyleSheet(u"font-size: 30px; font-weight: 800; color: %1;"_s.arg(colours.text.name()));
    brandSecond->setStyleSheet(
        u"font-size: 30px; font-weight: 800; color: %1;"_s.arg(colours.primary.name()));
    auto *brand = new QHBoxLayout;
    brand->setSpacing(0);
    brand->addStretch(1);
    brand->addWidget(brandFirst);
    brand->addWidget(brandSecond);
    brand->addStretch(1);

    m_email = new QLineEdit(card);
    m_email->setObjectName(u"emailField"_s);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_email->addAction(appIcon(AppIcon::Mail, colours.mutedText), QLineEdit::LeadingPosition);
    m_email->setAccessibleName(u"E-posta"_s);

    // The eye button is a sibling laid over the field, not its child, so it stays usable while the
    // field is disabled during a sign-in.
    auto *passwordBox = new QWidget(card);
    m_password = new QLineEdit(passwordBox);
    m_password->setObjectName(u"passwordField"_s);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    m_password->addAction(appIcon(AppIcon::Lock, colours.mutedText), QLineEdit::LeadingPosition);
    m_password->setTextMargins(0, 0, kEyeSize, 0);
    m_password->setAccessibleName(u"Şifre"_s);
    auto *passwordLayout = new QHBoxLayout(passwordBox);
    passwordLayout->setContentsMargins(0, 0, 0, 0);
    passwordLayout->addWidget(m_password);
    m_eye = new QToolButton(passwordBox);
    m_eye->setObjectName(u"passwordVisibilityButton"_s);
    m_eye->setProperty(kThemeRoleProperty, u"icon"_s);
    m_eye->setCursor(Qt::PointingHandCursor);
    m_eye->setFocusPolicy(Qt::TabFocus);
    m_eye->setFixedSize(kEyeSize, kEyeSize);
    m_eye->setIconSize(QSize(18, 18));
    m_eye->raise();
    passwordBox->installEventFilter(this);
    connect(m_eye, &QToolButton::clicked, this, [this] { setObscurePassword(!m_obscurePassword); });

    // A full-width box with the message in dark red on pale red; the text is plain, whatever the
    // backend's message holds.
    m_errorBox = new QFrame(card);
    m_errorBox->setObjectName(u"loginErrorBox"_s);
    m_errorBox->setProperty(kThemeRoleProperty, u"errorBox"_s);
    m_error = new QLabel(m_errorBox);
    m_error->setObjectName(u"loginError"_s);
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    auto *errorLayout = new QHBoxLayout(m_errorBox);
    errorLayout->setContentsMargins(12, 10, 12, 10);
    errorLayout->addWidget(m_error);
    m_errorBox->hide();

    m_button = new QPushButton(card);
    m_button->setObjectName(u"signInButton"_s);
    m_button->setProperty(kThemeRoleProperty, u"primary"_s);
    m_button->setMinimumHeight(44);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setIconSize(QSize(18, 18));
    m_button->setDefault(true);

    m_spinner = new QTimer(this);
    m_spinner->setInterval(60);
    connect(m_spinner, &QTimer::timeout, this, &LoginPage::advanceSpinner);

    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(36, 34, 36, 34);
    layout->setSpacing(0);
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    layout->addLayout(brand);
    layout->addSpacing(26);
    layout->addWidget(fieldLabel(u"E-posta"_s, card));
    layout->addSpacing(6);
    layout->addWidget(m_email);
    layout->addSpacing(16);
    layout->addWidget(fieldLabel(u"Şifre"_s, card));
    layout->addSpacing(6);
    layout->addWidget(passwordBox);
    layout->addSpacing(18);
    layout->addWidget(m_errorBox);
    layout->addSpacing(0);
    layout->addWidget(m_button);

    // Centred, and scrolling when the window is lower than the card.
    auto *centre = new QWidget;
    centre->setObjectName(u"loginCentre"_s);
    auto *centreLayout = new QVBoxLayout(centre);
    centreLayout->setContentsMargins(24, 24, 24, 24);
    centreLayout->addStretch(1);
    centreLayout->addWidget(card, 0, Qt::AlignHCenter);
    centreLayout->addStretch(1);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"loginScroll"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(centre);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    connect(m_button, &QPushButton::clicked, this, &LoginPage::signIn);
    connect(m_password, &QLineEdit::returnPressed, this, &LoginPage::signIn);
    connect(m_email, &QLineEdit::returnPressed, this, [this] { m_password->setFocus(); });

    setObscurePassword(true);
    setBusy(false);
    setTabOrder(m_email, m_password);
    setTabOrder(m_password, m_eye);
    setTabOrder(m_eye, m_button);
    setFocusProxy(m_email);
    m_email->setFocus();
}

void LoginPage::signIn()
{
    if (m_busy)
        return;
    const QString email = m_email->text().trimmed();
    const QString password = m_password->text();
    if (email.isEmpty() || password.isEmpty()) {
        setErrorText(emptyFieldsMessage());
        return;
    }
    setErrorText(std::nullopt);
    setBusy(true);
    runSignIn(email, password);
}

QCoro::Task<void> LoginPage::runSignIn(QString email, QString password)
{
    QPointer<LoginPage> self(this);
    std::optional<QString> failure;
    try {
        co_await m_signIn(email, password);
    } catch (const AuthError &error) {
        failure = error.statusText() == u"400"_s ? wrongCredentialsMessage()
                                                 : refusedMessagePrefix() + error.message();
    } catch (...) {
        // No answer, or anything else that is not a refusal by the backend.
        failure = connectionMessage();
    }
    if (!self)
        co_return;
    if (failure)
        setErrorText(failure);
    setBusy(false);
}

void LoginPage::setBusy(bool busy)
{
    m_busy = busy;
    m_email->setEnabled(!busy);
    m_password->setEnabled(!busy);
    m_button->setEnabled(!busy);
    m_eye->setEnabled(true);
    if (busy) {
        m_button->setText(u"Giriş yapılıyor"_s);
        m_spinnerAngle = 0;
        m_button->setIcon(spinnerIcon(m_spinnerAngle));
        m_spinner->start();
    } else {
        m_spinner->stop();
        m_button->setText(u"Giriş yap"_s);
        m_button->setIcon(appIcon(AppIcon::SignIn, Qt::white));
    }
}

void LoginPage::advanceSpinner()
{
    m_spinnerAngle = (m_spinnerAngle + 30) % 360;
    m_button->setIcon(spinnerIcon(m_spinnerAngle));
}

void LoginPage::setErrorText(std::optional<QString> text)
{
    m_errorText = std::move(text);
    m_error->setText(m_errorText.value_or(QString()));
    m_errorBox->setVisible(m_errorText.has_value());
    // The gap between the message and the button only exists with the message.
    if (auto *layout = qobject_cast<QVBoxLayout *>(m_errorBox->parentWidget()->layout())) {
        const int index = layout->indexOf(m_errorBox);
        if (QLayoutItem *gap = layout->itemAt(index + 1); gap && gap->spacerItem()) {
            gap->spacerItem()->changeSize(0, m_errorText ? 14 : 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
            layout->invalidate();
        }
    }
}

void LoginPage::setObscurePassword(bool obscure)
{
    m_obscurePassword = obscure;
    m_password->setEchoMode(obscure ? QLineEdit::Password : QLineEdit::Normal);
    m_eye->setIcon(appIcon(obscure ? AppIcon::Eye : AppIcon::EyeOff, appColors().mutedText));
    m_eye->setToolTip(obscure ? u"Şifreyi göster"_s : u"Şifreyi gizle"_s);
    m_eye->setAccessibleName(m_eye->toolTip());
}

void LoginPage::placeEyeButton()
{
    const QRect field = m_password->geometry();
    m_eye->move(field.right() - kEyeSize - 5, field.top() + (field.height() - kEyeSize) / 2);
    m_eye->raise();
}

bool LoginPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_eye->parentWidget() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        placeEyeButton();
    return QWidget::eventFilter(watched, event);
}
