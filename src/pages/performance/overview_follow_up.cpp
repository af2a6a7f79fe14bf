/*
 * Lays the strip out once in the constructor and afterwards changes just texts, colours, icons and
 * visibility. Each setStudent call picks the note to show, derives its timing and look from one
 * reading of the clock, and keeps a copy of the note in m_note. The complete button hands that
 * copy to onComplete, and the notes button calls onOpenNotes; either click does nothing while its
 * handler is unset. The strip changes no student itself, so a completed note leaves the screen
 * when the owner calls setStudent again.
 */
#include "pages/performance/overview_follow_up.h"

#include "notes/coach_note_service.h"
#include "pages/performance/recurring_topics_panel.h"
#include "performance/overview_service.h"
#include "theme/app_icons.h"
#include "widgets/attention_badge.h"
#include "widgets/elided_label.h"
#include "widgets/page_pieces.h"
#include "widgets/page_symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The mark is 58 wide and 54 high (48 + 6), so the 48 px square at its lower left leaves 10 px at
// the right and 6 px above for the badge to stick out.
constexpr int kSquare = 48;
constexpr int kSquareTop = 6;
constexpr int kMarkWidth = 58;
// Used for the layout's margins and for the width at which the row breaks, so both move together.
constexpr int kStripMargin = 16;
// The style sheet's border, which the layout's rectangle leaves out as well.
constexpr int kStripBorder = 1;

// Taken while the shown note is overdue; other timings, and a strip without a note, take kBorder.
const QColor kOverdueBorder(0xFC, 0xA5, 0xA5);
const QColor kBorder(0xE2, 0xE8, 0xF0);

// Sets what the two buttons share; each caller adds its own text, icon and style sheet.
QPushButton *stripButton(const char *name, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(16, 16));
    return button;
}

// Re-polishing on every refresh would restyle the whole strip for nothing.
void restyle(QWidget *widget, const QString &styleSheet)
{
    if (widget->styleSheet() != styleSheet)
        widget->setStyleSheet(styleSheet);
}

} // namespace

// Keeps a reference to the clock, so the clock must outlive the strip. The texts stay empty until
// the first setStudent.
CoachFollowUpStrip::CoachFollowUpStrip(const Clock &clock, QWidget *parent) : QFrame(parent), m_clock(clock)
{
    setObjectName(u"coachFollowUpStrip"_s);

    auto *lead = new QWidget(this);
    lead->setObjectName(u"followUpText"_s);
    auto *leadRow = new QHBoxLayout(lead);
    leadRow->setContentsMargins(0, 0, 0, 0);
    leadRow->setSpacing(14);
    // The bell's square with the attention badge over its top-right corner.
    auto *mark = new QWidget(lead);
    // No layout here: the square and the badge overlap, so both are placed by hand inside this
    // fixed size.
    mark->setFixedSize(kMarkWidth, kSquare + kSquareTop);
    m_square = new QLabel(mark);
    m_square->setObjectName(u"followUpSquare"_s);
    m_square->setGeometry(0, kSquareTop, kSquare, kSquare);
    m_square->setAlignment(Qt::AlignCenter);
    m_badge = new AttentionBadge(0, mark);
    m_badge->setObjectName(u"followUpBadge"_s);
    // The content height of 18 px plus two 2 px borders makes 22 px, and the radius of 11 is half
    // of that, which gives round ends. A change to the height or border needs a new radius.
    m_badge->setStyleSheet(u"QLabel#followUpBadge { background: #D64545; color: white; font-weight: 800; font-size: 11px;"
                           " border: 2px solid white; border-radius: 11px; padding: 0 5px; min-width: 10px;"
                           " min-height: 18px; max-height: 18px; }"_s);
    leadRow->addWidget(mark, 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(3);
    auto *labelRow = new QHBoxLayout;
    labelRow->setContentsMargins(0, 0, 0, 0);
    labelRow->setSpacing(8);
    m_label = styledLabel(QString(), 12, QFont::ExtraBold, state_colors::blue, lead);
    m_label->setObjectName(u"followUpLabel"_s);
    labelRow->addWidget(m_label);
    // Mark and word sit in one widget so that setStudent can show or hide them together.
    m_important = new QWidget(lead);
    m_important->setObjectName(u"followUpImportant"_s);
    auto *importantRow = new QHBoxLayout(m_important);
    importantRow->setContentsMargins(0, 0, 0, 0);
    importantRow->setSpacing(2);
    auto *priority = new QLabel(m_important);
    priority->setPixmap(pageSymbolPixmap(PageSymbol::PriorityHigh, state_colors::red, 14, devicePixelRatioF()));
    importantRow->addWidget(priority);
    importantRow->addWidget(styledLabel(u"Önemli"_s, 12, QFont::ExtraBold, state_colors::red, m_important));
    labelRow->addWidget(m_important);
    labelRow->addStretch(1);
    texts->addLayout(labelRow);
    m_title = new ElidedLabel(QString(), 1, lead);
    m_title->setObjectName(u"followUpTitle"_s);
    m_title->setStyleSheet(u"color: #0F172A; font-size: 17px; font-weight: 800;"_s);
    texts->addWidget(m_title);
    m_meta = new ElidedLabel(QString(), 1, lead);
    m_meta->setObjectName(u"followUpMeta"_s);
    m_meta->setStyleSheet(u"color: #64748B; font-size: 13px;"_s);
    texts->addWidget(m_meta);
    leadRow->addLayout(texts, 1);

    auto *buttons = new QWidget(this);
    buttons->setObjectName(u"followUpButtons"_s);
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(10);
    m_complete = stripButton("followUpCompleteButton", buttons);
    m_complete->setText(u"Tamamla"_s);
    m_complete->setIcon(appIcon(AppIcon::Check, Qt::white));
    m_complete->setStyleSheet(u"QPushButton { background: #16876C; color: white; border: none; border-radius: 10px;"
                              " padding: 9px 16px; font-weight: 700; } QPushButton:hover { background: #12705A; }"
                              " QPushButton:pressed { background: #0E5C4A; }"_s);
    // Reads m_note at the click, so this one connection serves whichever note was shown last.
    connect(m_complete, &QPushButton::clicked, this, [this] {
        // A copy: the handler may hand the student up, and the refresh replaces the shown note.
        if (const std::optional<CoachNote> note = m_note; note && onComplete)
            onComplete(*note);
    });
    buttonRow->addWidget(m_complete);
    m_notes = stripButton("followUpNotesButton", buttons);
    m_notes->setStyleSheet(u"QPushButton { background: white; color: #1D4ED8; border: 1px solid #BFDBFE;"
                           " border-radius: 10px; padding: 8px 15px; font-weight: 700; }"
                           " QPushButton:hover { background: #EFF6FF; }"_s);
    connect(m_notes, &QPushButton::clicked, this, [this] {
        if (onOpenNotes)
            onOpenNotes();
    });
    buttonRow->addWidget(m_notes);

    // The layout sees its own inner width, not the strip's. 760 less 2 * (16 + 1) is 726, so the
    // row breaks exactly when the whole strip gets narrower than kButtonsBeside.
    auto *layout =
        new exam_analysis_ui::BreakingRowLayout(kButtonsBeside - 2 * (kStripMargin + kStripBorder), 16, this);
    layout->setContentsMargins(kStripMargin, 12, kStripMargin, 12);
    layout->addWidget(lead);
    layout->addWidget(buttons);
    // The strip grows taller when the buttons drop under the text, so its height has to be asked
    // for by width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Refreshes the whole strip. m_note is replaced first because the timing, the texts and the
// buttons below are derived from it.
void CoachFollowUpStrip::setStudent(const CoachStudent &student)
{
    // The time is read once and frozen, so the choice of the note, its timing and the badge's
    // count are judged at the same moment. Separate readings could disagree when a note falls due
    // between them.
    const DateTime now = m_clock.now();
    const FixedClock moment(now);
    m_note = CoachNoteService::overviewNote(student, moment);
    const std::optional<CoachNoteTiming> timing =
        m_note ? std::optional(CoachNoteService::timingFor(*m_note, now)) : std::nullopt;
    const FollowUpVisual visual = OverviewService::followUpVisual(timing);
    // An empty optional never equals a value, so a strip without a note is not overdue.
    const bool overdue = timing == CoachNoteTiming::overdue;

    // The selector names the strip itself, which keeps the border off the labels and widgets
    // inside it.
    restyle(this, u"QFrame#coachFollowUpStrip { background: white; border: 1px solid %1; border-radius: 14px; }"_s.arg(
                      (overdue ? kOverdueBorder : kBorder).name()));
    m_square->setPixmap(appIcon(AppIcon::Bell, visual.accent).pixmap(QSize(24, 24), devicePixelRatioF()));
    restyle(m_square, u"background: %1; border-radius: 14px; border: none;"_s.arg(visual.background.name()));

    m_badge->setCount(CoachNoteService::attentionCount(student, moment));
    // Centres the badge on the square's right edge unless it would leave the mark; beyond a width
    // of 20 the second bound wins. A badge 24 px wide gets min(48 - 12, 58 - 24) = 34. The width
    // is read after setCount, since a new count can change it.
    m_badge->move(std::min(kSquare - m_badge->width() / 2, kMarkWidth - m_badge->width()), 0);
    m_badge->raise();

    m_label->setText(visual.label);
    restyle(m_label, u"color: %1; background: transparent; border: none;"_s.arg(visual.accent.name()));
    m_important->setVisible(m_note && m_note->priority == CoachNotePriority::important);
    m_title->setText(m_note ? m_note->title : u"Bu öğrenci için henüz koç notu eklenmedi."_s);
    m_meta->setText(m_note ? OverviewService::followUpMeta(*m_note)
                           : u"Not, görüşme veya ileri tarihli hatırlatma ekleyin."_s);

    // Without a note there is nothing to complete. The other button stays and changes its wording
    // and icon, while its click goes through onOpenNotes in both cases.
    m_complete->setVisible(m_note.has_value());
    m_notes->setText(m_note ? u"Tüm Notlar"_s : u"Not Ekle"_s);
    m_notes->setIcon(m_note ? pageSymbolIcon(PageSymbol::OpenInNew, QColor(0x1D, 0x4E, 0xD8))
                            : appIcon(AppIcon::Plus, QColor(0x1D, 0x4E, 0xD8)));
}
