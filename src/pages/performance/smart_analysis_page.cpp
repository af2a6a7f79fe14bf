#include "pages/performance/smart_analysis_page.h"

#include "pages/performance/lesson_card_stages.h"
#include "widgets/page_pieces.h"
#include "base/formatters.h"
#include "performance/smart_analysis_form.h"
#include "performance/study_time_check.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/column_grid.h"
#include "widgets/elided_label.h"
#include "widgets/panel_card.h"
#include "widgets/scroll_surface.h"
#include "widgets/snack_bar.h"
#include "widgets/staged_build.h"

#include <QBoxLayout>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>

#include <functional>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

constexpr int kBandRowWidth = 620;
// A lesson tile is a dozen widgets: two of them are a stage.
constexpr int kNetCardsPerStage = 2;

int setupGridColumns(int width)
{
    if (width >= 920)
        return 3;
    if (width >= 620)
        return 2;
    return 1;
}

int netGridColumns(int width)
{
    if (width >= 1100)
        return 5;
    if (width >= 880)
        return 4;
    if (width >= 640)
        return 3;
    if (width >= 420)
        return 2;
    return 1;
}

// Refuses an edit (the field keeps its old text) whenever the rule does not accept the new text.
class RuleValidator final : public QValidator {
public:
    RuleValidator(std::function<bool(const QString &)> accepts, QObject *parent)
        : QValidator(parent), m_accepts(std::move(accepts))
    {
    }
    State validate(QString &input, int &) const override { return m_accepts(input) ? Acceptable : Invalid; }

private:
    std::function<bool(const QString &)> m_accepts;
};

void writeWithCaretAtEnd(QLineEdit *field, const QString &text)
{
    if (field->text() != text)
        field->setText(text);
    field->setCursorPosition(int(text.size()));
}

QFrame *tileFrame(const QString &objectName, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(objectName);
    setBoxStyle(frame, QColor(0xF8FAFC), appColors().border, 12);
    return frame;
}

// A tile of the page: a symbol and a title in its head row, the control below. The parts are made
// with the tile as their parent, by `make`, which returns them in that order.
template <class Make>
QFrame *titledTile(const QString &objectName, int minimumHeight, QWidget *parent, Make make)
{
    auto *tile = tileFrame(objectName, parent);
    tile->setMinimumHeight(minimumHeight);
    auto *layout = new QVBoxLayout(tile);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(10);
    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    const auto [symbol, title, control] = make(tile);
    head->addWidget(symbol, 0, Qt::AlignTop);
    head->addWidget(title, 1);
    layout->addLayout(head);
    layout->addWidget(control);
    layout->addStretch(1);
    return tile;
}

// A set-up tile: the symbol on a tinted square and a bold title; `makeControl` makes the control
// with the tile as its parent.
template <class MakeControl>
QFrame *setupTile(const QString &objectName, AppIcon icon, const QString &title, QWidget *parent,
                  MakeControl makeControl)
{
    return titledTile(objectName, 122, parent, [&](QWidget *tile) {
        // Braces: made in this order.
        return std::tuple<QWidget *, QWidget *, QWidget *>{iconSquare(icon, appColors().primary, 30, tile),
                                                           styledLabel(title, 14, QFont::Bold, appColors().text, tile),
                                                           makeControl(tile)};
    });
}

} // namespace

SmartAnalysisPage::SmartAnalysisPage(const CoachStudent &student, StudentChangedCallback onStudentChanged,
                                     OpenModuleCallback onOpenModule, QWidget *parent, const Clock &clock)
    : ModulePage(parent), m_student(student), m_onStudentChanged(std::move(onStudentChanged)),
      m_onOpenModule(std::move(onOpenModule)), m_clock(clock)
{
    setObjectName(u"smartAnalysisPage"_s);
    const AppColors &colors = appColors();
    m_availableTimes = SmartAnalysisForm::initialTimes(m_student);

    // Every part is made in its place: a part moved in from elsewhere takes its look again.
    auto *surface = new ScrollSurface(nullptr, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(surface);
    auto *card = new PanelCard(u"Akıllı Çalışma Analizi"_s,
                               u"Hedef net, günlük süre ve ders netlerine göre haftalık ders programı oluştur."_s,
                               nullptr, nullptr, surface->content());
    card->setObjectName(u"smartAnalysisCard"_s);
    // The card's height follows its width (the grids wrap); a card held to its hint's height would
    // clip its last rows whenever the page is narrower than that hint.
    QSizePolicy cardPolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    cardPolicy.setHeightForWidth(true);
    card->setSizePolicy(cardPolicy);

    auto *body = new QWidget(card);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(16);

    // The set-up tiles, the band and the lesson tiles come in stages, in this order (also the
    // order of their fields for Tab); the heading is there at once.
    auto *setup = new QWidget(body);
    setup->setObjectName(u"setupGrid"_s);
    auto *setupLayout = new ColumnGridLayout(setupGridColumns, 12, 900, setup);
    setupLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(setup);

    // The heading of the lesson nets.
    auto *heading = new QHBoxLayout;
    heading->setSpacing(10);
    auto *noteIcon = new QLabel(body);
    noteIcon->setPixmap(appIcon(AppIcon::Note, colors.primary).pixmap(QSize(20, 20), devicePixelRatioF()));
    heading->addWidget(noteIcon);
    heading->addWidget(styledLabel(u"Ders Netleri"_s, 15, QFont::ExtraBold, colors.text, body));
    heading->addStretch(1);
    auto *pill = styledLabel(u"Orta blok"_s, 12, QFont::Bold, colors.onPrimaryContainer, body);
    pill->setObjectName(u"styleChip"_s);
    pill->setStyleSheet(u"color: %1; background: %2; border-radius: 11px; padding: 4px 12px;"_s.arg(
        colors.onPrimaryContainer.name(), colors.primaryContainer.name()));
    heading->addWidget(pill);
    bodyLayout->addLayout(heading);

    m_netGrid = new QWidget(body);
    m_netGrid->setObjectName(u"netGrid"_s);
    auto *netLayout = new ColumnGridLayout(netGridColumns, 10, 900, m_netGrid);
    netLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(m_netGrid);

    card->setChild(body);
    surface->setChild(card);

    m_build = new StagedBuild(this);
    // A stage a turn: the turn also lays out and paints what it made, and the page the panel is
    // taking down goes in the same turns.
    m_build->setOneStageATurn(true);
    m_build->add([this, setup, setupLayout] {
        setupLayout->addWidget(setupTile(u"targetTile"_s, AppIcon::Flag, u"Hedef Net"_s, setup, [this](QWidget *tile) {
            m_target = new QLineEdit(SmartAnalysisForm::targetText(m_student.targetNet), tile);
            m_target->setObjectName(u"targetField"_s);
            m_target->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
            m_target->setPlaceholderText(u"Hedef net"_s);
            return captionedField(u"Hedef net"_s, m_target, tile);
        }));
    });
    m_build->add([this, setup, setupLayout] {
        setupLayout->addWidget(setupTile(u"hoursTile"_s, AppIcon::Clock, u"Günlük Süre"_s, setup, [this](QWidget *tile) {
            auto *hoursBox = new QWidget(tile);
            auto *hoursLayout = new QVBoxLayout(hoursBox);
            hoursLayout->setContentsMargins(0, 0, 0, 0);
            hoursLayout->setSpacing(4);
            m_dailyHours = new QLineEdit(SmartAnalysisForm::hoursText(m_student.dailyStudyHours), hoursBox);
            m_dailyHours->setObjectName(u"dailyHoursField"_s);
            m_dailyHours->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
            m_dailyHours->setValidator(new RuleValidator(SmartAnalysisForm::acceptsDailyHoursText, m_dailyHours));
            hoursLayout->addWidget(captionedField(u"Günlük saat"_s, m_dailyHours, hoursBox));
            hoursLayout->addWidget(
                styledLabel(u"En fazla 10 saat"_s, 11, QFont::Normal, appColors().mutedText, hoursBox));
            return hoursBox;
        }));
        m_typedHours = m_dailyHours->text();
        connect(m_dailyHours, &QLineEdit::textEdited, this, [this](const QString &text) { m_typedHours = text; });
        connect(m_dailyHours, &QLineEdit::editingFinished, this, [this] {
            const QString typed = m_typedHours;
            normalizeDailyHoursField(SmartAnalysisForm::readDouble(typed, SmartAnalysisForm::kFallbackDailyHours));
            m_typedHours = typed;
        });
    });
    m_build->add(
        [this, setup, setupLayout] {
            setupLayout->addWidget(setupTile(u"timesTile"_s, AppIcon::Sun, u"Müsait Zamanlar"_s, setup, [this](QWidget *tile) {
                const AppColors &colors = appColors();
                auto *chips = new QWidget(tile);
                auto *chipLayout = new FlowRowLayout(8, chips);
                chipLayout->setContentsMargins(0, 0, 0, 0);
                const QString chipStyle =
                    u"QPushButton { border: 1px solid %1; border-radius: 9px; padding: 6px 14px; background: %2; color: %3; font-weight: 600; }"
                    "QPushButton:checked { background: %4; color: %5; border-color: %6; }"_s.arg(
                        colors.outline.name(), colors.surface.name(), colors.text.name(),
                        colors.primaryContainer.name(), colors.onPrimaryContainer.name(), colors.primary.name());
                for (const QString &time : {u"Sabah"_s, u"Öğleden sonra"_s, u"Akşam"_s}) {
                    auto *chip = new QPushButton(time, chips);
                    chip->setObjectName(u"timeChip_"_s + time);
                    chip->setCheckable(true);
                    chip->setStyleSheet(chipStyle);
                    chipLayout->addWidget(chip);
                    m_timeChips.append(chip);
                    connect(chip, &QPushButton::clicked, this, [this, time] { toggleAvailableTime(time); });
                }
                return chips;
            }));
        },
        [this] { refreshChips(); });
    m_build->add([this, body, bodyLayout] { buildBand(body, bodyLayout); });

    m_netCardStages = std::make_unique<LessonCardStages>(
        m_build, kNetCardsPerStage, [this](const QString &lesson) { return m_netCards.contains(lesson); },
        [this](const ExamLessonConfig &lesson) { makeNetCard(lesson); }, [this] { showNetCards(); });
    m_lessons = SmartAnalysisForm::inputLessons(m_student);
    m_netCardStages->show(m_lessons);
}

void SmartAnalysisPage::buildBand(QWidget *body, QBoxLayout *bodyLayout)
{
    const AppColors &colors = appColors();
    m_band = tileFrame(u"generateBand"_s, body);
    setBoxStyle(m_band, QColor(0xEFF6FF), QColor(0xBFDBFE), 14);
    m_bandLayout = new QBoxLayout(QBoxLayout::LeftToRight, m_band);
    m_bandLayout->setContentsMargins(16, 14, 16, 14);
    m_bandLayout->setSpacing(14);
    auto *bandTexts = new QHBoxLayout;
    bandTexts->setSpacing(12);
    bandTexts->addWidget(iconSquare(AppIcon::Sparkle, colors.primary, 36, m_band), 0, Qt::AlignTop);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(styledLabel(u"Haftalık Program"_s, 15, QFont::ExtraBold, colors.text, m_band));
    auto *line = styledLabel(u"Netler ve müsait zamanlar programa aktarılır."_s, 12, QFont::Normal, colors.mutedText, m_band);
    line->setWordWrap(true);
    lines->addWidget(line);
    bandTexts->addLayout(lines, 1);
    m_bandLayout->addLayout(bandTexts, 1);
    m_generate = new QPushButton(appIcon(AppIcon::Calendar, colors.onPrimary), u"Oluştur"_s, m_band);
    m_generate->setObjectName(u"generateButton"_s);
    m_generate->setProperty(kThemeRoleProperty, u"primary"_s);
    m_generate->setMinimumWidth(130);
    m_bandLayout->addWidget(m_generate);
    m_band->installEventFilter(this);
    // Below the lesson tiles.
    bodyLayout->addWidget(m_band);
    connect(m_generate, &QPushButton::clicked, this, [this] { generatePlan(); });
}

SmartAnalysisPage::~SmartAnalysisPage()
{
    // The members go before Qt deletes the child widgets; a net field that loses its focus while
    // the page is torn down must not call back into it.
    for (QObject *child : findChildren<QObject *>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

void SmartAnalysisPage::makeNetCard(const ExamLessonConfig &lesson)
{
    // A lesson seen for the first time on this page; a field typed earlier keeps its text.
    const double initialNet = SmartAnalysisForm::initialNets(m_student, {lesson}).value(lesson.name, 0);
    const AppColors &colors = appColors();
    QLineEdit *field = nullptr;
    auto *frame = titledTile(u"netCard_"_s + lesson.name, 112, m_netGrid, [&](QWidget *tile) {
        auto *book = new QLabel(tile);
        book->setPixmap(appIcon(AppIcon::Book, colors.primary).pixmap(QSize(18, 18), devicePixelRatioF()));
        auto *name = new ElidedLabel(lesson.name, 2, tile);
        name->setObjectName(u"netLessonName"_s);
        QFont bold = name->font();
        bold.setWeight(QFont::Bold);
        name->setFont(bold);
        auto *row = new QWidget(tile);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(8);
        field = new QLineEdit(formatNet(initialNet), row);
        field->setObjectName(u"net_"_s + lesson.name);
        field->setFixedWidth(72);
        field->setAlignment(Qt::AlignCenter);
        field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        field->setValidator(new RuleValidator(SmartAnalysisForm::acceptsQuarterNetText, field));
        rowLayout->addWidget(captionedField(u"Net"_s, field, row));
        rowLayout->addWidget(styledLabel(u"Maks "_s + formatNet(lesson.maxNet), 12, QFont::Normal, colors.mutedText, row),
                             1, Qt::AlignBottom);
        return std::tuple<QWidget *, QWidget *, QWidget *>{book, name, row};
    });
    const QString lessonName = lesson.name;
    connect(field, &QLineEdit::textEdited, this, [this, lessonName] {
        for (const ExamLessonConfig &current : std::as_const(m_lessons))
            if (current.name == lessonName)
                saveNetForLesson(current);
    });
    connect(field, &QLineEdit::editingFinished, this, [this, lessonName] {
        for (const ExamLessonConfig &current : std::as_const(m_lessons))
            if (current.name == lessonName)
                normalizeNetField(current, true);
    });
    m_netFields.insert(lesson.name, field);
    m_netCards.insert(lesson.name, frame);
}

void SmartAnalysisPage::showNetCards()
{
    // The tiles of the current lessons, in lesson order; the others stay hidden with what was typed.
    auto *layout = static_cast<ColumnGridLayout *>(m_netGrid->layout());
    QMap<QString, QWidget *> hidden = m_netCards;
    for (QWidget *card : std::as_const(m_netCards))
        layout->removeWidget(card);
    for (const ExamLessonConfig &lesson : std::as_const(m_lessons)) {
        if (QWidget *card = hidden.take(lesson.name)) {
            layout->addWidget(card);
            card->show();
        }
    }
    for (QWidget *card : std::as_const(hidden))
        card->hide();
}

double SmartAnalysisPage::netForLesson(const ExamLessonConfig &lesson) const
{
    const QLineEdit *field = m_netFields.value(lesson.name);
    return SmartAnalysisForm::clampNet(SmartAnalysisForm::readQuarterNet(field ? field->text() : QString()),
                                       lesson.maxNet);
}

OrderedMap<double> SmartAnalysisPage::currentNets() const
{
    OrderedMap<double> nets;
    for (const ExamLessonConfig &lesson : m_lessons)
        nets.insert(lesson.name, netForLesson(lesson));
    return nets;
}

void SmartAnalysisPage::normalizeNetField(const ExamLessonConfig &lesson, bool persist)
{
    QLineEdit *field = m_netFields.value(lesson.name);
    if (!field || field->text().trimmed().isEmpty())
        return;
    writeWithCaretAtEnd(field, formatNet(netForLesson(lesson)));
    if (persist)
        saveNetForLesson(lesson);
}

void SmartAnalysisPage::saveNetForLesson(const ExamLessonConfig &lesson)
{
    if (!m_netFields.contains(lesson.name))
        return;
    OrderedMap<double> nets = m_student.smartAnalysisNets;
    nets.insert(lesson.name, netForLesson(lesson));
    CoachStudent::Changes changes;
    changes.smartAnalysisNets = nets;
    applyStudent(m_student.copyWith(changes, m_clock));
}

void SmartAnalysisPage::normalizeDailyHoursField(double hours)
{
    writeWithCaretAtEnd(m_dailyHours, SmartAnalysisForm::hoursText(SmartAnalysisForm::clampHours(hours)));
    m_typedHours = m_dailyHours->text();
}

void SmartAnalysisPage::toggleAvailableTime(const QString &time)
{
    m_availableTimes = SmartAnalysisForm::toggleTime(m_availableTimes, time);
    refreshChips();
}

void SmartAnalysisPage::refreshChips()
{
    for (QPushButton *chip : std::as_const(m_timeChips))
        chip->setChecked(m_availableTimes.contains(chip->text()));
}

void SmartAnalysisPage::applyStudent(const CoachStudent &changed)
{
    setStudent(changed);
    if (m_onStudentChanged)
        m_onStudentChanged(changed);
}

void SmartAnalysisPage::setStudent(const CoachStudent &student)
{
    const bool examChanged = student.examType != m_student.examType || student.selectedField != m_student.selectedField;
    m_student = student;
    if (examChanged) {
        m_lessons = SmartAnalysisForm::inputLessons(m_student);
        m_netCardStages->show(m_lessons);
    }
}

void SmartAnalysisPage::generatePlan()
{
    // The plan reads every lesson's field: those still to come are made first.
    m_build->finish();
    for (const ExamLessonConfig &lesson : std::as_const(m_lessons))
        normalizeNetField(lesson, false);
    const double hours = SmartAnalysisForm::readDouble(m_typedHours, SmartAnalysisForm::kFallbackDailyHours);
    if (const std::optional<QString> message = StudyTimeCheck::planningValidationMessage(hours, m_availableTimes)) {
        SnackBar::showMessage(this, *message);
        normalizeDailyHoursField(hours);
        return;
    }
    normalizeDailyHoursField(hours);
    const double target = SmartAnalysisForm::readDouble(m_target->text(), 0);
    const CoachStudent changed =
        SmartAnalysisForm::generate(m_student, m_availableTimes, currentNets(), hours, target, m_clock);
    const qsizetype days = changed.generatedPlan ? changed.generatedPlan->days.size() : 0;
    applyStudent(changed);
    SnackBar::showMessage(this, QString::number(days) + u" günlük program oluşturuldu."_s);
    // Last: the panel replaces this page when it switches modules.
    if (m_onOpenModule)
        m_onOpenModule(CoachModule::weeklyProgram);
}

void SmartAnalysisPage::layOutBand(int width)
{
    const bool row = width >= kBandRowWidth;
    m_bandLayout->setDirection(row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_generate->setSizePolicy(row ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
}

bool SmartAnalysisPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_band && event->type() == QEvent::Resize)
        layOutBand(m_band->width());
    return ModulePage::eventFilter(watched, event);
}
