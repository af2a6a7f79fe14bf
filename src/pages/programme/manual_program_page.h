#pragma once

#include "base/clock.h"
#include "pages/module_page.h"
#include "programme/manual_program_builder.h"

#include <QFrame>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class ElidedLabel;
class PanelCard;
class ProgramStepperField;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class StagedBuild;

// One manual block in its day column: lesson (or "Genel Deneme") with a close button, the topic
// (or a general exam's note), the time and type, and the question target when the type has one.
class ManualBlockCard : public QFrame {
    Q_OBJECT

public:
    ManualBlockCard(const ManualProgramBlock &block, std::function<void(const ManualProgramBlock &)> onDelete,
                    QWidget *parent = nullptr);

    const ManualProgramBlock &block() const { return m_block; }
    QString heading() const;
    QString detail() const;
    QString timing() const;
    // "<n> soru", or empty without a chip.
    QString questionChip() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ManualProgramBlock m_block;
    QColor m_fill;
    QColor m_border;
    ElidedLabel *m_heading = nullptr;
    ElidedLabel *m_detail = nullptr;
    QLabel *m_timing = nullptr;
    QLabel *m_chip = nullptr;
};

// The page of the manual programme module ("Program Oluştur"): a form that appends blocks to the
// student's manual blocks, the blocks in seven day columns with immediate delete, and "Kaydet",
// which turns them into the student's current weekly plan. A day the weekly programme's editor
// could not go on editing (a block past midnight, overlapping blocks) saves nothing and is named;
// a plan the coach edited is replaced only after the same question the weekly programme asks.
// The page keeps only the entry form; the blocks live in the student.
class ManualProgramPage : public ModulePage {
    Q_OBJECT

public:
    ManualProgramPage(const CoachStudent &student, StudentChangedCallback onStudentChanged, QWidget *parent = nullptr,
                      const Clock &clock = Clock::system());

    // Keeps the form valid for the student (unless a general exam is being entered) and redraws the
    // block list; typed texts stay.
    void setStudent(const CoachStudent &student) override;

    const CoachStudent &student() const { return m_student; }
    const manual_program::Form &form() const { return m_form; }
    QList<ManualBlockCard *> cardsOf(const QString &dayName) const;

    void chooseDay(const QString &dayName);
    void chooseType(const QString &type);
    void chooseLesson(const QString &lessonName);
    void chooseTopic(const QString &topicName);
    void stepHour(int direction);
    void stepMinute(int direction);
    void stepDuration(int direction);
    void addBlock();
    void deleteBlock(const ManualProgramBlock &block);
    QCoro::Task<> saveProgram();

private:
    // The form's drop-downs in their boxes, not yet laid out; then the rest of the form, laid out.
    void buildFormChoices(QWidget *parent);
    QWidget *buildFormRest();
    // A field of the form in its captioned box, or in a box that holds it at the row's bottom.
    QWidget *addCaptionedFormItem(const QString &caption, const std::function<QWidget *(QWidget *)> &make);
    void addBottomFormItem(const std::function<QWidget *(QWidget *)> &make);
    QWidget *buildWeek(QWidget *parent);
    void buildDay(qsizetype day);
    void refreshForm();
    void refreshTopics();
    // The card's count and button, and the cards of every day column made so far.
    void refreshBlocks();
    void refreshDay(qsizetype day);
    void handUp(const CoachStudent &student);

    CoachStudent m_student;
    StudentChangedCallback m_onStudentChanged;
    const Clock &m_clock;
    manual_program::Form m_form;
    bool m_refreshing = false;
    bool m_saving = false;
    QString m_topicsShownFor;

    QComboBox *m_dayField = nullptr;
    QComboBox *m_typeField = nullptr;
    QComboBox *m_lessonField = nullptr;
    QComboBox *m_topicField = nullptr;
    QWidget *m_formWidget = nullptr;
    // The form's boxes made so far, until the form is laid out.
    QList<QWidget *> m_formItems;
    QWidget *m_lessonBox = nullptr;
    QWidget *m_topicBox = nullptr;
    ProgramStepperField *m_hourStepper = nullptr;
    ProgramStepperField *m_minuteStepper = nullptr;
    ProgramStepperField *m_durationStepper = nullptr;
    QLineEdit *m_questionField = nullptr;
    QWidget *m_questionBox = nullptr;
    QLineEdit *m_noteField = nullptr;
    QPushButton *m_addButton = nullptr;
    PanelCard *m_blocksCard = nullptr;
    QPushButton *m_saveButton = nullptr;
    StagedBuild *m_build = nullptr;
    QWidget *m_week = nullptr;
    // A day column: its cards' layout, the blocks they show (none before the first) and the cards.
    struct Day {
        QVBoxLayout *cards = nullptr;
        std::optional<QList<ManualProgramBlock>> blocks;
        QList<ManualBlockCard *> shown;
    };
    QList<Day> m_days;
};
