#include "widgets/update_gate.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/dialog_frame.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {

constexpr int kDialogWidth = 460;
const QColor kSuccess(0x16, 0xA3, 0x4A);

// A style sheet with the theme's colours filled in for @name placeholders.
QString themed(QString sheet)
{
    const AppColors &c = appColors();
    const std::pair<const char16_t *, QColor> colors[] = {
        {u"@primaryHover", c.primaryHover}, {u"@primary", c.primary},   {u"@surface", c.surface},
        {u"@subtle", c.subtleFill},          {u"@outline", c.outline},   {u"@border", c.border},
        {u"@muted", c.mutedText},            {u"@text", c.text},         {u"@errorBox", c.errorContainer},
        {u"@onErrorBox", c.onErrorContainer},
    };
    for (const auto &[name, color] : colors)
        sheet.replace(QString::fromUtf16(name), color.name());
    return sheet;
}

enum class Symbol { update, arrowRight, download, openInBrowser };

QList<QList<QPointF>> strokesOf(Symbol symbol)
{
    switch (symbol) {
    case Symbol::arrowRight:
        return {{{0.18, 0.5}, {0.82, 0.5}}, {{0.58, 0.28}, {0.82, 0.5}, {0.58, 0.72}}};
    case Symbol::download:
        return {{{0.5, 0.14}, {0.5, 0.64}}, {{0.3, 0.44}, {0.5, 0.64}, {0.7, 0.44}}, {{0.2, 0.84}, {0.8, 0.84}}};
    case Symbol::openInBrowser:
        return {{{0.45, 0.2}, {0.2, 0.2}, {0.2, 0.8}, {0.8, 0.8}, {0.8, 0.55}},
                {{0.48, 0.52}, {0.82, 0.18}},
                {{0.6, 0.18}, {0.82, 0.18}, {0.82, 0.4}}};
    case Symbol::update:
        break;
    }
    return {};
}

// The dialog's symbols, drawn rather than taken from a font so they look the same everywhere.
QPixmap symbolPixmap(Symbol symbol, const QColor &color, int size)
{
    const qreal ratio = 2.0;
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QPen pen(color, std::max(1.6, s / 11.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (symbol) {
    case Symbol::update: {
        // Two arcs chasing each other, each with an arrow head.
        const QRectF box(s * 0.18, s * 0.18, s * 0.64, s * 0.64);
        p.drawArc(box, 30 * 16, 150 * 16);
        p.drawArc(box, 210 * 16, 150 * 16);
        const auto head = [&](qreal angleDeg, qreal dir) {
            const qreal a = qDegreesToRadians(angleDeg);
            const QPointF tip(box.center().x() + box.width() / 2 * std::cos(a),
                              box.center().y() - box.height() / 2 * std::sin(a));
            const qreal t = a + dir * std::numbers::pi / 2;
            const QPointF along(std::cos(t), -std::sin(t));
            const QPointF out(std::cos(a), -std::sin(a));
            const qreal h = s * 0.16;
            p.drawLine(tip, tip - along * h + out * h * 0.8);
            p.drawLine(tip, tip - along * h - out * h * 0.8);
        };
        head(180, 1);
        head(0, 1);
        break;
    }
    default:
        // The other symbols are a few strokes on a unit square.
        for (const QList<QPointF> &stroke : strokesOf(symbol)) {
            QPainterPath path(stroke.first() * s);
            for (qsizetype i = 1; i < stroke.size(); ++i)
                path.lineTo(stroke.at(i) * s);
            p.drawPath(path);
        }
        break;
    }
    return pixmap;
}

QIcon symbolIcon(Symbol symbol, const QColor &color, const QColor &disabledColor)
{
    QIcon icon;
    icon.addPixmap(symbolPixmap(symbol, color, 18), QIcon::Normal);
    icon.addPixmap(symbolPixmap(symbol, disabledColor, 18), QIcon::Disabled);
    return icon;
}

QLabel *pixmapLabel(const QPixmap &pixmap, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(pixmap);
    label->setFixedSize(size, size);
    return label;
}

QLabel *symbolLabel(Symbol symbol, const QColor &color, int size, QWidget *parent)
{
    return pixmapLabel(symbolPixmap(symbol, color, size), size, parent);
}

QLabel *textLabel(const QString &text, const QString &objectName, const QString &style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (!style.isEmpty())
        label->setStyleSheet(style);
    return label;
}

// One side of the version row: a small label above a larger, bolder value.
QWidget *versionCell(const QString &label, const QString &value, bool highlighted, const QString &valueName,
                     QWidget *parent)
{
    auto *cell = new QWidget(parent);
    auto *layout = new QVBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    const Qt::Alignment align = highlighted ? Qt::AlignRight : Qt::AlignLeft;
    QLabel *caption = textLabel(label, valueName + u"Label"_s, themed(u"color: @muted; font-size: 12px;"_s), cell);
    caption->setAlignment(align);
    QLabel *number = textLabel(value, valueName,
                               u"font-size: 18px; font-weight: 700; color: %1;"_s
                                   .arg((highlighted ? appColors().primary : appColors().text).name()),
                               cell);
    number->setAlignment(align);
    layout->addWidget(caption);
    layout->addWidget(number);
    return cell;
}

QWidget *versionRow(const QString &currentVersion, const QString &latestVersion, QWidget *parent)
{
    auto *row = new QFrame(parent);
    row->setObjectName(u"versionRow"_s);
    row->setStyleSheet(themed(u"#versionRow { background: @subtle; border: 1px solid @border; border-radius: 10px; }"_s));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(versionCell(u"Mevcut sürüm"_s, currentVersion, false, u"currentVersionValue"_s, row), 1);
    layout->addWidget(symbolLabel(Symbol::arrowRight, appColors().mutedText, 20, row));
    layout->addWidget(versionCell(u"Yeni sürüm"_s, latestVersion, true, u"latestVersionValue"_s, row), 1);
    return row;
}

const QString kFilledButton = uR"(
QPushButton { background: @primary; color: white; border: none; border-radius: 8px; padding: 8px 16px; font-weight: 600; }
QPushButton:hover { background: @primaryHover; }
QPushButton:disabled { background: @outline; color: @surface; })"_s;
const QString kOutlinedButton = uR"(
QPushButton { background: transparent; color: @primary; border: 1px solid @outline; border-radius: 8px; padding: 7px 14px; }
QPushButton:disabled { color: @muted; border-color: @border; })"_s;
const QString kTextButton = uR"(
QPushButton { background: transparent; color: @primary; border: none; padding: 8px 12px; }
QPushButton:disabled { color: @muted; })"_s;

QString failureText(const std::exception &error)
{
    if (const auto *appError = dynamic_cast<const AppError *>(&error))
        return appError->message();
    return QString::fromLocal8Bit(error.what());
}

} // namespace

// ---- UpdateDialog ----------------------------------------------------------------------------------

UpdateDialog::UpdateDialog(UpdateCheckResult result, UpdateService service, QWidget *parent)
    : QDialog(parent), m_result(std::move(result)), m_service(std::move(service)),
      m_exit([](int code) { QCoreApplication::exit(code); })
{
    setObjectName(u"updateDialog"_s);
    useDialogFrame(this);
    setWindowTitle(u"Vestrel"_s);
    setModal(true);
    setFixedWidth(kDialogWidth);
    buildView();
    render();
}

bool UpdateDialog::isDismissible() const { return !m_result.updateRequired && !m_state.downloading; }

void UpdateDialog::buildView()
{
    setStyleSheet(themed(u"UpdateDialog { background: @surface; }"_s));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 22, 24, 20);
    layout->setSpacing(14);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    titleRow->addWidget(symbolLabel(Symbol::update, appColors().primary, 26, this));
    titleRow->addWidget(textLabel(u"Vestrel güncellemesi hazır"_s, u"updateTitle"_s,
                                  themed(u"font-size: 18px; font-weight: 700; color: @text;"_s), this),
                        1);
    layout->addLayout(titleRow);

    layout->addWidget(textLabel(m_result.updateRequired
                                    ? u"Bu sürümü kullanmaya devam etmek için güncelleme gerekiyor."_s
                                    : u"Yeni sürümü indirip kurulumu başlatabilirsiniz."_s,
                                u"updateLead"_s, themed(u"color: @text;"_s), this));
    layout->addWidget(versionRow(m_result.currentVersion, m_result.info.latestVersion, this));

    if (!m_result.info.releaseNotes.isEmpty()) {
        layout->addWidget(textLabel(u"Bu sürümde"_s, u"releaseNotesHeading"_s,
                                    themed(u"font-weight: 700; color: @text;"_s), this));
        for (const QString &note : m_result.info.releaseNotes) {
            auto *noteRow = new QHBoxLayout;
            noteRow->setSpacing(8);
            noteRow->addWidget(pixmapLabel(appIcon(AppIcon::Check, kSuccess).pixmap(16, 16), 16, this), 0, Qt::AlignTop);
            noteRow->addWidget(textLabel(note, u"releaseNote"_s, themed(u"color: @text;"_s), this), 1);
            layout->addLayout(noteRow);
        }
    }

    if (!m_result.info.isVerifiable()) {
        layout->addWidget(textLabel(u"Bu güncellemenin kurulum dosyası doğrulanamıyor, bu yüzden Vestrel onu "
                                    u"kendisi kurmaz. Kurulum dosyasını indirme sayfasından alabilirsiniz."_s,
                                    u"unverifiedNotice"_s,
                                    u"background: #FFFBEB; color: #92400E; border: 1px solid #FDE68A; "
                                    u"border-radius: 8px; padding: 10px;"_s,
                                    this));
    }

    m_progressBox = new QWidget(this);
    auto *progressLayout = new QVBoxLayout(m_progressBox);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    progressLayout->setSpacing(6);
    m_progressBar = new QProgressBar(m_progressBox);
    m_progressBar->setObjectName(u"updateProgress"_s);
    m_progressBar->setTextVisible(false);
    m_progressBar->setFixedHeight(8);
    m_progressBar->setStyleSheet(
        themed(u"QProgressBar { background: @border; border: none; border-radius: 4px; }"
               u"QProgressBar::chunk { background: @primary; border-radius: 4px; }"_s));
    m_progressText = textLabel(QString(), u"updateProgressText"_s, themed(u"color: @muted; font-size: 12px;"_s), m_progressBox);
    progressLayout->addWidget(m_progressBar);
    progressLayout->addWidget(m_progressText);
    layout->addWidget(m_progressBox);

    m_errorBox = textLabel(QString(), u"updateError"_s,
                           themed(u"background: @errorBox; color: @onErrorBox; border-radius: 8px; padding: 10px;"_s),
                           this);
    m_errorBox->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_errorBox);

    layout->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    const bool verifiable = m_result.info.isVerifiable();
    // Without a digest the page button is the main action, so it takes the filled style.
    m_pageButton = new QPushButton(symbolIcon(Symbol::openInBrowser, verifiable ? appColors().primary : QColor(Qt::white), appColors().mutedText),
                                   u"İndirme sayfasını aç"_s, this);
    m_pageButton->setObjectName(u"openDownloadPageButton"_s);
    m_pageButton->setStyleSheet(themed(verifiable ? kOutlinedButton : kFilledButton));
    m_pageButton->setAutoDefault(false);
    connect(m_pageButton, &QPushButton::clicked, this, [this] { openDownloadPage(); });
    buttons->addWidget(m_pageButton);

    m_laterButton = new QPushButton(u"Daha sonra"_s, this);
    m_laterButton->setObjectName(u"laterButton"_s);
    m_laterButton->setStyleSheet(themed(kTextButton));
    m_laterButton->setAutoDefault(false);
    connect(m_laterButton, &QPushButton::clicked, this, [this] { reject(); });
    buttons->addWidget(m_laterButton);

    m_mainButton = new QPushButton(symbolIcon(Symbol::download, Qt::white, appColors().surface),
                                   u"İndir ve kur"_s, this);
    m_mainButton->setObjectName(u"downloadButton"_s);
    m_mainButton->setStyleSheet(themed(kFilledButton));
    m_mainButton->setAutoDefault(false);
    connect(m_mainButton, &QPushButton::clicked, this, [this] { downloadAndInstall(); });
    buttons->addWidget(m_mainButton);
    layout->addLayout(buttons);
}

void UpdateDialog::render()
{
    const bool verifiable = m_result.info.isVerifiable();
    m_progressBox->setVisible(m_state.downloading);
    if (m_state.progress) {
        m_progressBar->setRange(0, 1000);
        m_progressBar->setValue(int(std::lround(std::clamp(*m_state.progress, 0.0, 1.0) * 1000)));
    } else {
        m_progressBar->setRange(0, 0);
    }
    m_progressText->setText(m_state.launching ? u"Kurulum başlatılıyor. Vestrel kapatılacak."_s
                                              : u"Kurulum dosyası indiriliyor..."_s);

    m_errorBox->setVisible(m_state.errorText.has_value());
    m_errorBox->setText(m_state.errorText.value_or(QString()));

    m_pageButton->setVisible(m_state.errorText.has_value() || !verifiable);
    m_pageButton->setEnabled(!m_state.downloading);
    m_laterButton->setVisible(!m_result.updateRequired);
    m_laterButton->setEnabled(!m_state.downloading);
    m_mainButton->setVisible(verifiable);
    m_mainButton->setEnabled(!m_state.downloading);
    m_mainButton->setText(m_state.downloading ? u"İndiriliyor..."_s : u"İndir ve kur"_s);
    // Wrapped texts make the height depend on the fixed width; fit it exactly.
    QLayout *box = layout();
    resize(kDialogWidth, box->hasHeightForWidth() ? box->totalHeightForWidth(kDialogWidth) : sizeHint().height());
}

void UpdateDialog::reject()
{
    if (isDismissible())
        QDialog::reject();
}

void UpdateDialog::closeEvent(QCloseEvent *event)
{
    if (isDismissible())
        QDialog::closeEvent(event);
    else
        event->ignore();
}

QCoro::Task<> UpdateDialog::downloadAndInstall()
{
    if (m_state.downloading || !m_result.info.isVerifiable())
        co_return;
    m_state = State{true, false, std::nullopt, std::nullopt};
    render();

    QPointer<UpdateDialog> self(this);
    // Copies: the dialog may be gone when the download ends.
    const UpdateService service = m_service;
    const UpdateInfo info = m_result.info;
    const BeforeQuitHook beforeQuit = m_beforeQuit;
    const ExitHook exitApplication = m_exit;
    // Named rather than temporaries inside co_await expressions: GCC 12 may destroy those twice.
    UpdateService::ProgressCallback onProgress = [self](std::int64_t received, std::optional<std::int64_t> total) {
        if (!self || !total || *total <= 0)
            return;
        self->m_state.progress = double(received) / double(*total);
        self->render();
    };
    try {
        auto download = service.downloadInstaller(info, onProgress);
        const QString installer = co_await download;
        if (!self)
            co_return;
        self->m_state.launching = true;
        self->m_state.progress = 1.0;
        self->render();
        // Pending cloud saves end before the installer may replace the running app.
        if (beforeQuit) {
            auto saving = beforeQuit();
            co_await saving;
        }
        if (!self)
            co_return;
        service.launchInstaller(installer);
        if (exitApplication)
            exitApplication(0);
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        self->m_state = State{false, false, std::nullopt, failureText(error)};
        self->render();
    }
}

void UpdateDialog::openDownloadPage()
{
    try {
        m_service.openDownloadPage(m_result.info);
    } catch (const std::exception &error) {
        m_state.errorText = failureText(error);
        render();
    }
}

// ---- UpdateGate ------------------------------------------------------------------------------------

UpdateGate::UpdateGate(QWidget *child, UpdateService service, QWidget *parent)
    : QWidget(parent), m_child(child), m_service(std::move(service))
{
    setObjectName(u"updateGate"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (m_child) {
        layout->addWidget(m_child);
        m_child->installEventFilter(this);
    }
}

bool UpdateGate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_child && event->type() == QEvent::Paint)
        firstFrameSeen();
    return QWidget::eventFilter(watched, event);
}

bool UpdateGate::event(QEvent *event)
{
    if (event->type() == QEvent::Paint)
        firstFrameSeen();
    return QWidget::event(event);
}

void UpdateGate::firstFrameSeen()
{
    if (m_checkScheduled)
        return;
    m_checkScheduled = true;
    // The frame being painted finishes first; the check runs from the event loop after it.
    QTimer::singleShot(0, this, [this] { runCheck(); });
}

QCoro::Task<> UpdateGate::runCheck()
{
    if (m_checkStarted)
        co_return;
    if (!isVisible()) {
        // Hidden again before the check ran: the next frame schedules it anew.
        m_checkScheduled = false;
        co_return;
    }
    m_checkStarted = true;
    QPointer<UpdateGate> self(this);
    const UpdateService service = m_service;
    bool shown = false;
    try {
        auto checking = service.checkForUpdates();
        const UpdateCheckResult result = co_await checking;
        if (self && self->isVisible() && (result.updateAvailable || result.updateRequired)) {
            auto *dialog = new UpdateDialog(result, self->m_service, self);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->setBeforeQuit(self->m_beforeQuit);
            if (self->m_exit)
                dialog->setExitApplication(self->m_exit);
            self->m_dialog = dialog;
            dialog->open();
            shown = true;
        }
    } catch (...) {
        // A missing or broken manifest must never disturb the coach.
    }
    if (self)
        Q_EMIT self->checkFinished(shown);
}
