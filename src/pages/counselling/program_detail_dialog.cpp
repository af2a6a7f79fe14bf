/*
 * Builds the whole detail view of one programme inside the dialog's constructor. The sections are
 * stacked in a single content widget, which then goes into a scroll area above a close button, and
 * the dialog's height is derived from the finished content. The programme, catalogue and profile
 * are read only during construction, so later changes to them do not reach an open dialog.
 * Afterwards only the label and value pairs are kept as data. The yearly figures are turned into
 * text by a free function that needs no widgets.
 */
#include "pages/counselling/program_detail_dialog.h"

#include "counselling/preference_catalog_service.h"
#include "counselling/preference_risk_service.h"
#include "pages/counselling/risk_badge.h"
#include "theme/app_icons.h"
#include "widgets/column_grid.h"
#include "widgets/elided_label.h"
#include "widgets/page_pieces.h"
#include "widgets/dialog_frame.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QColor kDark(0x0F, 0x17, 0x2A);
const QColor kGrey(0x64, 0x74, 0x8B);
const QColor kLight(0xF8, 0xFA, 0xFC);
const QColor kBorder(0xE2, 0xE8, 0xF0);

QLabel *wrapped(const QString &text, int pixelSize, int weight, const QColor &color, QWidget *parent)
{
    QLabel *label = styledLabel(text, pixelSize, weight, color, parent);
    label->setWordWrap(true);
    return label;
}

// Caption above value in a box of fixed width. The value is limited to the given number of lines,
// so a long text cannot stretch its box.
QWidget *detailBox(const QString &label, const QString &value, int width, int lines, QWidget *parent)
{
    auto *box = new QFrame(parent);
    box->setObjectName(u"detailBox"_s);
    setBoxStyle(box, kLight, kBorder, 8);
    box->setFixedWidth(width);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(2);
    QLabel *caption = styledLabel(label, 11, QFont::Medium, kGrey, box);
    layout->addWidget(caption);
    auto *text = new ElidedLabel(value, lines, box);
    text->setObjectName(u"detailValue"_s);
    text->setStyleSheet(u"font-size: 12px; font-weight: 700; color: #0F172A;"_s);
    layout->addWidget(text);
    return box;
}

} // namespace

// Sorts a copy, as the programme is const. The sort is stable, so entries with the same year keep
// their stored order. Each missing figure gets its own text instead of an empty cell, while a
// stored zero still counts as present. Scores have three decimals: 412.5 becomes "412.500". No
// stats give an empty list.
QList<YearlyLineTexts> yearlyLines(const PreferenceProgram &program)
{
    QList<YearlyProgramStat> stats = program.stats;
    std::stable_sort(stats.begin(), stats.end(),
                     [](const YearlyProgramStat &a, const YearlyProgramStat &b) { return a.year > b.year; });
    QList<YearlyLineTexts> out;
    for (const YearlyProgramStat &stat : stats) {
        YearlyLineTexts line;
        line.year = QString::number(stat.year) + u" YKS"_s;
        line.rank = stat.successRank ? u"Sıra "_s + formatRank(*stat.successRank) : u"Başarı sırası yok"_s;
        line.score = stat.baseScore ? u"Puan "_s + QString::number(*stat.baseScore, 'f', 3) : u"Puan yok"_s;
        line.quota = stat.quota ? u"Kont. "_s + QString::number(*stat.quota) : u"Kontenjan verisi yok"_s;
        out.append(line);
    }
    return out;
}

ProgramDetailDialog::ProgramDetailDialog(const PreferenceProgram &program, const CounselingCatalog &catalog,
                                         const PreferenceStudentProfile &profile, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"programDetailDialog"_s);
    useDialogFrame(this);
    setWindowTitle(u"Program Ayrıntısı"_s);
    setModal(true);

    // Created without a parent; the scroll area takes ownership in setWidget() below.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    // The right margin keeps the sections clear of the vertical scroll bar, which is always shown.
    column->setContentsMargins(0, 0, 12, 0);
    column->setSpacing(12);

    QLabel *name = wrapped(program.name, 18, QFont::Black, kDark, content);
    name->setObjectName(u"detailName"_s);
    column->addWidget(name);
    QLabel *place = wrapped(catalog.universityName(program.universityId) + u" · "_s + program.city, 13, QFont::Bold,
                            kGrey, content);
    place->setObjectName(u"detailPlace"_s);
    column->addWidget(place);

    // The boxes below are generated from this list, so detailBoxes() reports exactly the texts
    // handed to them, before any eliding. Only an empty faculty is replaced by a dash; other empty
    // values stay empty.
    m_boxes = {
        {u"Program kodu"_s, program.code},
        {u"Puan türü"_s, YksScoreTypeInfo::label(program.scoreType)},
        {u"Program türü"_s, PreferenceProgramLevelInfo::label(program.level)},
        {u"Birim"_s, program.faculty.isEmpty() ? u"-"_s : program.faculty},
        {u"Kontenjan"_s, QString::number(program.currentQuota)},
        {u"Dil"_s, program.educationLanguage},
        {u"Hazırlık"_s, program.hasPreparation ? u"Var"_s : u"Yok"_s},
        {u"Burs"_s, program.scholarship},
    };
    auto *boxes = new QWidget(content);
    auto *flow = new FlowRowLayout(8, boxes);
    // The faculty box is as wide as two normal ones and a gap of 8: 145 + 8 + 145 = 298, and its
    // value may take two lines. It is picked out by its label text, so renaming that label in
    // m_boxes means changing both comparisons here.
    for (const auto &[label, value] : m_boxes)
        flow->addWidget(detailBox(label, value, label == u"Birim" ? 298 : 145, label == u"Birim" ? 2 : 1, boxes));
    column->addWidget(boxes);

    // The same assessment the catalogue rows paint, so with the same profile the list and the
    // dialog agree on the level. The level picks the colours and the result also brings the
    // explanation shown under the badge.
    const PreferenceRiskResult risk = PreferenceRiskService::assess(profile, program);
    const RiskColors colors = riskColors(risk.level);
    auto *riskBox = new QFrame(content);
    riskBox->setObjectName(u"detailRisk"_s);
    QColor edge = colors.text;
    edge.setAlphaF(0.35);
    // The selector names this one frame on purpose. Style sheets pass down to children and QLabel
    // is itself a QFrame, so a plain QFrame rule would draw a border round the message too. The
    // object name above must stay the same as the one in the selector. The border is the level's
    // text colour at 35 percent.
    riskBox->setStyleSheet(u"QFrame#detailRisk { background: %1; border: 1px solid rgba(%2, %3, %4, 35%); border-radius: 10px; }"_s
                               .arg(colors.background.name())
                               .arg(edge.red())
                               .arg(edge.green())
                               .arg(edge.blue()));
    auto *riskLayout = new QVBoxLayout(riskBox);
    riskLayout->setContentsMargins(12, 10, 12, 10);
    riskLayout->setSpacing(8);
    riskLayout->addWidget(new RiskBadge(risk, false, riskBox), 0, Qt::AlignLeft);
    QLabel *message = wrapped(risk.message, 12, QFont::Bold, colors.text, riskBox);
    message->setObjectName(u"detailRiskMessage"_s);
    riskLayout->addWidget(message);
    column->addWidget(riskBox);

    column->addWidget(styledLabel(u"Yıllık veriler"_s, 14, QFont::Black, kDark, content));
    auto *years = new QWidget(content);
    years->setObjectName(u"detailYears"_s);
    auto *grid = new QGridLayout(years);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    // One grid row for each year, newest at the top. Without stats the heading stays and the grid
    // below it is empty.
    const QList<YearlyLineTexts> lines = yearlyLines(program);
    for (int row = 0; row < lines.size(); ++row) {
        const YearlyLineTexts &line = lines.at(row);
        const QStringList cells{line.year, line.rank, line.score, line.quota};
        for (int c = 0; c < 4; ++c) {
            QLabel *cell = styledLabel(cells.at(c), 12, c == 0 ? QFont::Bold : QFont::Normal, kDark, years);
            cell->setObjectName(u"detailYearCell"_s);
            grid->addWidget(cell, row, c);
        }
    }
    // Equal stretch shares the width evenly, so the columns do not depend on how long their texts
    // are. The count has to match the number of cells in a line.
    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, 1);
    column->addWidget(years);

    // Left out entirely when there are none. Unlike the tag in the catalogue row, which has room
    // for the first only, this lists them all, separated by commas.
    if (!program.accreditations.isEmpty()) {
        QStringList texts;
        for (const ProgramAccreditation &a : program.accreditations)
            texts.append(a.text);
        QLabel *accreditations =
            wrapped(u"Akreditasyon: "_s + texts.join(u", "_s), 12, QFont::Bold, QColor(0x16, 0x87, 0x6C), content);
        accreditations->setObjectName(u"detailAccreditations"_s);
        column->addWidget(accreditations);
    }

    // The service turns the programme's condition codes into entries with a description; the loop
    // below keeps the order it returns. With no entries the whole section is left out, including
    // its header and note.
    const QList<PreferenceSpecialConditionDetail> details =
        PreferenceCatalogService::specialConditionDetails(program.specialConditions);
    if (!details.isEmpty()) {
        auto *section = new QFrame(content);
        section->setObjectName(u"specialConditions"_s);
        setBoxStyle(section, kLight, kBorder, 10);
        auto *sectionLayout = new QVBoxLayout(section);
        sectionLayout->setContentsMargins(12, 12, 12, 12);
        sectionLayout->setSpacing(8);
        auto *header = new QHBoxLayout;
        header->addWidget(iconSquare(AppIcon::Checklist, QColor(0x25, 0x63, 0xEB), 26, section));
        header->addWidget(styledLabel(u"Özel Koşullar"_s, 14, QFont::Black, kDark, section));
        header->addStretch(1);
        sectionLayout->addLayout(header);
        // The guide year is part of this literal and is not read from the catalogue, so it has to
        // be edited by hand when the descriptions come from another year's guide.
        sectionLayout->addWidget(wrapped(u"Açıklamalar 2026 ÖSYM tercih kılavuzundan alınmıştır. Tercih dönemindeki son "
                                         u"kılavuz yine kontrol edilmelidir."_s,
                                         12, QFont::Bold, kGrey, section));
        for (const PreferenceSpecialConditionDetail &detail : details) {
            auto *row = new QFrame(section);
            row->setObjectName(u"specialConditionRow"_s);
            setBoxStyle(row, Qt::white, kBorder, 8);
            auto *rowLayout = new QHBoxLayout(row);
            rowLayout->setContentsMargins(8, 8, 8, 8);
            rowLayout->setSpacing(10);
            // Blue marks a code with a known description, amber one without, so the reader can see
            // which conditions still have to be looked up.
            const QColor tagText = detail.hasDescription ? QColor(0x25, 0x63, 0xEB) : QColor(0xD9, 0x77, 0x06);
            const QColor tagFill = detail.hasDescription ? QColor(0xEF, 0xF6, 0xFF) : QColor(0xFF, 0xF7, 0xE8);
            QLabel *code = styledLabel(detail.code, 12, QFont::Black, tagText, row);
            code->setObjectName(u"specialConditionCode"_s);
            code->setAlignment(Qt::AlignCenter);
            code->setFixedWidth(38);
            // setStyleSheet() replaces the whole sheet, so the existing text is carried over to
            // keep what styledLabel() put there. Joining the strings works as long as that text is
            // a plain list of declarations ending in a semicolon, not a rule with a selector.
            code->setStyleSheet(code->styleSheet() + u"background: %1; border-radius: 6px; padding: 4px 0;"_s.arg(tagFill.name()));
            rowLayout->addWidget(code, 0, Qt::AlignTop);
            QLabel *text = wrapped(detail.description, 12, QFont::Normal, kDark, row);
            text->setObjectName(u"specialConditionText"_s);
            rowLayout->addWidget(text, 1);
            sectionLayout->addWidget(row);
        }
        column->addWidget(section);
    }
    // The scroll area stretches the content to its own height when there is room; this takes up
    // the slack so the sections stay together at the top.
    column->addStretch(1);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"detailScroll"_s);
    // Comes after the content's layout is set and filled, since QScrollArea expects the layout to
    // be in place before the widget is handed over.
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // A bar that is always there keeps the width for the content constant, so wrapped texts do not
    // reflow. With no horizontal bar, anything wider than the view would be cut off, hence the
    // wrapping labels.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *close = buttons->addButton(u"Kapat"_s, QDialogButtonBox::AcceptRole);
    close->setObjectName(u"detailClose"_s);
    close->setDefault(true);
    // Connected to the button itself; the box's accepted signal is left unconnected, so one click
    // closes the dialog once. Being the default button, it also answers Enter.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 14);
    layout->addWidget(scroll, 1);
    layout->addWidget(buttons);

    // The height follows the content but stops at 78 percent of the parent window, or of 768
    // without a parent. Without a parent, content of 400 gives 490, while content of 700 would
    // need 790 and is held at 599, with the rest scrolling. The 90 leaves room for the button row
    // and margins, and the 40 in the width is the two side margins of 20. The size hint is read
    // last, when all sections are in place.
    const QWidget *window = parent ? parent->window() : nullptr;
    const int windowHeight = window ? window->height() : 768;
    const int contentHeight = content->sizeHint().height();
    resize(690 + 40, std::min(int(windowHeight * 0.78), contentHeight + 90));
}
