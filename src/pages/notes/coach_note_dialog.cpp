#include "pages/notes/coach_note_dialog.h"

#include "pages/notes/coach_note_symbols.h"
#include "pages/notes/coach_note_widgets.h"
#include "pages/notes/reminder_pickers.h"
#include "base/short_date.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/dialog_await.h"
#include "widgets/dialog_frame.h"
#include "widgets/layout_support.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>


using namespace Qt::StringLiterals;

namespace {

// How far ahead a new reminder is proposed: normally tomorrow, an hour after the current time.
constexpr std::int64_t kProposalSecs = 90'000;

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(u"color: %1; font-weight: 600;"_s.arg(appColors().mutedText.name()));
    return label;
}

QVBoxLayout *column(QWidget *field, const QString &label, QWidget *parent)
{
    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    layout->addWidget(caption(label, parent));
    layout->addWidget(field);
    return layout;
}

QPushButton *segment(const QString &text, NoteSymbol symbol, const QString &objectName, bool first, QWidget *parent)
{
    const AppColors &c = appColors();
    auto *button = new QPushButton(noteSymbol(symbol, c.primary), text, parent);
    button->setObjectName(objectName);
    button->setCheckable(true);
    button->setAutoDefault(false);
    button->setMinimumWidth(110);
    const QString corners = first ? u"border-top-right-radius: 0; border-bottom-right-radius: 0;"_s
                                  : u"border-top-left-radius: 0; border-bottom-left-radius: 0; border-left: none;"_s;
    button->setStyleSheet(u"QPushButton { %1 color: %2; padding: 9px 14px; }"
                          "QPushButton:checked { background: %3; color: %4; }"_s.arg(
                              corners, c.text.name(), c.primaryContainer.name(), c.onPrimaryContainer.name()));
    return button;
}

QString dateText(QDate date) { return shortDate(date.year(), date.month(), date.day()); }

} // namespace

ToggleSwitch::ToggleSwitch(QWidget *parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

QSize ToggleSwitch::sizeHint() const { return {44, 26}; }

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    const AppColors &c = appColors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 2, -1, -2);
    const qreal radius = track.height() / 2;
    p.setPen(isChecked() ? Qt::NoPen : QPen(c.outline, 1.5));
    p.setBrush(isChecked() ? c.primary : c.subtleFill);
    p.drawRoundedRect(track, radius, radius);
    const qreal knob = track.height() - 8;
    const qreal x = isChecked() ? track.right() - 4 - knob : track.left() + 4;
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? c.onPrimary : c.outline);
    p.drawEllipse(QRectF(x, track.top() + 4, knob, knob));
    if (hasFocus()) {
        p.setPen(QPen(c.primary, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius + 2, radius + 2);
    }
}

CoachNoteDialog::CoachNoteDialog(std::optional<CoachNote> note, QWidget *parent, const Clock &clock)
    : QDialog(parent), m_note(std::move(note)), m_clock(clock)
{
    setObjectName(u"coachNoteDialog"_s);
    setModal(true);
    useDialogFrame(this);
    setWindowTitle(m_note ? u"Notu Düzenle"_s : u"Yeni Koç Notu"_s);
    setFixedWidth(640);
    const AppColors &c = appColors();

    const DateTime proposal = m_clock.now().toLocal().addSecs(kProposalSecs);
    const DateTime start = m_note && m_note->reminderAt ? m_note->reminderAt->toLocal() : proposal;
    m_date = QDate(start.year(), start.month(), start.day());
    m_time = QTime(start.hour(), start.minute());

    QVBoxLayout *layout = scrollingDialogBody(this, m_content);
    QWidget *content = m_content;
    layout->setSpacing(16);

    auto *title = new QLabel(windowTitle(), content);
    title->setObjectName(u"dialogTitle"_s);
    title->setStyleSheet(u"font-size: 20px; font-weight: 700;"_s);
    layout->addWidget(title);

    m_title = new QLineEdit(m_note ? m_note->title : QString(), content);
    m_title->setObjectName(u"titleField"_s);
    m_title->setPlaceholderText(u"Örn. Veli görüşmesi"_s);
    m_titleError = new QLabel(content);
    m_titleError->setObjectName(u"titleError"_s);
    m_titleError->setTextFormat(Qt::PlainText);
    m_titleError->setStyleSheet(u"color: %1;"_s.arg(c.error.name()));
    m_titleError->hide();
    auto *titleColumn = column(m_title, u"Başlık"_s, content);
    titleColumn->addWidget(m_titleError);
    layout->addLayout(titleColumn);

    m_description = new QPlainTextEdit(m_note ? m_note->description : QString(), content);
    m_description->setObjectName(u"descriptionField"_s);
    m_description->setTabChangesFocus(true);
    const int line = m_description->fontMetrics().lineSpacing();
    m_description->setMinimumHeight(line * 3 + 20);
    m_description->setMaximumHeight(line * 5 + 20);
    layout->addLayout(column(m_description, u"Açıklama"_s, content));

    auto *choiceRow = new QHBoxLayout;
    choiceRow->setSpacing(14);
    m_category = new QComboBox(content);
    m_category->setObjectName(u"categoryField"_s);
    for (CoachNoteCategory category : CoachNoteCategoryInfo::values())
        m_category->addItem(CoachNoteCategoryInfo::label(category), int(category));
    m_category->setCurrentIndex(m_category->findData(int(m_note ? m_note->category : CoachNoteCategory::general)));
    choiceRow->addLayout(column(m_category, u"Kategori"_s, content), 1);

    auto *segments = new QWidget(content);
    QHBoxLayout *segmentsLayout = bareRow(segments, 0);
    m_normal = segment(CoachNotePriorityInfo::label(CoachNotePriority::normal), NoteSymbol::Minus,
                       u"priorityNormal"_s, true, segments);
    m_important = segment(CoachNotePriorityInfo::label(CoachNotePriority::important), NoteSymbol::Exclamation,
                          u"priorityImportant"_s, false, segments);
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(m_normal);
    group->addButton(m_important);
    (m_note && m_note->priority == CoachNotePriority::important ? m_important : m_normal)->setChecked(true);
    segmentsLayout->addWidget(m_normal);
    segmentsLayout->addWidget(m_important);
    choiceRow->addLayout(column(segments, u"Öncelik"_s, content), 0);
    layout->addLayout(choiceRow);

    QFrame *box = subtleBox(u"reminderBox"_s, 12, content);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(16, 14, 16, 14);
    boxLayout->setSpacing(12);
    auto *switchRow = new QHBoxLayout;
    switchRow->setSpacing(12);
    auto *switchTexts = new QVBoxLayout;
    switchTexts->setSpacing(2);
    auto *switchTitle = new QLabel(u"Tarih ve saat ekle"_s, box);
    switchTitle->setStyleSheet(u"font-weight: 700;"_s);
    auto *switchLine = new QLabel(u"Zamanı geldiğinde öğrenci listesinde uyarı gösterilir."_s, box);
    switchLine->setWordWrap(true);
    switchLine->setStyleSheet(u"color: %1;"_s.arg(c.mutedText.name()));
    switchTexts->addWidget(switchTitle);
    switchTexts->addWidget(switchLine);
    switchRow->addLayout(switchTexts, 1);
    m_reminder = new ToggleSwitch(box);
    m_reminder->setObjectName(u"reminderSwitch"_s);
    m_reminder->setAccessibleName(u"Tarih ve saat ekle"_s);
    m_reminder->setChecked(m_note && m_note->reminderAt.has_value());
    switchRow->addWidget(m_reminder, 0, Qt::AlignVCenter);
    boxLayout->addLayout(switchRow);

    m_reminderRow = new QWidget(box);
    m_reminderRow->setObjectName(u"reminderRow"_s);
    QHBoxLayout *rowLayout = bareRow(m_reminderRow, 10);
    m_dateButton = new QPushButton(appIcon(AppIcon::Calendar, c.primary), QString(), m_reminderRow);
    m_dateButton->setObjectName(u"dateButton"_s);
    m_dateButton->setAutoDefault(false);
    m_timeButton = new QPushButton(appIcon(AppIcon::Clock, c.primary), QString(), m_reminderRow);
    m_timeButton->setObjectName(u"timeButton"_s);
    m_timeButton->setAutoDefault(false);
    m_repeat = new QComboBox(m_reminderRow);
    m_repeat->setObjectName(u"repeatField"_s);
    m_repeat->setToolTip(u"Tekrar"_s);
    for (CoachNoteRepeat repeat : CoachNoteRepeatInfo::values())
        m_repeat->addItem(noteSymbol(NoteSymbol::Repeat, QColor(0x74, 0x55, 0xC3)), CoachNoteRepeatInfo::label(repeat),
                          int(repeat));
    m_repeat->setCurrentIndex(m_repeat->findData(int(m_note ? m_note->repeat : CoachNoteRepeat::none)));
    for (QWidget *part : {static_cast<QWidget *>(m_dateButton), static_cast<QWidget *>(m_timeButton),
                          static_cast<QWidget *>(m_repeat)}) {
        part->setMinimumWidth(0);
        part->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    rowLayout->addLayout(column(m_dateButton, u"Tarih"_s, m_reminderRow), 1);
    rowLayout->addLayout(column(m_timeButton, u"Saat"_s, m_reminderRow), 1);
    rowLayout->addLayout(column(m_repeat, u"Tekrar"_s, m_reminderRow), 1);
    boxLayout->addWidget(m_reminderRow);
    layout->addWidget(box);

    QPushButton *saveButton =
        addDialogActions(this, layout, noteSymbol(NoteSymbol::Save, c.onPrimary), u"Kaydet"_s, u"saveButton"_s, content);

    connect(saveButton, &QPushButton::clicked, this, &CoachNoteDialog::save);
    connect(m_reminder, &QAbstractButton::toggled, this, [this] { refreshReminder(); });
    connect(m_dateButton, &QPushButton::clicked, this, [this] { pickDate(); });
    connect(m_timeButton, &QPushButton::clicked, this, [this] { pickTime(); });
    connect(m_title, &QLineEdit::textEdited, this, [this] { m_titleError->hide(); });

    refreshReminder();
    m_title->setFocus();
}

bool CoachNoteDialog::hasReminder() const { return m_reminder->isChecked(); }

void CoachNoteDialog::refreshReminder()
{
    const bool grows = m_reminder->isChecked() && m_reminderRow->isHidden();
    m_reminderRow->setVisible(m_reminder->isChecked());
    if (grows || !m_fitted) {
        m_fitted = true;
        fitDialogHeight(this, m_content, 0);
    }
    m_dateButton->setText(dateText(m_date));
    m_timeButton->setText(QLocale().toString(m_time, QLocale::ShortFormat));
}

void CoachNoteDialog::save()
{
    const QString title = m_title->text().trimmed();
    if (title.isEmpty()) {
        m_titleError->setText(u"Başlık yazın"_s);
        m_titleError->show();
        m_title->setFocus();
        return;
    }
    const DateTime now = m_clock.now().toLocal();
    const bool withReminder = m_reminder->isChecked();

    CoachNote note;
    note.id = m_note ? m_note->id : QString::number(now.epochMicros());
    note.title = title;
    note.description = m_description->toPlainText().trimmed();
    note.category = static_cast<CoachNoteCategory>(m_category->currentData().toInt());
    note.priority = m_important->isChecked() ? CoachNotePriority::important : CoachNotePriority::normal;
    if (withReminder)
        note.reminderAt = DateTime::fromParts(m_date.year(), m_date.month(), m_date.day(), m_time.hour(), m_time.minute());
    note.repeat = withReminder ? static_cast<CoachNoteRepeat>(m_repeat->currentData().toInt()) : CoachNoteRepeat::none;
    note.completedAt = m_note ? m_note->completedAt : std::nullopt;
    note.createdAt = m_note ? m_note->createdAt : now;
    note.updatedAt = now;
    m_result = note;
    accept();
}

QCoro::Task<> CoachNoteDialog::pickDate()
{
    if (m_picking)
        co_return;
    m_picking = true;
    QPointer<CoachNoteDialog> self(this);
    auto task = ReminderPickers::pickDate(this, m_date);
    const std::optional<QDate> picked = co_await task;
    if (!self)
        co_return;
    m_picking = false;
    if (picked && picked->isValid()) {
        m_date = *picked;
        refreshReminder();
    }
}

QCoro::Task<> CoachNoteDialog::pickTime()
{
    if (m_picking)
        co_return;
    m_picking = true;
    QPointer<CoachNoteDialog> self(this);
    auto task = ReminderPickers::pickTime(this, m_time);
    const std::optional<QTime> picked = co_await task;
    if (!self)
        co_return;
    m_picking = false;
    if (picked && picked->isValid()) {
        m_time = *picked;
        refreshReminder();
    }
}

QCoro::Task<std::optional<CoachNote>> CoachNoteDialog::ask(QWidget *parent, std::optional<CoachNote> note,
                                                           const Clock &clock)
{
    QPointer<CoachNoteDialog> dialog = new CoachNoteDialog(std::move(note), parent, clock);
    // The result is read before openAndWait's deleteLater has run.
    auto closed = openAndWait(dialog);
    co_await closed;
    co_return dialog ? dialog->result() : std::nullopt;
}
