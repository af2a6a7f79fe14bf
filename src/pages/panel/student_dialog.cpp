#include "pages/panel/student_dialog.h"

#include "base/json_support.h"
#include "catalog/exam_curriculum_service.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/choice_dialog.h"
#include "widgets/dialog_frame.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>

#include <cmath>

namespace {

const QStringList &examTypes()
{
    static const QStringList types{QStringLiteral("LGS"), QStringLiteral("TYT"), QStringLiteral("AYT"),
                                   QStringLiteral("TYT + AYT"), QStringLiteral("KPSS")};
    return types;
}

const QStringList &fields()
{
    static const QStringList list{QStringLiteral("Sayısal"), QStringLiteral("Eşit Ağırlık"), QStringLiteral("Sözel")};
    return list;
}

bool hasField(const QString &examType)
{
    return examType == QStringLiteral("AYT") || examType == QStringLiteral("TYT + AYT");
}

// A field with its caption above it.
QWidget *captioned(const QString &caption, QWidget *field, QWidget *parent, QLabel *below = nullptr)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *label = new QLabel(caption, box);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, appColors().mutedText);
    label->setPalette(palette);
    layout->addWidget(label);
    layout->addWidget(field);
    if (below)
        layout->addWidget(below);
    return box;
}

} // namespace

StudentDialog::StudentDialog(std::optional<CoachStudent> student, QWidget *parent, const Clock &clock)
    : QDialog(parent), m_student(std::move(student)), m_clock(clock)
{
    setObjectName(QStringLiteral("studentDialog"));
    setModal(true);
    useDialogFrame(this);
    setWindowTitle(m_student ? QStringLiteral("Öğrenciyi Düzenle") : QStringLiteral("Öğrenci Ekle"));
    setFixedWidth(560);
    const CoachStudent initial = m_student ? *m_student : CoachStudent::empty(m_clock);
    m_chosenField = initial.selectedField;

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto *content = new QWidget(scroll);
    scroll->setWidget(content);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(28, 24, 28, 22);
    layout->setSpacing(14);

    auto *title = new QLabel(windowTitle(), content);
    title->setObjectName(QStringLiteral("dialogTitle"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(19);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    layout->addWidget(title);

    m_name = new QLineEdit(initial.name, content);
    m_name->setObjectName(QStringLiteral("nameField"));
    layout->addWidget(captioned(QStringLiteral("Ad soyad"), m_name, content));

    m_year = new QComboBox(content);
    m_year->setObjectName(QStringLiteral("yearField"));
    m_year->setPlaceholderText(QStringLiteral("Yıl seçin"));
    for (int year : ExamCurriculumService::selectableYears(initial.examYear, m_clock))
        m_year->addItem(QString::number(year), year);
    m_year->setCurrentIndex(initial.examYear ? m_year->findData(*initial.examYear) : -1);
    m_yearError = new QLabel(content);
    m_yearError->setObjectName(QStringLiteral("yearError"));
    m_yearError->setTextFormat(Qt::PlainText);
    // Red, as the note dialog's errors: a palette colour would lose against the theme's label colour.
    m_yearError->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(appColors().error.name()));
    m_yearError->hide();
    layout->addWidget(captioned(QStringLiteral("Sınava gireceği yıl"), m_year, content, m_yearError));

    auto *note = new QFrame(content);
    note->setObjectName(QStringLiteral("curriculumBox"));
    note->setStyleSheet(QStringLiteral("#curriculumBox { background: #EFF6FF; border: 1px solid #BFDBFE; border-radius: 10px; }"));
    auto *noteLayout = new QHBoxLayout(note);
    noteLayout->setContentsMargins(12, 10, 12, 10);
    noteLayout->setSpacing(10);
    auto *bookIcon = new QLabel(note);
    bookIcon->setPixmap(appIcon(AppIcon::Book, appColors().primary).pixmap(20, 20));
    noteLayout->addWidget(bookIcon, 0, Qt::AlignTop);
    m_curriculumNote = new QLabel(note);
    m_curriculumNote->setObjectName(QStringLiteral("curriculumNote"));
    m_curriculumNote->setTextFormat(Qt::PlainText);
    m_curriculumNote->setWordWrap(true);
    QPalette notePalette = m_curriculumNote->palette();
    notePalette.setColor(QPalette::WindowText, appColors().onPrimaryContainer);
    m_curriculumNote->setPalette(notePalette);
    noteLayout->addWidget(m_curriculumNote, 1);
    layout->addWidget(note);

    auto *examRow = new QHBoxLayout;
    examRow->setSpacing(12);
    m_examType = new QComboBox(content);
    m_examType->setObjectName(QStringLiteral("examTypeField"));
    m_examType->addItems(examTypes());
    // An exam type of older data that is not offered stays until another one is chosen.
    m_examType->setPlaceholderText(initial.examType);
    m_examType->setCurrentIndex(int(examTypes().indexOf(initial.examType)));
    examRow->addWidget(captioned(QStringLiteral("Sınav"), m_examType, content), 1);
    m_field = new QComboBox(content);
    m_field->setObjectName(QStringLiteral("fieldField"));
    m_field->addItems(fields());
    auto *fieldBox = captioned(QStringLiteral("Alan"), m_field, content);
    fieldBox->setObjectName(QStringLiteral("fieldBox"));
    examRow->addWidget(fieldBox, 1);
    layout->addLayout(examRow);

    auto *numbersRow = new QHBoxLayout;
    numbersRow->setSpacing(12);
    m_target = new QLineEdit(targetText(initial.targetNet), content);
    m_target->setObjectName(QStringLiteral("targetField"));
    m_target->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_target->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\s*-?[0-9]*([.,][0-9]*)?\\s*")), m_target));
    numbersRow->addWidget(captioned(QStringLiteral("Hedef net"), m_target, content), 1);
    m_grade = new QLineEdit(initial.grade, content);
    m_grade->setObjectName(QStringLiteral("gradeField"));
    numbersRow->addWidget(captioned(QStringLiteral("Sınıf / dönem"), m_grade, content), 1);
    layout->addLayout(numbersRow);

    m_note = new QPlainTextEdit(initial.note, content);
    m_note->setObjectName(QStringLiteral("noteField"));
    m_note->setTabChangesFocus(true);
    const int lineHeight = m_note->fontMetrics().lineSpacing();
    m_note->setMinimumHeight(lineHeight * 2 + 18);
    m_note->setMaximumHeight(lineHeight * 4 + 18);
    layout->addWidget(captioned(QStringLiteral("Öğrenci hakkında bilgi"), m_note, content));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Vazgeç"), content);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAutoDefault(false);
    m_saveButton = new QPushButton(QStringLiteral("Kaydet"), content);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setDefault(true);
    m_saveButton->setProperty(kThemeRoleProperty, QStringLiteral("primary"));
    buttons->addWidget(cancel);
    buttons->addWidget(m_saveButton);
    layout->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(m_year, &QComboBox::currentIndexChanged, this, [this] {
        m_yearError->hide();
        m_yearError->clear();
        m_year->setStyleSheet(QString());
        refreshCurriculumNote();
    });
    connect(m_examType, &QComboBox::currentIndexChanged, this, [this] { examTypeChosen(); });
    connect(m_field, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && hasField(chosenExamType()))
            m_chosenField = fields().value(index);
    });

    examTypeChosen();
    m_name->setFocus();

    // Open at the height of the whole form; scroll only when the window is lower than that.
    const int wanted = content->sizeHint().height() + 2;
    const QWidget *host = parent ? parent->window() : nullptr;
    const int room = host && host->height() > 0 ? host->height() - 48 : wanted;
    resize(width(), std::max(260, std::min(wanted, room)));
}

QString StudentDialog::targetText(double targetNet)
{
    if (targetNet == 0 || !std::isfinite(targetNet))
        return QString();
    return QLocale::c().toString(targetNet, 'g', QLocale::FloatingPointShortest).replace(u'.', u',');
}

double StudentDialog::readDouble(const QString &text)
{
    QString normalised = text;
    normalised.replace(u',', u'.');
    return parseDecimal(toStd(normalised)).value_or(0);
}

QString StudentDialog::chosenExamType() const
{
    return m_examType->currentIndex() >= 0 ? m_examType->currentText() : m_examType->placeholderText();
}

std::optional<int> StudentDialog::chosenExamYear() const
{
    if (m_year->currentIndex() < 0)
        return std::nullopt;
    return m_year->currentData().toInt();
}

void StudentDialog::examTypeChosen()
{
    const QString type = chosenExamType();
    const bool withField = hasField(type);
    if (withField) {
        if (!m_chosenField)
            m_chosenField = QStringLiteral("Sayısal");
        const QSignalBlocker blocker(m_field);
        const qsizetype index = fields().indexOf(*m_chosenField);
        m_field->setCurrentIndex(index >= 0 ? int(index) : 0);
    } else {
        m_chosenField.reset();
    }
    findChild<QWidget *>(QStringLiteral("fieldBox"))->setVisible(withField);
    refreshCurriculumNote();
}

void StudentDialog::refreshCurriculumNote()
{
    m_curriculumNote->setText(QStringLiteral("Uygulanacak müfredat: ") +
                              ExamCurriculumService::labelFor(chosenExamType(), chosenExamYear()));
}

void StudentDialog::growToContent()
{
    // The dialog grows with a message rather than showing a scroll bar, as far as the screen lets it.
    auto *scroll = findChild<QScrollArea *>();
    if (!scroll || !scroll->widget())
        return;
    scroll->widget()->adjustSize();
    const int missing = scroll->widget()->sizeHint().height() - scroll->viewport()->height();
    if (missing <= 0)
        return;
    int height = this->height() + missing;
    if (const QScreen *display = screen())
        height = std::min(height, display->availableGeometry().height() - 60);
    resize(width(), height);
}

QCoro::Task<> StudentDialog::save()
{
    if (m_saving)
        co_return;
    const QString name = m_name->text().trimmed();
    if (name.isEmpty())
        co_return;
    const std::optional<int> year = chosenExamYear();
    if (!year) {
        m_yearError->setText(QStringLiteral("Sınava gireceği yılı seçin."));
        m_yearError->show();
        m_year->setStyleSheet(QStringLiteral("QComboBox { border: 2px solid %1; padding: 6px 9px; }")
                                  .arg(appColors().error.name()));
        m_year->setFocus(Qt::OtherFocusReason);
        growToContent();
        co_return;
    }
    const QString type = chosenExamType();
    const CoachStudent base = m_student ? *m_student : CoachStudent::empty(m_clock);

    if (m_student && m_student->examYear &&
        m_student->curriculumVersion() != ExamCurriculumService::versionFor(type, year)) {
        m_saving = true;
        QPointer<StudentDialog> self(this);
        // Arguments are built before co_await: GCC 12 cannot keep literal temporaries across it.
        const QString title = QStringLiteral("Müfredat değişecek");
        const QString text = QStringLiteral("Sınav yılı değiştiğinde aktif konu listesi ") +
                             ExamCurriculumService::labelFor(type, year) +
                             QStringLiteral(" olarak güncellenecek. Geçmiş net, deneme ve koçluk kayıtları korunacak.");
        QList<DialogChoice> choices;
        choices.append(DialogChoice{QStringLiteral("Vazgeç")});
        choices.append(DialogChoice{QStringLiteral("Değiştir"), false, true});
        const auto answer = co_await ChoiceDialog::ask(this, title, text, choices);
        if (!self)
            co_return;
        m_saving = false;
        if (answer != 1 || !isVisible())
            co_return;
    }
    if (!isVisible())
        co_return;

    CoachStudent::Changes changes;
    changes.name = name;
    changes.examType = type;
    changes.examYear = year;
    if (hasField(type))
        changes.selectedField = m_chosenField.value_or(QStringLiteral("Sayısal"));
    else
        changes.clearSelectedField = true;
    changes.grade = m_grade->text().trimmed();
    changes.note = m_note->toPlainText().trimmed();
    changes.targetNet = readDouble(m_target->text());
    m_result = base.copyWith(changes, m_clock);
    accept();
}

QCoro::Task<std::optional<CoachStudent>> StudentDialog::ask(QWidget *parent, std::optional<CoachStudent> student)
{
    QPointer<StudentDialog> dialog = new StudentDialog(std::move(student), parent);
    dialog->open();
    co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog)
        co_return std::nullopt;
    std::optional<CoachStudent> result = dialog->result();
    dialog->deleteLater();
    co_return result;
}
