#include "pages/panel/coach_panel_views.h"

#include "pages/panel/coach_panel_style.h"
#include "theme/app_theme.h"
#include "widgets/elided_label.h"
#include "widgets/panel_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QLabel *symbol(AppIcon icon, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(appIcon(icon, color).pixmap(size, size));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

// ---------------------------------------------------------------------------------------------

BusyIndicator::BusyIndicator(int size, QWidget *parent) : QWidget(parent), m_size(size)
{
    setObjectName(u"busyIndicator"_s);
    setFixedSize(size, size);
    m_timer.setInterval(16);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 6) % 360;
        update();
    });
}

QSize BusyIndicator::sizeHint() const
{
    return QSize(m_size, m_size);
}

void BusyIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = m_size / 10.0;
    const QRectF box = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    painter.setPen(QPen(appColors().primaryContainer, stroke, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(box);
    painter.setPen(QPen(appColors().primary, stroke, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(box, -m_angle * 16, 100 * 16);
}

void BusyIndicator::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_timer.start();
}

void BusyIndicator::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}

// ---------------------------------------------------------------------------------------------

LoadingView::LoadingView(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"loadingView"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(new BusyIndicator(44, this), 0, Qt::AlignCenter);
    layout->addStretch(1);
}

// ---------------------------------------------------------------------------------------------

LoadErrorView::LoadErrorView(std::function<void()> onRetry, QWidget *parent) : QWidget(parent)
{
    setObjectName(u"loadErrorView"_s);
    const AppColors &colors = appColors();
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(14);
    layout->addStretch(1);

    auto *cloud = symbol(AppIcon::CloudOff, colors.mutedText, 56, this);
    cloud->setObjectName(u"loadErrorSymbol"_s);
    cloud->setFixedSize(96, 96);
    cloud->setStyleSheet(panel_style::sheet(u"QLabel#loadErrorSymbol { background: @surface; border: 1px solid @border;"
                                            " border-radius: 48px; }"_s));
    layout->addWidget(cloud, 0, Qt::AlignCenter);

    m_text = new QLabel(this);
    m_text->setObjectName(u"loadErrorText"_s);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    m_text->setMinimumWidth(380);
    m_text->setStyleSheet(u"font-size: 16px; font-weight: 800;"_s);
    layout->addWidget(m_text, 0, Qt::AlignCenter);

    auto *retry = new QPushButton(appIcon(AppIcon::Refresh, colors.onPrimary), u"Tekrar dene"_s, this);
    retry->setObjectName(u"retryLoadButton"_s);
    retry->setProperty(kThemeRoleProperty, u"primary"_s);
    retry->setCursor(Qt::PointingHandCursor);
    retry->setMinimumWidth(160);
    layout->addWidget(retry, 0, Qt::AlignCenter);
    layout->addStretch(1);
    connect(retry, &QPushButton::clicked, this, [onRetry = std::move(onRetry)] {
        if (onRetry)
            onRetry();
    });
}

void LoadErrorView::setText(const QString &text)
{
    m_text->setText(text);
}

QString LoadErrorView::text() const
{
    return m_text->text();
}

// ---------------------------------------------------------------------------------------------

PanelTopBar::PanelTopBar(std::function<void()> onEdit, std::function<void()> onDelete,
                         std::function<void()> onRetrySaving, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"panelTopBar"_s);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(panel_style::sheet(uR"CSS(
QFrame#panelTopBar { background: @surface; border: none; border-bottom: 1px solid @border; }
QLabel#topBarIcon { background: @container; border-radius: 12px; }
QLabel#topBarSubtitle { color: @muted; font-size: 12px; }
QToolButton#deleteStudentButton { background: @surface; border: 1px solid @outline; border-radius: 10px; }
QToolButton#deleteStudentButton:hover { background: #FEF2F2; border-color: #FCA5A5; }
QPushButton#unsavedMark { background: @warningContainer; color: @warning; border: 1px solid #FCD34D;
                          border-radius: 13px; padding: 4px 12px; font-weight: 700; font-size: 12px; }
QPushButton#unsavedMark:hover { background: #FDE68A; }
QLabel#savingMarkText { color: @muted; font-weight: 700; font-size: 12px; }
)CSS"_s));
    setFixedHeight(74);
    const AppColors &colors = appColors();

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(24, 12, 20, 12);
    row->setSpacing(14);
    m_icon = new QLabel(this);
    m_icon->setObjectName(u"topBarIcon"_s);
    m_icon->setFixedSize(42, 42);
    m_icon->setAlignment(Qt::AlignCenter);
    row->addWidget(m_icon);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addStretch(1);
    m_title = new ElidedLabel(QString(), 1, this);
    m_title->setObjectName(u"topBarTitle"_s);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(19);
    titleFont.setWeight(QFont::ExtraBold);
    m_title->setFont(titleFont);
    texts->addWidget(m_title);
    m_subtitleRow = new QWidget(this);
    auto *subtitle = new QHBoxLayout(m_subtitleRow);
    subtitle->setContentsMargins(0, 0, 0, 0);
    subtitle->setSpacing(6);
    m_subtitleIcon = new QLabel(m_subtitleRow);
    m_subtitleIcon->setFixedSize(14, 14);
    subtitle->addWidget(m_subtitleIcon);
    m_subtitle = new QLabel(m_subtitleRow);
    m_subtitle->setObjectName(u"topBarSubtitle"_s);
    m_subtitle->setTextFormat(Qt::PlainText);
    subtitle->addWidget(m_subtitle);
    subtitle->addStretch(1);
    texts->addWidget(m_subtitleRow);
    texts->addStretch(1);
    row->addLayout(texts, 1);

    m_saving = new QWidget(this);
    m_saving->setObjectName(u"savingMark"_s);
    auto *saving = new QHBoxLayout(m_saving);
    saving->setContentsMargins(0, 0, 4, 0);
    saving->setSpacing(8);
    saving->addWidget(new BusyIndicator(16, m_saving));
    auto *savingText = new QLabel(u"Kaydediliyor…"_s, m_saving);
    savingText->setObjectName(u"savingMarkText"_s);
    saving->addWidget(savingText);
    m_saving->hide();
    row->addWidget(m_saving);

    m_unsaved = new QPushButton(appIcon(AppIcon::CloudUpload, panel_style::warning()), u"Kaydedilmemiş değişiklikler"_s, this);
    m_unsaved->setObjectName(u"unsavedMark"_s);
    m_unsaved->setToolTip(u"Bazı değişiklikler buluta kaydedilemedi. Dakikada bir yeniden denenir; şimdi denemek için tıklayın."_s);
    m_unsaved->setCursor(Qt::PointingHandCursor);
    m_unsaved->hide();
    row->addWidget(m_unsaved);

    m_edit = new QPushButton(appIcon(AppIcon::Pencil, colors.primary), u"Düzenle"_s, this);
    m_edit->setObjectName(u"editStudentButton"_s);
    m_edit->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_edit);
    m_delete = new QToolButton(this);
    m_delete->setObjectName(u"deleteStudentButton"_s);
    m_delete->setIcon(appIcon(AppIcon::Trash, panel_style::danger()));
    m_delete->setIconSize(QSize(18, 18));
    m_delete->setFixedSize(38, 38);
    m_delete->setToolTip(u"Öğrenciyi sil"_s);
    m_delete->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_delete);

    connect(m_edit, &QPushButton::clicked, this, [onEdit = std::move(onEdit)] {
        if (onEdit)
            onEdit();
    });
    connect(m_delete, &QToolButton::clicked, this, [onDelete = std::move(onDelete)] {
        if (onDelete)
            onDelete();
    });
    connect(m_unsaved, &QPushButton::clicked, this, [onRetrySaving = std::move(onRetrySaving)] {
        if (onRetrySaving)
            onRetrySaving();
    });
    showStudent(std::nullopt);
}

void PanelTopBar::showTitle(const QString &title, const QString &subtitle, std::optional<AppIcon> icon,
                            AppIcon subtitleIcon, bool studentActions)
{
    const AppColors &colors = appColors();
    m_title->setText(title);
    m_subtitle->setText(subtitle);
    m_subtitleIcon->setPixmap(appIcon(subtitleIcon, colors.mutedText).pixmap(14, 14));
    m_subtitleIcon->setVisible(studentActions);
    m_subtitleRow->setVisible(!subtitle.isEmpty());
    if (icon)
        m_icon->setPixmap(appIcon(*icon, colors.primary).pixmap(22, 22));
    m_icon->setVisible(icon.has_value());
    m_edit->setVisible(studentActions);
    m_delete->setVisible(studentActions);
}

void PanelTopBar::showStudent(const std::optional<CoachStudent> &student)
{
    if (student)
        showTitle(student->name, u"Öğrenci Koçluk Dosyası"_s, std::nullopt, AppIcon::Folder, true);
    else
        showTitle(u"Öğrenci seç"_s, QString(), std::nullopt, AppIcon::Folder, false);
}

void PanelTopBar::showCalendar()
{
    showTitle(u"Randevu Takvimi"_s, u"Öğretmen çalışma planı"_s, AppIcon::Calendar, AppIcon::Calendar, false);
}

void PanelTopBar::showLibrary()
{
    showTitle(u"Kaynak Kütüphanesi"_s, u"Koç kaynakları ve takip birimleri"_s, AppIcon::Library, AppIcon::Library,
              false);
}

void PanelTopBar::setSaving(bool saving)
{
    m_saving->setVisible(saving);
}

void PanelTopBar::setUnsaved(bool unsaved)
{
    m_unsaved->setVisible(unsaved);
}

QString PanelTopBar::title() const
{
    return m_title->text();
}

QString PanelTopBar::subtitle() const
{
    return m_subtitleRow->isHidden() ? QString() : m_subtitle->text();
}

// ---------------------------------------------------------------------------------------------

EmptyStudents::EmptyStudents(std::function<void()> onAdd, QWidget *parent) : QWidget(parent)
{
    setObjectName(u"emptyStudents"_s);
    auto *button = new QPushButton(appIcon(AppIcon::Plus, appColors().onPrimary), u"İlk Öğrenciyi Ekle"_s);
    button->setObjectName(u"addFirstStudentButton"_s);
    button->setProperty(kThemeRoleProperty, u"primary"_s);
    button->setCursor(Qt::PointingHandCursor);
    auto *card = new PanelCard(u"Öğrenci ekle"_s, u"Öğrenci adına basınca ona özel koçluk dosyası açılır."_s, button,
                               nullptr, this);
    card->setObjectName(u"emptyStudentsCard"_s);
    card->setMaximumWidth(440);
    card->setMinimumWidth(320);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch(1);
    // Centred between stretches, not by alignment: an aligned card gets the height its text needs
    // at the whole row's width, one line for the subtitle that wraps onto two at the card's own.
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(card, 2);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(2);
    connect(button, &QPushButton::clicked, this, [onAdd = std::move(onAdd)] {
        if (onAdd)
            onAdd();
    });
}

// ---------------------------------------------------------------------------------------------

SavingOverlay::SavingOverlay(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"savingOverlay"_s);
    auto *card = new QFrame(this);
    card->setObjectName(u"savingCard"_s);
    card->setStyleSheet(panel_style::sheet(u"QFrame#savingCard { background: @surface; border: 1px solid @border;"
                                           " border-radius: 14px; } QLabel { background: transparent; border: none; }"_s));
    panel_style::addSoftShadow(card, 28, 6, 50);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(22, 18, 26, 18);
    row->setSpacing(14);
    row->addWidget(new BusyIndicator(26, card));
    auto *label = new QLabel(text(), card);
    label->setObjectName(u"savingText"_s);
    label->setStyleSheet(u"font-weight: 700; font-size: 14px;"_s);
    row->addWidget(label);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(card, 0, Qt::AlignCenter);
    layout->addStretch(1);
    parent->installEventFilter(this);
    setGeometry(parent->rect());
    hide();
}

QString SavingOverlay::text()
{
    return u"Değişiklikler buluta kaydediliyor…"_s;
}

bool SavingOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void SavingOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(15, 23, 42, 60));
}
