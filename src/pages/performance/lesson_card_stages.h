#pragma once

#include "catalog/exam_lesson_config.h"

#include <QList>
#include <QString>

#include <functional>

class StagedBuild;

// The lesson cards of a page, one per lesson name, made a few per stage of the page's StagedBuild.
// The page keeps the cards (a card whose lesson is not shown stays hidden with what was typed in
// it); this makes those the lessons shown lack, in lesson order, from the lessons shown when the
// stage runs, and has the page lay out the cards made so far at once and after every stage.
class LessonCardStages {
public:
    // `has`: whether the lesson has its card; `make`: makes it; `place`: lays out the cards made
    // so far for the lessons shown.
    LessonCardStages(StagedBuild *build, int cardsPerStage, std::function<bool(const QString &)> has,
                     std::function<void(const ExamLessonConfig &)> make, std::function<void()> place);

    // The lessons shown now: places what is made and has the missing cards made in later stages.
    void show(const QList<ExamLessonConfig> &lessons);

private:
    bool missing() const;
    void makeNext();

    StagedBuild *m_build;
    int m_cardsPerStage;
    std::function<bool(const QString &)> m_has;
    std::function<void(const ExamLessonConfig &)> m_make;
    std::function<void()> m_place;
    QList<ExamLessonConfig> m_lessons;
    bool m_making = false;
};
