#pragma once

#include "models/coach_student.h"
#include "models/weekly_study_plan.h"
#include "engine/weekly_plan_editor_service.h"
#include "programme/program_topic_choice.h"

#include <QDialog>
#include <QFrame>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class ProgramStepperField;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// What the block dialog closes with; no result at all means "change nothing".
struct ProgramBlockDialogResult {
    QString dayName;
    std::optional<StudyPlanBlock> block; // none for a delete
    bool deleteRequested = false;
};

// Adds a block to the plan being edited, or changes or deletes one of its blocks. Before it closes
// with a block it tries the very edit the page will make on the plan it was given, and stays open
// with the editor's message when that edit is refused. Writes nothing itself.
class ProgramBlockDialog : public QDialog {
    Q_OBJECT

public:
    // Edit mode with `block`; add mode with `period` and the proposed start instead.
    ProgramBlockDialog(const CoachStudent &student, const WeeklyStudyPlan &plan, const QString &dayName,
                       const std::optional<StudyPlanBlock> &block, std::optional<ProgramTimePeriod> period,
                       std::optional<int> initialStartMinutes, QWidget *parent = nullptr);

    // Opens the dialog modally (without a nested event loop) and waits for its result.
    static QCoro::Task<std::optional<ProgramBlockDialogResult>>
    ask(QWidget *parent, CoachStudent student, WeeklyStudyPlan plan, QString dayName, std::optional<StudyPlanBlock> block,
        std::optional<ProgramTimePeriod> period, std::optional<int> initialStartMinutes);

    bool isEditing() const { return m_block.has_value(); }
    const std::optional<ProgramBlockDialogResult> &result() const { return m_result; }

    // The study types offered, with the present one at the end when it is none of the eight.
    QStringList types() const;
    QStringList lessonChoices() const { return m_lessonChoices; }

    QString dayName() const { return m_dayName; }
    QString lessonName() const { return m_lessonName; }
    QString topicName() const { return m_topicName; }
    QString studyType() const { return m_studyType; }
    int startMinutes() const { return m_hour * 60 + m_minute; }
    int durationMinutes() const { return m_durationMinutes; }
    std::optional<QString> errorText() const { return m_errorText; }

    void chooseDay(const QString &dayName);
    void chooseType(const QString &type);
    void chooseLesson(const QString &lessonName);
    void chooseTopic(const QString &topicName);
    void stepHour(int direction);
    void stepMinute(int direction);
    void stepDuration(int direction);
    void save();
    void requestDelete();

private:
    QStringList topicsFor(const QString &lessonName) const;
    void applyTypeRules(bool clearQuestionTarget);
    void hideError();
    void refresh();
    void refreshTopics();
    void fitToContent();

    CoachStudent m_student;
    WeeklyStudyPlan m_plan;
    QString m_openedDayName;
    std::optional<StudyPlanBlock> m_block;
    QStringList m_examLessons;
    QStringList m_lessonChoices;
    QStringList m_types;
    // A lesson the block names that the student's exam no longer lists, kept so that saving the
    // block unchanged keeps its title, with the block's topic.
    QString m_keptLesson;
    QString m_keptTopic;

    QString m_dayName;
    QString m_lessonName;
    QString m_topicName;
    QString m_studyType;
    int m_hour = 18;
    int m_minute = 0;
    int m_durationMinutes = 50;
    std::optional<QString> m_errorText;
    std::optional<ProgramBlockDialogResult> m_result;
    QString m_topicsShownFor;
    bool m_refreshing = false;

    QWidget *m_content = nullptr;
    QComboBox *m_dayField = nullptr;
    QComboBox *m_typeField = nullptr;
    QComboBox *m_lessonField = nullptr;
    QComboBox *m_topicField = nullptr;
    QWidget *m_topicBox = nullptr;
    QLineEdit *m_activityField = nullptr;
    QLineEdit *m_questionField = nullptr;
    QWidget *m_questionBox = nullptr;
    ProgramStepperField *m_hourStepper = nullptr;
    ProgramStepperField *m_minuteStepper = nullptr;
    ProgramStepperField *m_durationStepper = nullptr;
    QLabel *m_clockBox = nullptr;
    QLabel *m_errorBox = nullptr;
};
