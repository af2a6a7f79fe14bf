#include "pages/panel/coach_panel_sidebar.h"

#include "pages/panel/coach_panel_style.h"
#include "panel/student_list_service.h"
#include "theme/app_branding.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/attention_badge.h"
#include "widgets/background_turns.h"
#include "widgets/elided_label.h"
#include "widgets/layout_support.h"

#include <QElapsedTimer>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QHash>
#include <QImage>
#include <QPaintEvent>
#include <QHBoxLayout>
#include <QMultiHash>
#include <QKeyEvent>
#include <QLayoutItem>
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

// The tiles' look, set once on the column that holds them all rather than on every tile.
const QString &tileSheet()
{
    static const QString sheet = panel_style::sheet(uR"CSS(
QFrame#studentTileBox { background: @surface; border: 1px solid @border; border-radius: 12px; }
QFrame#studentTileBox[selected="true"] { background: @container; border: 1px solid @primary; }
QLabel#studentTileAvatar { background: @subtle; color: @text; border: 1px solid @border; border-radius: 10px;
                           font-weight: 800; font-size: 13px; }
QLabel#studentTileAvatar[selected="true"] { background: @primary; color: white; border: 1px solid @primary; }
)CSS"_s) + AttentionBadge::sheetFor(u"tileAttentionBadge"_s);
    return sheet;
}

// The soft shadow under a tile's box, as a drop shadow effect on the box draws it (blur 10, one
// pixel down, a faint slate), made once per box size with the effect's own blur. The column paints
// it behind every box: an effect on each tile had every tile paint itself into an image of its own
// and blur it whenever it was drawn.
constexpr int kShadowBlur = 10;
constexpr int kShadowOffset = 1;
constexpr int kShadowReach = kShadowBlur + kShadowOffset;

QPixmap tileShadow(QSize box, qreal ratio)
{
    static QHash<QString, QPixmap> made;
    const QString key = u"%1x%2@%3"_s.arg(box.width()).arg(box.height()).arg(ratio);
    if (const auto found = made.constFind(key); found != made.constEnd())
        return *found;
    const QRectF shape(0, 0, box.width(), box.height());
    QPainterPath path;
    path.addRoundedRect(shape, 12, 12);
    QGraphicsScene scene;
    auto *item = scene.addPath(path, Qt::NoPen, Qt::black);
    auto *shadow = new QGraphicsDropShadowEffect;
    shadow->setBlurRadius(kShadowBlur);
    shadow->setOffset(0, kShadowOffset);
    shadow->setColor(QColor(15, 23, 42, 16));
    item->setGraphicsEffect(shadow);
    const QRectF area = shape.adjusted(-kShadowReach, -kShadowReach, kShadowReach, kShadowReach);
    QImage image((area.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        scene.render(&painter, QRectF(QPointF(0, 0), area.size()), area);
        // Only the shadow: the box itself is drawn over it by the tile.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.translate(-area.topLeft());
        painter.fillPath(path, Qt::black);
    }
    QPixmap out = QPixmap::fromImage(image);
    made.insert(key, out);
    return out;
}

// The column of the student list. Tiles are all alike in height and stand one under the other, so
// they are placed by hand: a layout would ask each of hundreds of tiles for its size at every
// change of the search.
class TileColumn : public QWidget {
public:
    static constexpr int kSpacing = 2;
    // Room right of each tile for the shadow under its box.
    static constexpr int kRightMargin = 4;
    static constexpr int kBottomMargin = 4;
    // How far a tile reaches right of its box (the badge and the shadow room): the column reaches as
    // far into the sidebar's margin, so the boxes end where the button and the search field do.
    static constexpr int kOverhang = kRightMargin + kBadgeOverlap;

    explicit TileColumn(QWidget *parent) : QWidget(parent)
    {
        setStyleSheet(tileSheet());
        // The list grows a few tiles a turn while it fills: only what it gained is painted, the
        // shadows of the tiles in it included.
        repaintOnlyGrowth(this);
    }

    // The tiles to show, top to bottom; the others are hidden by the caller.
    void place(QList<StudentTile *> tiles)
    {
        m_tiles = std::move(tiles);
        arrange();
        updateGeometry();
    }

    QSize sizeHint() const override { return {width(), contentHeight()}; }
    QSize minimumSizeHint() const override { return {0, contentHeight()}; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        arrange();
    }

    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        for (StudentTile *tile : std::as_const(m_tiles)) {
            const QRect box = tile->boxGeometry().translated(tile->pos());
            const QRect shadow = box.adjusted(-kShadowReach, -kShadowReach, kShadowReach, kShadowReach);
            if (tile->isVisible() && event->rect().intersects(shadow))
                painter.drawPixmap(shadow.topLeft(), tileShadow(box.size(), devicePixelRatioF()));
        }
    }

private:
    // Every tile is as high as the first: asking each of hundreds for its size hint laid their
    // texts out at every step of filling the list.
    int tileHeight() const { return m_tiles.isEmpty() ? 0 : m_tiles.first()->sizeHint().height(); }

    int contentHeight() const
    {
        if (m_tiles.isEmpty())
            return 0;
        return int(m_tiles.size()) * (tileHeight() + kSpacing) - kSpacing + kBottomMargin;
    }

    void arrange()
    {
        int y = 0;
        const int w = std::max(0, width() - kRightMargin);
        const int h = tileHeight();
        for (StudentTile *tile : std::as_const(m_tiles)) {
            const QRect place(0, y, w, h);
            if (tile->geometry() != place)
                tile->setGeometry(place);
            y += h + kSpacing;
        }
    }

    QList<StudentTile *> m_tiles;
};

// The list's place in the sidebar's column, widened to the right by the tiles' overhang.
class OverhangItem : public QWidgetItem {
public:
    using QWidgetItem::QWidgetItem;
    void setGeometry(const QRect &rect) override { QWidgetItem::setGeometry(rect.adjusted(0, 0, TileColumn::kOverhang, 0)); }
};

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
    // The clipped image and its rings cost a few milliseconds: drawn once for each size.
    m_drawing.draw(painter, this, rect(), quint64(m_size), [this](QPainter &into) { paintMark(into); });
}

void BrandMark::paintMark(QPainter &painter)
{
    const QColor accent = appColors().primary;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF circle((width() - m_size) / 2.0, 3, m_size, m_size);

    // The soft accent shadow: a few widening, fading rings under the circle.
    for (int i = 4; i >= 1; --i) {
        QColor shade = accent;
        shade.setAlphaF(0.05);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        painter.drawEllipse(circle.translated(0, 2 + i).adjusted(-i * 0.6, -i * 0.6, i * 0.6, i * 0.6));
    }

    const QSize pixels = circle.size().toSize() * devicePixelRatioF();
    const QImage source = brandingImage(qMax(pixels.width(), pixels.height()));
    const QPixmap image = source.isNull() ? QPixmap()
                                          : QPixmap::fromImage(source.scaled(pixels, Qt::KeepAspectRatioByExpanding,
                                                                             Qt::SmoothTransformation));
    QPainterPath clip;
    clip.addEllipse(circle);
    painter.save();
    painter.setClipPath(clip);
    if (!image.isNull()) {
        painter.drawPixmap(circle.toRect(), image);
    } else {
        // Without the image (a build without the branding asset) the mark stays recognisable.
        painter.fillRect(circle, accent);
        QFont font = this->font();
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
                         std::function<void(const QString &)> onTap, QWidget *parent)
    : QWidget(parent), m_onTap(std::move(onTap))
{
    setObjectName(u"studentTile"_s);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, kBadgeOverlap, kBadgeOverlap, 0);
    m_box = new QFrame(this);
    m_box->setObjectName(u"studentTileBox"_s);
    outer->addWidget(m_box);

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

    // Its look comes with the column's sheet.
    m_badge = new AttentionBadge(0, this, u"tileAttentionBadge"_s);
    setStudent(student, selected, attentionCount);
}

StudentTile::Shown StudentTile::shownOf(const CoachStudent &student)
{
    return {student.id, student.name, student.examType, student.selectedField, student.examYear, student.grade};
}

void StudentTile::setStudent(const CoachStudent &student, bool selected, int attentionCount)
{
    Shown shown = shownOf(student);
    const bool sameTexts = m_drawn && shown == m_shown;
    if (sameTexts && m_selected == selected && m_badge->count() == attentionCount)
        return;
    m_shown = std::move(shown);
    setProperty("studentId", m_shown.id);
    if (!sameTexts) {
        m_avatar->setText(StudentListService::initials(student.name));
        m_name->setText(student.name.trimmed());
        m_examLine->setText(StudentListService::examLine(student));
        QPalette palette = m_examLine->palette();
        palette.setColor(QPalette::WindowText, warnsMissingYear() ? panel_style::warning() : appColors().mutedText);
        m_examLine->setPalette(palette);
    }
    QPalette namePalette = m_name->palette();
    namePalette.setColor(QPalette::WindowText, selected ? appColors().primary : appColors().text);
    m_name->setPalette(namePalette);
    if (m_selected != selected || !m_drawn) {
        m_selected = selected;
        m_box->setProperty("selected", selected);
        m_avatar->setProperty("selected", selected);
        // Not polished yet, a new tile takes its look when it is first shown.
        if (m_box->testAttribute(Qt::WA_WState_Polished)) {
            panel_style::repolish(m_box);
            panel_style::repolish(m_avatar);
        }
    }
    if (m_badge->count() != attentionCount || !m_drawn) {
        m_badge->setCount(attentionCount);
        placeBadge();
    }
    m_drawn = true;
}

QRect StudentTile::boxGeometry() const { return m_box->geometry(); }

QString StudentTile::initialsText() const { return m_avatar->text(); }
QString StudentTile::nameText() const { return m_name->text(); }
QString StudentTile::examLineText() const { return m_examLine->text(); }

void StudentTile::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap(m_shown.id);
}

void StudentTile::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && m_onTap) {
        m_onTap(m_shown.id);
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

StudentSidebar::StudentSidebar(StudentSidebarCallbacks callbacks, QWidget *parent)
    : QFrame(parent), m_callbacks(std::move(callbacks))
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
    m_listBody = new TileColumn(m_listScroll);
    m_listScroll->setWidget(m_listBody);
    m_emptyLabel = new QLabel(u"Liste boş"_s, m_listStack);
    m_emptyLabel->setObjectName(u"emptyListLabel"_s);
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_listStack->addWidget(m_listScroll);
    m_listStack->addWidget(m_emptyLabel);
    m_layout->addItem(new OverhangItem(m_listStack));
    m_layout->setStretch(m_layout->count() - 1, 1);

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
    // The focused border is a pixel thicker than the plain one; the padding gives that pixel back,
    // so the field keeps its size and its text its place as the focus comes and goes.
    m_search->setStyleSheet(shortWindow ? u"QLineEdit#studentSearch { padding: 4px 8px; }"
                                          u" QLineEdit#studentSearch:focus { padding: 3px 7px; }"_s
                                        : u"QLineEdit#studentSearch { padding: 7px 10px; }"
                                          u" QLineEdit#studentSearch:focus { padding: 6px 9px; }"_s);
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
    const QString count = QString::number(inputs.totalCount);
    if (m_count->text() != count)
        m_count->setText(count);
    if (m_storageNote->text() != inputs.storageNote)
        m_storageNote->setText(inputs.storageNote);
    m_inputs = inputs;
    // While the background turns are still filling the list, a redraw leaves the tiles still to
    // come to them: made here, they would add a turn's budget to the redraw's own frame.
    if (!reconcileTiles(!m_fillPending) && !m_fillPending) {
        m_fillPending = true;
        background_turns::post(this, [this] { return continueFilling(); });
    }
    const bool anyShown = std::find(inputs.shown.begin(), inputs.shown.end(), true) != inputs.shown.end();
    m_listStack->setCurrentWidget(anyShown ? static_cast<QWidget *>(m_listScroll) : m_emptyLabel);
}

bool StudentSidebar::continueFilling()
{
    m_fillPending = !reconcileTiles();
    return m_fillPending;
}

bool StudentSidebar::reconcileTiles(bool makeTiles)
{
    // A new tile costs a millisecond or more (its style is worked out when it is first shown): they
    // are made a few at a time, each batch well inside a frame, the rest in the window's later
    // background turns.
    constexpr qint64 kBudgetNs = qint64(background_turns::kTurnBudgetMs) * 1'000'000;
    QElapsedTimer spent;
    spent.start();

    // Tiles are reused by student id, so a redraw keeps focus and hover where they are.
    QMultiHash<QString, StudentTile *> available;
    available.reserve(m_tiles.size());
    for (const QPointer<StudentTile> &tile : std::as_const(m_tiles))
        if (tile)
            available.insert(tile->studentId(), tile);
    // Read through a const view: the lists are shared with the panel's state, and a non-const index
    // would copy all 200 students.
    const StudentSidebarInputs &inputs = m_inputs;
    QList<QPointer<StudentTile>> ordered;
    ordered.reserve(inputs.students.size());
    bool complete = true;
    bool madeOne = false;
    for (qsizetype i = 0; i < inputs.students.size(); ++i) {
        const CoachStudent &student = inputs.students[i];
        const bool selected = inputs.selectedStudentId && *inputs.selectedStudentId == student.id;
        const int attention = i < inputs.attentionCounts.size() ? inputs.attentionCounts[i] : 0;
        const bool shown = i >= inputs.shown.size() || inputs.shown[i];
        StudentTile *tile = nullptr;
        if (const auto found = available.find(student.id); found != available.end()) {
            tile = *found;
            available.erase(found);
        }
        qint64 madeAt = -1;
        if (tile) {
            tile->setStudent(student, selected, attention);
        } else {
            // The first tile of a turn is always made, so that the list fills; a further one only
            // when one like the last still fits the turn.
            if (!makeTiles || (madeOne && (spent.nsecsElapsed() + m_lastTileNs >= kBudgetNs ||
                                           !background_turns::hasTimeFor(m_lastTileNs)))) {
                complete = false;
                continue;
            }
            madeAt = spent.nsecsElapsed();
            tile = new StudentTile(student, selected, attention, [this](const QString &studentId) {
                tapStudent(studentId);
            }, m_listBody);
            tile->hide();
            madeOne = true;
        }
        if (tile->isHidden() == shown)
            tile->setVisible(shown);
        if (madeAt >= 0)
            m_lastTileNs = spent.nsecsElapsed() - madeAt;
        ordered.append(tile);
    }
    for (StudentTile *tile : std::as_const(available)) {
        tile->hide();
        tile->deleteLater();
    }
    // The column is arranged again only when the tiles shown or their order changed.
    QList<StudentTile *> shownTiles;
    for (const QPointer<StudentTile> &tile : std::as_const(ordered))
        if (!tile->isHidden())
            shownTiles.append(tile);
    if (ordered != m_tiles || shownTiles != m_shownTiles) {
        m_tiles = ordered;
        m_shownTiles = shownTiles;
        static_cast<TileColumn *>(m_listBody)->place(shownTiles);
    }
    return complete;
}

void StudentSidebar::tapStudent(const QString &studentId)
{
    if (!m_callbacks.onSelectStudent)
        return;
    for (const CoachStudent &student : std::as_const(m_inputs.students)) {
        if (student.id == studentId) {
            m_callbacks.onSelectStudent(student);
            return;
        }
    }
}

QList<StudentTile *> StudentSidebar::tiles() const
{
    QList<StudentTile *> out;
    for (const QPointer<StudentTile> &tile : m_tiles)
        if (tile && !tile->isHidden())
            out.append(tile);
    return out;
}
