#include "pages/programme/program_block_dialog.h"

#include "base/json_support.h"
#include "pages/programme/weekly_program_grid.h"
#include "catalog/topic_presentation_service.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>

#include <algorithm>
#include <array>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

constexpr int kIndentRole = Qt::UserRole + 1;
constexpr int kMinimumLength = 20;
constexpr int kMaximumLength = 240;
constexpr int kMinutesPerDay = 1440;

const QStringList &standardTypes()
{
    static const QStringList types{u"Konu anlatımı"_s,   u"Soru çözümü"_s,    u"Konu tekrarı"_s,
                                   u"Paragraf çözümü"_s, u"Yanlış analizi"_s, u"Branş denemesi"_s,
                                   u"Genel deneme"_s,    u"Deneme analizi"_s};
    return types;
}

void paintSymbol(QPainter &painter, ProgramSymbol symbol, const QRectF &box, const QColor &colour)
{
    painter.save();
    painter.translate(box.topLeft());
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    QPen pen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    QPainterPath path;
    switch (symbol) {
    case ProgramSymbol::undo:
        path.moveTo(9, 14);
        path.lineTo(4, 9);
        path.lineTo(9, 4);
        path.moveTo(4, 9);
        path.lineTo(14.5, 9);
        path.cubicTo(18, 9, 20.5, 11.5, 20.5, 15);
        path.cubicTo(20.5, 18.5, 18, 21, 14.5, 21);
        path.lineTo(11, 21);
        break;
    case ProgramSymbol::trash:
        path.moveTo(4, 6.5);
        path.lineTo(20, 6.5);
        path.moveTo(9, 6.5);
        path.lineTo(9.5, 3.5);
        path.lineTo(14.5, 3.5);
        path.lineTo(15, 6.5);
        path.moveTo(6, 6.5);
        path.lineTo(7, 20.5);
        path.lineTo(17, 20.5);
        path.lineTo(18, 6.5);
        path.moveTo(10, 10.5);
        path.lineTo(10, 16.5);
        path.moveTo(14, 10.5);
        path.lineTo(14, 16.5);
        break;
    case ProgramSymbol::chevronUp:
        path.moveTo(6, 15);
        path.lineTo(12, 9);
        path.lineTo(18, 15);
        break;
    case ProgramSymbol::chevronDown:
        path.moveTo(6, 9);
        path.lineTo(12, 15);
        path.lineTo(18, 9);
        break;
    case ProgramSymbol::print:
        path.moveTo(7, 8);
        path.lineTo(7, 3.5);
        path.lineTo(17, 3.5);
        path.lineTo(17, 8);
        path.addRoundedRect(QRectF(3.5, 8, 17, 8.5), 2, 2);
        path.addRect(QRectF(7, 13.5, 10, 7));
        break;
    case ProgramSymbol::edit:
        path.moveTo(4, 20);
        path.lineTo(4.8, 16);
        path.lineTo(15.5, 5.3);
        path.lineTo(18.7, 8.5);
        path.lineTo(8, 19.2);
        path.closeSubpath();
        path.moveTo(13.5, 7.3);
        path.lineTo(16.7, 10.5);
        break;
    }
    painter.drawPath(path);
    painter.restore();
}

// Topic items under a subject heading are indented; the heading itself cannot be chosen.
class TopicItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem shifted = option;
        if (index.data(kIndentRole).toBool())
            shifted.rect.adjust(18, 0, 0, 0);
        QStyledItemDelegate::paint(painter, shifted, index);
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height(), 26));
        if (index.data(kIndentRole).toBool())
            size.rwidth() += 18;
        return size;
    }
};

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(u"color: %1; font-size: 12px; font-weight: 600;"_s.arg(appColors().mutedText.name()));
    return label;
}

QWidget *captioned(const QString &text, QWidget *field, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    layout->addWidget(caption(text, box));
    layout->addWidget(field);
    return box;
}

int comboIndexOfValue(const QComboBox *combo, const QString &value)
{
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemData(i).toString() == value && (combo->itemData(i, Qt::UserRole + 2).toBool() == false))
            return i;
    return -1;
}

} // namespace

QIcon programSymbol(ProgramSymbol symbol, const QColor &colour)
{
    QIcon icon;
    const QColor disabled = QColor(0x94, 0xA3, 0xB8);
    for (int size : {16, 20, 24, 32}) {
        for (const auto &[mode, tint] : {std::pair{QIcon::Normal, colour}, std::pair{QIcon::Disabled, disabled}}) {
            QPixmap pixmap(size * 2, size * 2);
            pixmap.setDevicePixelRatio(2);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            paintSymbol(painter, symbol, QRectF(0, 0, size, size), tint);
            painter.end();
            icon.addPixmap(pixmap, mode);
        }
    }
    return icon;
}

QList<TopicDropdownItem> weeklyTopicDropdownItems(const QString &lessonName, const QStringList &topics)
{
    QList<TopicDropdownItem> items;
    if (TopicPresentationService::isGroupedLesson(lessonName)) {
        for (const auto &[group, members] : TopicPresentationService::groupedTopics(lessonName, topics)) {
            items.append({group, QString(), true, false});
            for (const QString &topic : members)
                items.append({TopicPresentationService::displayName(lessonName, topic), topic, false, true});
        }
        return items;
    }
    for (const QString &topic : topics)
        items.append({TopicPresentationService::displayName(lessonName, topic), topic, false, false});
    return items;
}

// ---- stepper ----------------------------------------------------------------------------------

ProgramStepperField::ProgramStepperField(const QString &label, std::function<void()> onIncrement,
                                         std::function<void()> onDecrement, QWidget *parent)
    : QFrame(parent), m_value(new QLabel(this))
{
    setStyleSheet(u"ProgramStepperField { background: %1; border: 1px solid %2; border-radius: 10px; }"_s.arg(
        appColors().fieldFill.name(), appColors().outline.name()));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 6, 6, 6);
    layout->setSpacing(4);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *small = new QLabel(label, this);
    small->setTextFormat(Qt::PlainText);
    small->setStyleSheet(u"color: %1; font-size: 11px; font-weight: 600; background: transparent; border: none;"_s.arg(
        appColors().mutedText.name()));
    m_value->setObjectName(u"stepperValue"_s);
    m_value->setTextFormat(Qt::PlainText);
    m_value->setStyleSheet(u"font-size: 17px; font-weight: 800; background: transparent; border: none;"_s);
    texts->addWidget(small);
    texts->addWidget(m_value);
    layout->addLayout(texts, 1);
    auto *arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    const auto arrow = [this](const QString &name, ProgramSymbol symbol, std::function<void()> action) {
        auto *button = new QToolButton(this);
        button->setObjectName(name);
        button->setProperty(kThemeRoleProperty, u"icon"_s);
        button->setIcon(programSymbol(symbol, appColors().primary));
        button->setIconSize(QSize(16, 16));
        button->setFixedSize(26, 20);
        button->setAutoRepeat(true);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QToolButton::clicked, this, [action = std::move(action)] { action(); });
        return button;
    };
    arrows->addWidget(arrow(u"incrementButton"_s, ProgramSymbol::chevronUp, std::move(onIncrement)));
    arrows->addWidget(arrow(u"decrementButton"_s, ProgramSymbol::chevronDown, std::move(onDecrement)));
    layout->addLayout(arrows);
}

void ProgramStepperField::setValue(const QString &value) { m_value->setText(value); }
QString ProgramStepperField::value() const { return m_value->text(); }

// ---- dialog -----------------------------------------------------------------------------------

ProgramBlockDialog::ProgramBlockDialog(const CoachStudent &student, const WeeklyStudyPlan &plan, const QString &dayName,
                                       const std::optional<StudyPlanBlock> &block,
                                       std::optional<ProgramTimePeriod> period, std::optional<int> initialStartMinutes,
                                       QWidget *parent)
    : QDialog(parent), m_student(student), m_plan(plan), m_openedDayName(dayName), m_block(block),
      m_examLessons(student.examLessonNames())
{
    setObjectName(u"programBlockDialog"_s);
    setModal(true);
    const QString heading = isEditing() ? u"Ders Bloğunu Düzenle"_s : u"Ders Bloğu Ekle"_s;
    setWindowTitle(heading);

    // The opening state.
    m_dayName = dayName;
    m_studyType = block && !block->studyType.trimmed().isEmpty() ? block->studyType.trimmed() : u"Konu anlatımı"_s;
    const QString blockLesson = block ? block->lessonName() : QString();
    if (block && m_examLessons.contains(blockLesson)) {
        m_lessonName = blockLesson;
    } else if (!block) {
        m_lessonName = m_examLessons.value(0);
    } else if (!blockLesson.isEmpty()) {
        m_keptLesson = blockLesson;
        m_keptTopic = block->topicName;
        m_lessonName = blockLesson;
    }
    m_topicName = block ? block->topicName : QString();
    if (!m_lessonName.isEmpty() && !topicsFor(m_lessonName).contains(m_topicName))
        m_topicName.clear();
    m_lessonChoices = m_examLessons;
    if (!m_keptLesson.isEmpty())
        m_lessonChoices.append(m_keptLesson);
    m_types = standardTypes();
    if (!m_types.contains(m_studyType))
        m_types.append(m_studyType);

    QString activity = m_studyType;
    if (block) {
        const program_text::TitleParts parts = program_text::splitBlockTitle(block->title);
        activity = parts.detail.isEmpty() ? block->title : parts.detail;
    }
    int start = 1080;
    if (block) {
        start = WeeklyPlanEditorService::parseClockMinutes(block->startTime);
    } else if (initialStartMinutes) {
        start = *initialStartMinutes;
    } else if (period) {
        start = ProgramTimePeriodInfo::firstScannedStart(*period);
    }
    start = std::clamp(start, 0, kMinutesPerDay - 1);
    m_hour = start / 60;
    m_minute = start % 60;
    m_durationMinutes = block ? block->durationMinutes : 50;

    // The controls.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto *content = new QWidget(scroll);
    m_content = content;
    scroll->setWidget(content);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(26, 22, 26, 20);
    layout->setSpacing(14);

    auto *title = new QLabel(heading, content);
    title->setObjectName(u"dialogTitle"_s);
    title->setTextFormat(Qt::PlainText);
    title->setStyleSheet(u"font-size: 19px; font-weight: 800;"_s);
    layout->addWidget(title);

    auto *choices = new QHBoxLayout;
    choices->setSpacing(12);
    m_dayField = new QComboBox(content);
    m_dayField->setObjectName(u"dayField"_s);
    for (const DailyStudyPlan &day : plan.days)
        m_dayField->addItem(day.dayName, day.dayName);
    choices->addWidget(captioned(u"Gün"_s, m_dayField, content), 2);
    m_typeField = new QComboBox(content);
    m_typeField->setObjectName(u"typeField"_s);
    m_typeField->addItems(m_types);
    choices->addWidget(captioned(u"Tür"_s, m_typeField, content), 3);
    m_lessonField = new QComboBox(content);
    m_lessonField->setObjectName(u"lessonField"_s);
    m_lessonField->addItem(u"Derse bağlı değil"_s, QString());
    for (const QString &lesson : std::as_const(m_lessonChoices))
        m_lessonField->addItem(lesson, lesson);
    choices->addWidget(captioned(u"Ders"_s, m_lessonField, content), 3);
    layout->addLayout(choices);

    m_topicField = new QComboBox(content);
    m_topicField->setObjectName(u"topicField"_s);
    m_topicField->setItemDelegate(new TopicItemDelegate(m_topicField));
    m_topicField->setMaxVisibleItems(14);
    m_topicBox = captioned(u"Konu"_s, m_topicField, content);
    layout->addWidget(m_topicBox);

    m_activityField = new QLineEdit(activity, content);
    m_activityField->setObjectName(u"activityField"_s);
    layout->addWidget(captioned(u"İçerik / çalışma"_s, m_activityField, content));

    auto *timing = new QHBoxLayout;
    timing->setSpacing(10);
    m_hourStepper = new ProgramStepperField(u"Saat"_s, [this] { stepHour(1); }, [this] { stepHour(-1); }, content);
    m_hourStepper->setObjectName(u"hourStepper"_s);
    m_minuteStepper = new ProgramStepperField(u"Dakika"_s, [this] { stepMinute(1); }, [this] { stepMinute(-1); }, content);
    m_minuteStepper->setObjectName(u"minuteStepper"_s);
    m_durationStepper = new ProgramStepperField(u"Süre"_s, [this] { stepDuration(1); }, [this] { stepDuration(-1); }, content);
    m_durationStepper->setObjectName(u"durationStepper"_s);
    for (ProgramStepperField *stepper : {m_hourStepper, m_minuteStepper, m_durationStepper}) {
        stepper->setMinimumWidth(104);
        timing->addWidget(stepper);
    }
    m_questionField = new QLineEdit(block && block->questionTarget ? QString::number(*block->questionTarget) : QString(), content);
    m_questionField->setObjectName(u"questionTargetField"_s);
    m_questionField->setPlaceholderText(u"İsteğe bağlı"_s);
    m_questionField->setInputMethodHints(Qt::ImhDigitsOnly);
    m_questionField->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,5}"_s), m_questionField));
    m_questionField->setMaximumWidth(130);
    m_questionBox = captioned(u"Soru hedefi"_s, m_questionField, content);
    timing->addWidget(m_questionBox, 0, Qt::AlignBottom);
    m_clockBox = new QLabel(content);
    m_clockBox->setObjectName(u"clockBox"_s);
    m_clockBox->setTextFormat(Qt::PlainText);
    m_clockBox->setAlignment(Qt::AlignCenter);
    m_clockBox->setMinimumWidth(118);
    m_clockBox->setStyleSheet(u"#clockBox { background: %1; color: %2; border-radius: 10px; padding: 10px 12px;"
                              " font-size: 14px; font-weight: 800; }"_s.arg(appColors().primaryContainer.name(),
                                                                            appColors().primary.name()));
    timing->addStretch(1);
    timing->addWidget(m_clockBox, 0, Qt::AlignBottom);
    layout->addLayout(timing);

    m_errorBox = new QLabel(content);
    m_errorBox->setObjectName(u"errorBox"_s);
    m_errorBox->setTextFormat(Qt::PlainText);
    m_errorBox->setWordWrap(true);
    m_errorBox->setStyleSheet(u"#errorBox { background: #FDECEC; color: #B42318; border: 1px solid #F9C9C9;"
                              " border-radius: 10px; padding: 10px 12px; font-weight: 600; }"_s);
    layout->addWidget(m_errorBox);
    layout->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    if (isEditing()) {
        auto *remove = new QPushButton(programSymbol(ProgramSymbol::trash, QColor(0xD6, 0x45, 0x45)), u"Sil"_s, content);
        remove->setObjectName(u"deleteButton"_s);
        remove->setAutoDefault(false);
        remove->setStyleSheet(u"QPushButton { color: #D64545; border-color: #F3B9B9; }"
                              " QPushButton:hover { background: #FDECEC; }"_s);
        connect(remove, &QPushButton::clicked, this, [this] { requestDelete(); });
        buttons->addWidget(remove);
    }
    buttons->addStretch(1);
    auto *cancel = new QPushButton(u"Vazgeç"_s, content);
    cancel->setObjectName(u"cancelButton"_s);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    auto *saveButton = new QPushButton(isEditing() ? u"Uygula"_s : u"Ekle"_s, content);
    saveButton->setObjectName(u"saveButton"_s);
    saveButton->setDefault(true);
    saveButton->setProperty(kThemeRoleProperty, u"primary"_s);
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    buttons->addWidget(saveButton);
    layout->addLayout(buttons);

    connect(m_dayField, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_refreshing && index >= 0)
            chooseDay(m_dayField->itemData(index).toString());
    });
    connect(m_typeField, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_refreshing && index >= 0)
            chooseType(m_typeField->itemText(index));
    });
    connect(m_lessonField, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_refreshing && index >= 0)
            chooseLesson(m_lessonField->itemData(index).toString());
    });
    connect(m_topicField, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_refreshing && index >= 0)
            chooseTopic(m_topicField->itemData(index).toString());
    });
    // Typing only hides the error box; the fields keep their own text.
    connect(m_activityField, &QLineEdit::textEdited, this, [this] {
        if (m_errorText)
            hideError();
    });
    connect(m_questionField, &QLineEdit::textEdited, this, [this] {
        if (m_errorText)
            hideError();
    });

    applyTypeRules(false);
    refresh();
    setMinimumWidth(660);
    resize(700, 0);
    fitToContent();
}

void ProgramBlockDialog::fitToContent()
{
    // As tall as the fields need, up to most of the screen; a lower window scrolls the fields.
    int room = 900;
    if (const QScreen *screen = this->screen())
        room = int(screen->availableGeometry().height() * 0.9);
    m_content->adjustSize();
    const int wanted = m_content->sizeHint().height() + 2;
    resize(width(), std::min(wanted, room));
}

QCoro::Task<std::optional<ProgramBlockDialogResult>>
ProgramBlockDialog::ask(QWidget *parent, CoachStudent student, WeeklyStudyPlan plan, QString dayName,
                        std::optional<StudyPlanBlock> block, std::optional<ProgramTimePeriod> period,
                        std::optional<int> initialStartMinutes)
{
    QPointer<ProgramBlockDialog> dialog =
        new ProgramBlockDialog(student, plan, dayName, block, period, initialStartMinutes, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->open();
    co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog)
        co_return std::nullopt;
    std::optional<ProgramBlockDialogResult> result = dialog->result();
    dialog->deleteLater();
    co_return result;
}

QStringList ProgramBlockDialog::types() const { return m_types; }

QStringList ProgramBlockDialog::topicsFor(const QString &lessonName) const
{
    QStringList topics = m_student.topicsForLesson(lessonName);
    if (lessonName == m_keptLesson && !m_keptTopic.isEmpty() && !topics.contains(m_keptTopic))
        topics.append(m_keptTopic);
    return topics;
}

void ProgramBlockDialog::applyTypeRules(bool clearQuestionTarget)
{
    if (program_text::isParagraphPracticeType(m_studyType)) {
        if (const std::optional<QString> turkish = program_text::findTurkishLesson(m_examLessons)) {
            m_lessonName = *turkish;
            if (!topicsFor(m_lessonName).contains(m_topicName))
                m_topicName.clear();
        }
    }
    if (!program_text::typeAllowsQuestionTarget(m_studyType) && clearQuestionTarget)
        m_questionField->clear();
}

void ProgramBlockDialog::hideError()
{
    m_errorText.reset();
    refresh();
}

void ProgramBlockDialog::chooseDay(const QString &dayName)
{
    m_dayName = dayName;
    hideError();
}

void ProgramBlockDialog::chooseType(const QString &type)
{
    const QString previous = m_studyType;
    m_studyType = type;
    if (m_activityField->text().trimmed() == previous)
        m_activityField->setText(type);
    if (program_text::typeUsesNoLesson(type))
        m_lessonName.clear();
    if (m_lessonName.isEmpty())
        m_topicName.clear();
    applyTypeRules(true);
    hideError();
}

void ProgramBlockDialog::chooseLesson(const QString &lessonName)
{
    m_lessonName = lessonName;
    m_topicName.clear();
    hideError();
}

void ProgramBlockDialog::chooseTopic(const QString &topicName)
{
    m_topicName = topicName;
    hideError();
}

void ProgramBlockDialog::stepHour(int direction)
{
    m_hour = ((m_hour + direction) % 24 + 24) % 24;
    hideError();
}

void ProgramBlockDialog::stepMinute(int direction)
{
    const int moved = ((m_hour * 60 + m_minute + 5 * direction) % kMinutesPerDay + kMinutesPerDay) % kMinutesPerDay;
    m_hour = moved / 60;
    m_minute = moved % 60;
    hideError();
}

void ProgramBlockDialog::stepDuration(int direction)
{
    m_durationMinutes = std::clamp(m_durationMinutes + 5 * direction, kMinimumLength, kMaximumLength);
    hideError();
}

void ProgramBlockDialog::save()
{
    const QString activity = m_activityField->text().trimmed();
    if (activity.isEmpty()) {
        m_errorText = u"İçerik veya çalışma adı yazın."_s;
        refresh();
        return;
    }
    const int start = startMinutes();
    if (start + m_durationMinutes > kMinutesPerDay) {
        m_errorText = u"Ders aynı gün içinde bitmeli."_s;
        refresh();
        return;
    }
    const QString lesson = m_lessonName.trimmed();
    const QString title = lesson.isEmpty() ? activity : lesson + u" - "_s + activity;
    std::optional<int> questionTarget;
    if (program_text::typeAllowsQuestionTarget(m_studyType)) {
        const std::optional<std::int64_t> count = parseWholeNumber(toStd(m_questionField->text().trimmed()));
        if (count && *count >= 1 && *count <= std::numeric_limits<int>::max())
            questionTarget = int(*count);
    }
    const StudyPlanBlock block =
        WeeklyPlanEditorService::blockWithTiming(start, m_durationMinutes, title, m_studyType, m_topicName, questionTarget);
    const std::optional<QString> originalDay = isEditing() ? std::optional<QString>(m_openedDayName) : std::nullopt;
    const std::optional<QString> originalId = isEditing() ? std::optional<QString>(m_block->id()) : std::nullopt;
    const WeeklyPlanEditResult trial = WeeklyPlanEditorService::upsertBlock(block, m_plan, m_dayName, originalDay, originalId);
    if (!trial.isSuccess()) {
        m_errorText = trial.message().value_or(u"Program güncellenemedi."_s);
        refresh();
        return;
    }
    m_result = ProgramBlockDialogResult{m_dayName, block, false};
    accept();
}

void ProgramBlockDialog::requestDelete()
{
    if (!isEditing())
        return;
    m_result = ProgramBlockDialogResult{m_openedDayName, std::nullopt, true};
    accept();
}

void ProgramBlockDialog::refreshTopics()
{
    m_topicsShownFor = m_lessonName;
    m_topicField->clear();
    m_topicField->addItem(u"Konu seçilmedi"_s, QString());
    auto *model = qobject_cast<QStandardItemModel *>(m_topicField->model());
    for (const TopicDropdownItem &item : weeklyTopicDropdownItems(m_lessonName, topicsFor(m_lessonName))) {
        m_topicField->addItem(item.text, item.value);
        const int row = m_topicField->count() - 1;
        m_topicField->setItemData(row, item.indented, kIndentRole);
        m_topicField->setItemData(row, item.text, Qt::ToolTipRole);
        if (item.isHeading && model) {
            m_topicField->setItemData(row, true, Qt::UserRole + 2);
            QStandardItem *entry = model->item(row);
            entry->setFlags(entry->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
            QFont bold = m_topicField->font();
            bold.setBold(true);
            entry->setFont(bold);
            entry->setForeground(appColors().primary);
        }
    }
}

void ProgramBlockDialog::refresh()
{
    const auto shape = [this] {
        return std::array<bool, 3>{m_errorBox->isVisibleTo(this), m_topicBox->isVisibleTo(this),
                                   m_questionBox->isVisibleTo(this)};
    };
    const std::array<bool, 3> shapeBefore = shape();
    m_refreshing = true;
    m_dayField->setCurrentIndex(m_dayField->findData(m_dayName));
    m_typeField->setCurrentIndex(int(m_types.indexOf(m_studyType)));
    m_lessonField->setCurrentIndex(std::max(0, comboIndexOfValue(m_lessonField, m_lessonName)));
    const bool lessonLocked =
        program_text::isParagraphPracticeType(m_studyType) && program_text::findTurkishLesson(m_examLessons).has_value();
    m_lessonField->setEnabled(!lessonLocked);
    const bool withLesson = !m_lessonName.isEmpty();
    m_topicBox->setVisible(withLesson);
    if (withLesson) {
        if (m_topicsShownFor != m_lessonName || m_topicField->count() == 0)
            refreshTopics();
        m_topicField->setCurrentIndex(std::max(0, comboIndexOfValue(m_topicField, m_topicName)));
    }
    m_questionBox->setVisible(program_text::typeAllowsQuestionTarget(m_studyType));
    m_hourStepper->setValue(u"%1"_s.arg(m_hour, 2, 10, QLatin1Char('0')));
    m_minuteStepper->setValue(u"%1"_s.arg(m_minute, 2, 10, QLatin1Char('0')));
    m_durationStepper->setValue(QString::number(m_durationMinutes) + u" dk"_s);
    const int start = startMinutes();
    m_clockBox->setText(WeeklyPlanEditorService::formatClockMinutes(start) + u" - "_s +
                        WeeklyPlanEditorService::formatClockMinutes(start + m_durationMinutes));
    m_errorBox->setText(m_errorText.value_or(QString()));
    m_errorBox->setVisible(m_errorText.has_value());
    m_refreshing = false;
    if (shape() != shapeBefore)
        fitToContent();
}
