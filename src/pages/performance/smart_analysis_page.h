#pragma once

#include "base/clock.h"
#include "catalog/exam_lesson_config.h"
#include "pages/module_page.h"

#include <QMap>
#include <QStringList>

#include <memory>


class LessonCardStages;
class PanelCard;
class QBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;
class StagedBuild;

// The smart analysis module: target net, daily study time, available time windows and the current
// net of every lesson; "Oluştur" checks the daily time against the windows, generates the weekly
// plan with the lesson analysis, stores plan and inputs in the student and switches the panel to
// the weekly programme. Each lesson net is stored with the student as soon as it is typed.
class SmartAnalysisPage : public ModulePage {
    Q_OBJECT

public:
    SmartAnalysisPage(const CoachStudent &student, StudentChangedCallback onStudentChanged,
                      OpenModuleCallback onOpenModule, QWidget *parent = nullptr,
                      const Clock &clock = Clock::system());
    ~SmartAnalysisPage() override;

    void setStudent(const CoachStudent &student) override;

    const CoachStudent &student() const { return m_student; }
    const QList<ExamLessonConfig> &inputLessons() const { return m_lessons; }
    QStringList availableTimes() const { return m_availableTimes; }
    // The net of a lesson as its field reads: quarter-rounded and held within the lesson's range.
    double netForLesson(const ExamLessonConfig &lesson) const;
    // Every input lesson with netForLesson, in lesson order.
    OrderedMap<double> currentNets() const;

    void toggleAvailableTime(const QString &time);
    void generatePlan();

private:
    void makeNetCard(const ExamLessonConfig &lesson);
    // Shows the tiles of the current lessons made so far (the missing ones come a few per stage).
    void showNetCards();
    // The band with "Oluştur", at the end of the body.
    void buildBand(QWidget *body, QBoxLayout *bodyLayout);
    void normalizeNetField(const ExamLessonConfig &lesson, bool persist = true);
    void saveNetForLesson(const ExamLessonConfig &lesson);
    void normalizeDailyHoursField(double hours);
    void refreshChips();
    void applyStudent(const CoachStudent &student);
    void layOutBand(int width);
    bool eventFilter(QObject *watched, QEvent *event) override;

    CoachStudent m_student;
    StudentChangedCallback m_onStudentChanged;
    OpenModuleCallback m_onOpenModule;
    const Clock &m_clock;

    QList<ExamLessonConfig> m_lessons;
    QStringList m_availableTimes;
    QMap<QString, QLineEdit *> m_netFields;
    QMap<QString, QWidget *> m_netCards;
    StagedBuild *m_build = nullptr;
    std::unique_ptr<LessonCardStages> m_netCardStages;

    QLineEdit *m_target = nullptr;
    QLineEdit *m_dailyHours = nullptr;
    // The hours as the coach typed them. Leaving the field shows them clamped, and the click on
    // "Oluştur" leaves it first: the check must still see a typed 0.
    QString m_typedHours;
    QList<QPushButton *> m_timeChips;
    QWidget *m_netGrid = nullptr;
    QWidget *m_band = nullptr;
    QBoxLayout *m_bandLayout = nullptr;
    QPushButton *m_generate = nullptr;
};
