/*
 * Makes the cards that the shown lessons lack, a few per stage: show() lays out what exists and
 * starts a chain of stages, and makeNext() extends it until nothing is missing.
 */
#include "pages/performance/lesson_card_stages.h"

#include "widgets/staged_build.h"

#include <algorithm>

LessonCardStages::LessonCardStages(StagedBuild *build, int cardsPerStage, std::function<bool(const QString &)> has,
                                   std::function<void(const ExamLessonConfig &)> make, std::function<void()> place)
    : m_build(build), m_cardsPerStage(cardsPerStage), m_has(std::move(has)), m_make(std::move(make)),
      m_place(std::move(place))
{
}

void LessonCardStages::show(const QList<ExamLessonConfig> &lessons)
{
    m_lessons = lessons;
    m_place();
    // While m_making is set, a stage is already queued and will read the new m_lessons, so a
    // second chain would only double the work.
    if (missing() && !m_making) {
        m_making = true;
        m_build->add([this] { makeNext(); });
    }
}

bool LessonCardStages::missing() const
{
    return std::any_of(m_lessons.cbegin(), m_lessons.cend(),
                       [this](const ExamLessonConfig &lesson) { return !m_has(lesson.name); });
}

void LessonCardStages::makeNext()
{
    int made = 0;
    for (const ExamLessonConfig &lesson : std::as_const(m_lessons)) {
        // With 2 per stage and 5 cards missing, the stages make 2, 2 and 1.
        if (made == m_cardsPerStage)
            break;
        if (!m_has(lesson.name)) {
            m_make(lesson);
            ++made;
        }
    }
    // The rest in a later stage, from the lessons shown then.
    m_making = missing();
    if (m_making)
        m_build->add([this] { makeNext(); });
    m_place();
}
