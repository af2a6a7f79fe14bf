/*
 * Builds the modal dialog in which a coach picks one resource and optional dates, and turns the
 * choice into a new progress record. The constructor filters the offered resources and gives each
 * remaining one a row. Typing goes through setQuery to rebuildList, which hides or shows those
 * rows and never recreates them. Checking a row's radio button leads through select to
 * m_selectedId, and submit combines that id with the dates. A caller normally uses ask, which
 * opens the dialog and awaits the record.
 */
#include "pages/resources/assign_resource_dialog.h"

#include "pages/resources/resource_dates.h"
#include "pages/resources/resource_widgets.h"
#include "resources/resource_progress_form.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/dialog_await.h"
#include "widgets/dialog_frame.h"
#include "widgets/elided_label.h"
#include "widgets/layout_support.h"
#include "widgets/page_pieces.h"
#include "widgets/page_symbols.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// One resource of the list: its radio button, name, facts and whose it is. A click anywhere on it
// chooses it.
class AssignLine : public QWidget {
public:
    // Runs `onChosen` whenever the radio button becomes checked, whether by a click on the row,
    // the keyboard or code.
    AssignLine(const CoachResource &resource, QButtonGroup *group, std::function<void()> onChosen,
               QWidget *parent)
        : QWidget(parent), m_onChosen(std::move(onChosen))
    {
        const AppColors &c = appColors();
        // The class has no Q_OBJECT, so rows are found by this object name and then cast with
        // static_cast. No other kind of widget under the list may carry the name.
        setObjectName(u"assignLine"_s);
        setProperty("resourceId", resource.id);
        setCursor(Qt::PointingHandCursor);
        QHBoxLayout *layout = bareRow(this, 12);
        layout->setContentsMargins(12, 10, 14, 10);
        m_radio = new QRadioButton(this);
        m_radio->setObjectName(u"assignRadio"_s);
        m_radio->setAccessibleName(resource.name);
        group->addButton(m_radio);
        // In an exclusive group one choice toggles two buttons, the new one on and the former one
        // off; only the first is a choice.
        connect(m_radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                m_onChosen();
        });
        layout->addWidget(m_radio, 0, Qt::AlignVCenter);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        ElidedLabel *name = elidedText(resource.name, 13, QFont::Bold, resource_colors::dark, this);
        name->setObjectName(u"assignName"_s);
        texts->addWidget(name);
        const QString facts =
            QStringList{resource.examType, resource.lessonName, resource.publisher, resource.totalLabel()}
                .join(u" · "_s);
        ElidedLabel *line = elidedText(facts, 12, QFont::Normal, c.mutedText, this);
        line->setObjectName(u"assignFacts"_s);
        texts->addWidget(line);
        layout->addLayout(texts, 1);
        auto *owner = new QLabel(this);
        owner->setObjectName(resource.isSystem ? u"builtInMark"_s : u"personalMark"_s);
        owner->setToolTip(resource.isSystem ? u"Vestrel Kataloğu"_s : u"Kişisel"_s);
        const QIcon icon = resource.isSystem ? pageSymbolIcon(PageSymbol::Verified, state_colors::green, 20)
                                             : appIcon(AppIcon::User, state_colors::purple);
        owner->setPixmap(icon.pixmap(QSize(20, 20), devicePixelRatioF()));
        layout->addWidget(owner, 0, Qt::AlignVCenter);
    }

    QRadioButton *radio() const { return m_radio; }
    void setSeparated(bool separated)
    {
        m_separated = separated;
        update();
    }

protected:
    // Accepting the press keeps the mouse with this row, so the release arrives here. The default
    // handler would ignore the press and pass it to the parent.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // As with a push button, dragging off the row before letting go cancels the click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_radio->setChecked(true);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The highlight belongs to the row, not to the radio button, so a change of the choice has
        // to repaint the row too; select does that.
        if (m_radio->isChecked())
            p.fillRect(rect(), resource_colors::paleBlue);
        if (m_separated)
            p.fillRect(QRect(0, 0, width(), 1), appColors().border);
    }

private:
    QRadioButton *m_radio = nullptr;
    std::function<void()> m_onChosen;
    bool m_separated = false;
};

} // namespace

// `m_offered` keeps what assignableResources returns for the student's exam type, and the rows
// follow that order. The clock is held by reference and must outlive the dialog.
AssignResourceDialog::AssignResourceDialog(const CoachStudent &student, const QList<CoachResource> &offered,
                                           QWidget *parent, const Clock &clock)
    : QDialog(parent), m_student(student),
      m_offered(assignableResources(offered, QString(), student.examType)), m_clock(clock)
{
    const AppColors &c = appColors();
    setObjectName(u"assignResourceDialog"_s);
    setModal(true);
    useDialogFrame(this);
    setWindowTitle(u"Öğrenciye Kaynak Ata"_s);
    setFixedWidth(kWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 24, 28, 22);
    layout->setSpacing(16);
    auto *title = styledLabel(windowTitle(), 20, QFont::Bold, c.text, this);
    title->setObjectName(u"dialogTitle"_s);
    layout->addWidget(title);

    m_search = new QLineEdit(this);
    m_search->setObjectName(u"assignSearch"_s);
    m_search->setPlaceholderText(u"Kaynak, yayınevi veya ders ara"_s);
    m_search->setClearButtonEnabled(true);
    m_search->addAction(appIcon(AppIcon::Search, c.mutedText), QLineEdit::LeadingPosition);
    connect(m_search, &QLineEdit::textChanged, this, &AssignResourceDialog::setQuery);
    layout->addWidget(m_search);

    auto *box = new QFrame(this);
    box->setObjectName(u"assignListBox"_s);
    box->setFixedHeight(kListHeight);
    // The object name in the selector keeps the border off nested frames, since labels and scroll
    // areas are QFrames as well.
    box->setStyleSheet(
        u"QFrame#assignListBox { background: %1; border: 1px solid %2; border-radius: 12px; }"_s.arg(
            c.surface.name(), c.border.name()));
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(1, 1, 1, 1);
    auto *scroll = new QScrollArea(box);
    scroll->setObjectName(u"assignList"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_lines = new QWidget(scroll);
    m_linesLayout = new QVBoxLayout(m_lines);
    m_linesLayout->setContentsMargins(0, 0, 0, 0);
    m_linesLayout->setSpacing(0);
    scroll->setWidget(m_lines);
    boxLayout->addWidget(scroll);
    layout->addWidget(box);

    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    // Every offered resource gets its line once; a query only hides lines, so the order stays.
    for (const CoachResource &resource : std::as_const(m_offered)) {
        // The lambda runs long after the loop, so it takes its own copy of the id.
        const QString id = resource.id;
        auto *line = new AssignLine(
            resource, m_group, [this, id] { select(id); }, m_lines);
        m_linesLayout->addWidget(line);
    }
    QLabel *empty =
        styledLabel(u"Atanabilecek kaynak bulunamadı."_s, 13, QFont::DemiBold, c.mutedText, m_lines);
    empty->setObjectName(u"assignEmptyText"_s);
    empty->setAlignment(Qt::AlignCenter);
    // 266 of the box's 270 pixels: the text sits in the middle of the list, with room left for
    // border and margins.
    empty->setMinimumHeight(kListHeight - 4);
    m_linesLayout->addWidget(empty);
    // Takes up spare height, so that a few rows stay together at the top.
    m_linesLayout->addStretch(1);

    m_dates = new ResourceDateFields(std::nullopt, std::nullopt, this, m_clock);
    m_dates->setObjectName(u"assignDates"_s);
    layout->addWidget(m_dates);

    m_assign = addDialogActions(this, layout, appIcon(AppIcon::Plus, c.onPrimary), u"Öğrenciye Ata"_s,
                                u"assignButton"_s, this);
    // Enter in the search field must not assign what happens to be selected.
    m_assign->setDefault(false);
    // Both flags have to go, because Enter in a dialog can also trigger an auto-default button
    // that isn't the default.
    m_assign->setAutoDefault(false);
    connect(m_assign, &QPushButton::clicked, this, &AssignResourceDialog::submit);

    // Must come after the rows, the empty text and the button exist, as it touches all of them.
    // Nothing is selected yet, so it also disables the button.
    rebuildList();
    m_search->setFocus();
}

void AssignResourceDialog::setQuery(const QString &query)
{
    m_query = query;
    // When the user types, the field already holds the query. When code calls this, the field is
    // filled with its signals blocked, or textChanged would call back in here and rebuild the list
    // twice.
    if (m_search->text() != query) {
        const QSignalBlocker blocker(m_search);
        m_search->setText(query);
    }
    rebuildList();
}

// Serves both clicks and calls from code. Checking the radio button below fires its toggled signal
// and so enters this method again with the same id; the nested call finds the button checked and
// goes no deeper. The id is not compared with the rows, so callers pass that of a listed resource.
void AssignResourceDialog::select(const QString &resourceId)
{
    m_selectedId = resourceId;
    for (auto *line : m_lines->findChildren<QWidget *>(u"assignLine"_s)) {
        auto *assignLine = static_cast<AssignLine *>(line);
        if (line->property("resourceId").toString() == resourceId && !assignLine->radio()->isChecked())
            assignLine->radio()->setChecked(true);
        // Every row is repainted, because the one that lost the choice must drop its highlight.
        line->update();
    }
    m_assign->setEnabled(true);
}

// Leaves `m_selectedId` alone: a chosen resource that the query hides stays chosen and can still
// be assigned.
void AssignResourceDialog::rebuildList()
{
    m_visible = assignableResources(m_offered, m_query, m_student.examType);
    QSet<QString> shown;
    for (const CoachResource &resource : std::as_const(m_visible))
        shown.insert(resource.id);
    bool first = true;
    for (int i = 0; i < m_linesLayout->count(); ++i) {
        QWidget *widget = m_linesLayout->itemAt(i)->widget();
        // Passes over the stretch, which has no widget, and the empty text, which is handled after
        // the loop.
        if (!widget || widget->objectName() != u"assignLine"_s)
            continue;
        auto *line = static_cast<AssignLine *>(widget);
        const bool visible = shown.contains(line->property("resourceId").toString());
        line->setVisible(visible);
        if (visible) {
            // The line goes above each shown row but the first. With rows A, B and C and A hidden,
            // B gets none and C gets one.
            line->setSeparated(!first);
            first = false;
        }
    }
    m_lines->findChild<QLabel *>(u"assignEmptyText"_s)->setVisible(m_visible.isEmpty());
    m_assign->setEnabled(m_selectedId.has_value());
}

void AssignResourceDialog::submit()
{
    // The button is disabled without a choice, but this method is public and can be called
    // directly.
    if (!m_selectedId)
        return;
    // The result has to be set before accept closes the dialog, since ask reads it as soon as the
    // wait ends.
    m_result = newResourceAssignment(m_student.id, *m_selectedId, m_dates->targetDate(),
                                     m_dates->nextCheckDate(), m_clock);
    accept();
}

// The student and the list are taken by value, but the clock is a reference and must live until
// the dialog has closed.
QCoro::Task<std::optional<StudentResourceProgress>> AssignResourceDialog::ask(QWidget *parent,
                                                                              CoachStudent student,
                                                                              QList<CoachResource> offered,
                                                                              const Clock &clock)
{
    // The pointer turns null if the dialog is destroyed during the wait, for example along with
    // its parent; the answer is then none.
    QPointer<AssignResourceDialog> dialog = new AssignResourceDialog(student, offered, parent, clock);
    // The result is read before openAndWait's deleteLater has run.
    auto closed = openAndWait(dialog);
    co_await closed;
    // This result() hides QDialog's integer one and gives the record, which stays empty unless
    // submit ran.
    co_return dialog ? dialog->result() : std::nullopt;
}
