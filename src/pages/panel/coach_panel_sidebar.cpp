#include "pages/panel/coach_panel_sidebar.h"

#include "pages/panel/coach_panel_style.h"
#include "notes/coach_note_service.h"
#include "panel/student_list_service.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/attention_badge.h"
#include "widgets/elided_label.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kBadgeOverlap = 6;

const QString &brandImagePath()
{
    static const QString path = u":/assets/branding/master_ves_app_icon.png"_s;
    return path;
}

QString tileSheet()
{
    return panel_style::sheet(uR"CSS(
QFrame#studentTileBox { background: @surface; border: 1px solid @border; border-radius: 12px; }
QFrame#studentTileBox[selected="true"] { background: @container; border: 1px solid @primary; }
QLabel#studentTileAvatar { background: @subtle; color: @text; border: 1px solid @border; border-radius: 10px;
                           font-weight: 800; font-size: 13px; }
QLabel#studentTileAvatar[selected="true"] { background: @primary; color: white; border: 1px solid @primary; }
)CSS"_s);
}

QString sidebarSheet()
{
    return panel_style::sheet(uR"CSS(
QFrame#studentSidebar { background: @sidebar; border: none; border-right: 1px solid @border; }
QLabel#wordmarkDark { color: @text; font-size: 24px; font-weight: 900; }
QLabel#wordmarkAccent { color: @primary; font-size: 24px; font-weight: 900; }
QFrame#sidebarDivider { background: @border; border: none; min-height: 1px; max-height: 1px; }
QPushButton[sidebarEntry="true"] { text-align: left; background: transparent; color: @text; border: 1px solid transparent;
                                   border-radius: 10px; padding: 8px 12px; font-weight: 600; }
QPushButton[sidebarEntry="true"]:hover { background: @surface; border: 1px solid @border; }
QPushButton[sidebarEntry="true"][active="true"] { background: @container; color: @primary; border: 1px solid @primary; font-weight: 700; }
QLabel#studentListHeader { color: @text; font-weight: 800; font-size: 13px; }
QLabel#studentCount { background: @container; color: @primary; border: none; border-radius: 10px;
                      min-height: 20px; max-height: 20px; min-width: 12px; padding: 0 8px; font-weight: 800; font-size: 11px; }
QLabel#emptyListLabel { color: @muted; font-size: 13px; }
QFrame#storageNoteBox { background: @surface; border: 1px solid @border; border-radius: 10px; }
QFrame#storageNoteBox QLabel { background: transparent; border: none; color: @muted; font-size: 12px; }
QPushButton#signOutButton { text-align: left; background: transparent; border: none; color: @muted;
                            padding: 8px 10px; font-weight: 600; }
QPushButton#signOutButton:hover { background: @surface; color: @text; border-radius: 10px; }
QLineEdit#studentSearch { background: @surface; }
QLabel#workspaceEmail { color: @muted; font-size: 12px; }
)CSS"_s);
}

QPushButton *sidebarEntry(const QString &objectName, AppIcon icon, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(appIcon(icon, appColors().primary), text, parent);
    button->setObjectName(objectName);
    button->setProperty("sidebarEntry", true);
    button->setIconSize(QSize(18, 18));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void setActive(QWidget *widget, bool active)
{
    if (widget->property("active").toBool() == active && widget->property("active").isValid())
        return;
    widget->setProperty("active", active);
    panel_style::repolish(widget);
}

QLabel *iconLabel(AppIcon icon, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(appIcon(icon, color).pixmap(size, size));
    label->setFixedSize(size, size);
    return label;
}

} // namespace

// ---------------------------------------------------------------------------------------------

BrandMark::BrandMark(int size, QWidget *parent) : QWidget(parent)
{
    setObjectName(u"brandMark"_s);
    setDiameter(size);
}

void BrandMark::setDiameter(int size)
{
    m_size = size;
    // Room for the ring and the shadow below.
    setFixedSize(size + 8, size + 12);
    update();
}

QSize BrandMark::sizeHint() const
{
    return QSize(m_size + 8, m_size + 12);
}

void BrandMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF circle((width() - m_size) / 2.0, 3, m_size, m_size);
    QColor accent = appColors().primary;

    // The soft accent shadow: a few widening, fading rings under the circle.
    for (int i = 4; i >= 1; --i) {
        QColor shade = accent;
        shade.setAlphaF(0.05);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        painter.drawEllipse(circle.translated(0, 2 + i).adjusted(-i * 0.6, -i * 0.6, i * 0.6, i * 0.6));
    }

    static const QPixmap image(brandImagePath());
    QPainterPath clip;
    clip.addEllipse(circle);
    painter.save();
    painter.setClipPath(clip);
    if (!image.isNull()) {
        painter.drawPixmap(circle.toRect(), image.scaled(circle.size().toSize() * devicePixelRatioF(),
                                                         Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    } else {
        // Without the image (a build without the branding asset) the mark stays recognisable.
        painter.fillRect(circle, accent);
        QFont font = painter.font();
        font.setPixelSize(int(m_size * 0.5));
        font.setWeight(QFont::Black);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(circle, Qt::AlignCenter, u"V"_s);
    }
    painter.restore();

    QColor ring = accent;
    ring.setAlphaF(0.28);
    painter.setPen(QPen(ring, 2.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
}

// ---------------------------------------------------------------------------------------------

StudentTile::StudentTile(const CoachStudent &student, bool selected, int attentionCount,
                         std::function<void(const CoachStudent &)> onTap, QWidget *parent)
    : QWidget(parent), m_onTap(std::move(onTap))
{
    setObjectName(u"studentTile"_s);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setStyleSheet(tileSheet());

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, kBadgeOverlap, kBadgeOverlap, 0);
    m_box = new QFrame(this);
    m_box->setObjectName(u"studentTileBox"_s);
    outer->addWidget(m_box);
    panel_style::addSoftShadow(m_box, 10, 1, 16);

    auto *row = new QHBoxLayout(m_box);
    row->setContentsMargins(10, 9, 12, 9);
    row->setSpacing(10);
    m_avatar = new QLabel(m_box);
    m_avatar->setObjectName(u"studentTileAvatar"_s);
    m_avatar->setTextFormat(Qt::PlainText);
    m_avatar->setAlignment(Qt::AlignCenter);
    m_avatar->setFixedSize(36, 36);
    row->addWidget(m_avatar, 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    m_name = new ElidedLabel(QString(), 1, m_box);
    m_name->setObjectName(u"studentTileName"_s);
    QFont nameFont = m_name->font();
    nameFont.setWeight(QFont::Bold);
    m_name->setFont(nameFont);
    m_examLine = new ElidedLabel(QString(), 1, m_box);
    m_examLine->setObjectName(u"studentTileExamLine"_s);
    QFont lineFont = m_examLine->font();
    lineFont.setPixelSize(12);
    m_examLine->setFont(lineFont);
    texts->addWidget(m_name);
    texts->addWidget(m_examLine);
    row->addLayout(texts, 1);

    m_badge = new AttentionBadge(0, this);
    m_badge->setObjectName(u"tileAttentionBadge"_s);
    m_badge->setStyleSheet(m_badge->styleSheet().replace(u"#attentionBadge"_s, u"#tileAttentionBadge"_s));
    setStudent(student, selected, attentionCount);
}

void StudentTile::setStudent(const CoachStudent &student, bool selected, int attentionCount)
{
    m_student = student;
    setProperty("studentId", student.id);
    m_avatar->setText(StudentListService::initials(student.name));
    m_name->setText(student.name.trimmed());
    m_examLine->setText(StudentListService::examLine(student));
    QPalette palette = m_examLine->palette();
    palette.setColor(QPalette::WindowText, warnsMissingYear() ? panel_style::warning() : appColors().mutedText);
    m_examLine->setPalette(palette);
    QPalette namePalette = m_name->palette();
    namePalette.setColor(QPalette::WindowText, selected ? appColors().primary : appColors().text);
    m_name->setPalette(namePalette);
    if (m_selected != selected || !m_box->property("selected").isValid()) {
        m_selected = selected;
        m_box->setProperty("selected", selected);
        m_avatar->setProperty("selected", selected);
        panel_style::repolish(m_box);
        panel_style::repolish(m_avatar);
    }
    m_badge->setCount(attentionCount);
    placeBadge();
}

QString StudentTile::initialsText() const { return m_avatar->text(); }
QString StudentTile::nameText() const { return m_name->text(); }
QString StudentTile::examLineText() const { return m_examLine->text(); }

void StudentTile::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap(m_student);
}

void StudentTile::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && m_onTap) {
        m_onTap(m_student);
        return;
    }
    QWidget::keyPressEvent(event);
}

void StudentTile::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeBadge();
}

void StudentTile::placeBadge()
{
    m_badge->adjustSize();
    m_badge->move(width() - m_badge->width(), 0);
    m_badge->raise();
}

// ---------------------------------------------------------------------------------------------

StudentSidebar::StudentSidebar(StudentSidebarCallbacks callbacks, const Clock &clock, QWidget *parent)
    : QFrame(parent), m_callbacks(std::move(callbacks)), m_clock(clock)
{
    setObjectName(u"studentSidebar"_s);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(sidebarSheet());
    const AppColors &colors = appColors();

    m_layout = new QVBoxLayout(this);

    auto *brand = new QVBoxLayout;
    brand->setSpacing(4);
    m_brand = new BrandMark(60, this);
    brand->addWidget(m_brand, 0, Qt::AlignHCenter);
    auto *wordmark = new QHBoxLayout;
    wordmark->setSpacing(0);
    wordmark->addStretch(1);
    auto *dark = new QLabel(u"Ves"_s, this);
    dark->setObjectName(u"wordmarkDark"_s);
    auto *accent = new QLabel(u"trel"_s, this);
    accent->setObjectName(u"wordmarkAccent"_s);
    wordmark->addWidget(dark);
    wordmark->addWidget(accent);
    wordmark->addStretch(1);
    brand->addLayout(wordmark);
    m_layout->addLayout(brand);

    auto *divider = new QFrame(this);
    divider->setObjectName(u"sidebarDivider"_s);
    m_layout->addWidget(divider);

    m_calendarEntry = sidebarEntry(u"calendarEntry"_s, AppIcon::Calendar, u"Randevu Takvimi"_s, this);
    m_libraryEntry = sidebarEntry(u"libraryEntry"_s, AppIcon::Library, u"Kaynak Kütüphanesi"_s, this);
    m_layout->addWidget(m_calendarEntry);
    m_layout->addWidget(m_libraryEntry);

    m_addStudent = new QPushButton(appIcon(AppIcon::Plus, colors.onPrimary), u"Öğrenci Ekle"_s, this);
    m_addStudent->setObjectName(u"addStudentButton"_s);
    m_addStudent->setProperty(kThemeRoleProperty, u"primary"_s);
    m_addStudent->setCursor(Qt::PointingHandCursor);
    m_layout->addWidget(m_addStudent);

    m_search = new QLineEdit(this);
    m_search->setObjectName(u"studentSearch"_s);
    m_search->setPlaceholderText(u"Öğrenci ara"_s);
    m_search->addAction(appIcon(AppIcon::Search, colors.mutedText), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    m_layout->addWidget(m_search);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(2, 4, 2, 0);
    auto *title = new QLabel(u"Öğrenciler"_s, this);
    title->setObjectName(u"studentListHeader"_s);
    m_count = new QLabel(u"0"_s, this);
    m_count->setObjectName(u"studentCount"_s);
    m_count->setTextFormat(Qt::PlainText);
    m_count->setAlignment(Qt::AlignCenter);
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(m_count);
    m_layout->addLayout(header);

    m_listStack = new QStackedWidget(this);
    m_listStack->setObjectName(u"studentListStack"_s);
    m_listScroll = new QScrollArea(m_listStack);
    m_listScroll->setObjectName(u"studentList"_s);
    m_listScroll->setWidgetResizable(true);
    m_listScroll->setFrameShape(QFrame::NoFrame);
    m_listScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listBody = new QWidget(m_listScroll);
    m_listLayout = new QVBoxLayout(m_listBody);
    m_listLayout->setContentsMargins(0, 0, 4, 4);
    m_listLayout->setSpacing(2);
    m_listLayout->addStretch(1);
    m_listScroll->setWidget(m_listBody);
    m_emptyLabel = new QLabel(u"Liste boş"_s, m_listStack);
    m_emptyLabel->setObjectName(u"emptyListLabel"_s);
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_listStack->addWidget(m_listScroll);
    m_listStack->addWidget(m_emptyLabel);
    m_layout->addWidget(m_listStack, 1);

    auto *noteBox = new QFrame(this);
    noteBox->setObjectName(u"storageNoteBox"_s);
    auto *noteRow = new QHBoxLayout(noteBox);
    noteRow->setContentsMargins(10, 8, 10, 8);
    noteRow->setSpacing(8);
    noteRow->addWidget(iconLabel(AppIcon::Shield, colors.primary, 16, noteBox), 0, Qt::AlignVCenter);
    m_storageNote = new QLabel(noteBox);
    m_storageNote->setObjectName(u"storageNote"_s);
    m_storageNote->setTextFormat(Qt::PlainText);
    m_storageNote->setWordWrap(true);
    noteRow->addWidget(m_storageNote, 1);
    m_layout->addWidget(noteBox);

    m_email = new QLabel(this);
    m_email->setObjectName(u"workspaceEmail"_s);
    m_email->setTextFormat(Qt::PlainText);
    m_email->setContentsMargins(4, 0, 4, 0);
    // A long address is cut at the sidebar's edge; the tooltip has all of it.
    m_email->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_email->hide();
    m_layout->addWidget(m_email);

    m_signOut = new QPushButton(appIcon(AppIcon::SignOut, colors.mutedText), u"Çıkış yap"_s, this);
    m_signOut->setObjectName(u"signOutButton"_s);
    m_signOut->setCursor(Qt::PointingHandCursor);
    m_layout->addWidget(m_signOut);

    connect(m_calendarEntry, &QPushButton::clicked, this, [this] {
        if (m_callbacks.onOpenCalendar)
            m_callbacks.onOpenCalendar();
    });
    connect(m_libraryEntry, &QPushButton::clicked, this, [this] {
        if (m_callbacks.onOpenLibrary)
            m_callbacks.onOpenLibrary();
    });
    connect(m_addStudent, &QPushButton::clicked, this, [this] {
        if (m_callbacks.onAddStudent)
            m_callbacks.onAddStudent();
    });
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_callbacks.onSearchChanged)
            m_callbacks.onSearchChanged(text);
    });
    connect(m_signOut, &QPushButton::clicked, this, [this] {
        if (m_callbacks.onSignOut)
            m_callbacks.onSignOut();
    });

    applyDensity(false);
}

void StudentSidebar::setCoachEmail(const QString &email)
{
    m_email->setText(email);
    m_email->setToolTip(email);
    m_email->setVisible(!email.isEmpty());
}

void StudentSidebar::applyDensity(bool shortWindow)
{
    if (m_shortWindow == shortWindow)
        return;
    m_shortWindow = shortWindow;
    m_brand->setDiameter(shortWindow ? 40 : 60);
    m_layout->setContentsMargins(shortWindow ? 12 : 16, shortWindow ? 10 : 18, shortWindow ? 12 : 16,
                                 shortWindow ? 8 : 14);
    m_layout->setSpacing(shortWindow ? 6 : 10);
    m_search->setStyleSheet(shortWindow ? u"QLineEdit#studentSearch { padding: 4px 8px; }"_s
                                        : u"QLineEdit#studentSearch { padding: 7px 10px; }"_s);
}

void StudentSidebar::setInputs(const StudentSidebarInputs &inputs)
{
    applyDensity(inputs.shortWindow);
    setActive(m_calendarEntry, inputs.calendarOpen);
    setActive(m_libraryEntry, inputs.libraryOpen);
    if (m_search->text() != inputs.searchText) {
        const QSignalBlocker quiet(m_search);
        m_search->setText(inputs.searchText);
    }
    m_count->setText(QString::number(inputs.totalCount));
    m_storageNote->setText(inputs.storageNote);
    rebuildTiles(inputs);
    m_listStack->setCurrentWidget(inputs.students.isEmpty() ? static_cast<QWidget *>(m_emptyLabel) : m_listScroll);
}

void StudentSidebar::rebuildTiles(const StudentSidebarInputs &inputs)
{
    // Tiles are reused by student id, so a redraw keeps focus and hover where they are.
    QHash<QString, QList<QPointer<StudentTile>>> available;
    for (const QPointer<StudentTile> &tile : std::as_const(m_tiles))
        if (tile)
            available[tile->student().id].append(tile);
    // Take the tiles out (keeping the closing stretch) and put them back in list order.
    while (m_listLayout->count() > 1)
        delete m_listLayout->takeAt(0);
    QList<QPointer<StudentTile>> used;
    for (const CoachStudent &student : inputs.students) {
        const bool selected = inputs.selectedStudentId && *inputs.selectedStudentId == student.id;
        const int attention = CoachNoteService::attentionCount(student.coachNotes, m_clock);
        QList<QPointer<StudentTile>> &free = available[student.id];
        StudentTile *tile = nullptr;
        while (!tile && !free.isEmpty())
            tile = free.takeFirst();
        if (tile) {
            tile->setStudent(student, selected, attention);
        } else {
            tile = new StudentTile(student, selected, attention, [this](const CoachStudent &tapped) {
                if (m_callbacks.onSelectStudent)
                    m_callbacks.onSelectStudent(tapped);
            }, m_listBody);
        }
        m_listLayout->insertWidget(int(used.size()), tile);
        tile->show();
        used.append(tile);
    }
    for (const QList<QPointer<StudentTile>> &unused : std::as_const(available)) {
        for (const QPointer<StudentTile> &tile : unused) {
            if (tile) {
                tile->hide();
                tile->deleteLater();
            }
        }
    }
    m_tiles = used;
}

QList<StudentTile *> StudentSidebar::tiles() const
{
    QList<StudentTile *> out;
    for (int i = 0; i < m_listLayout->count(); ++i)
        if (auto *tile = qobject_cast<StudentTile *>(m_listLayout->itemAt(i)->widget()))
            out.append(tile);
    return out;
}
