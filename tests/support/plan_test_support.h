#pragma once

#include "models/user_study_profile.h"
#include "models/weekly_study_plan.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Students for the planning-engine tests: a profile of an exam and field with nets at a share of
// each lesson's maximum, and the grid of exams, fields, hours and windows the properties run over.
namespace plan_testing {

struct ExamChoice {
    QString examType;
    std::optional<QString> field;
    QString label() const;
};

// Every exam type, with every field where the exam has fields (and without one for "AYT").
QList<ExamChoice> examChoices();
// Every subset of "Sabah", "Öğleden sonra", "Akşam", the empty one first.
QList<QStringList> windowChoices();

// A student of the exam with every lesson's net at netShare of its maximum, a target of
// targetShare of the total, and topics completed for every second lesson from the first.
UserStudyProfile profileFor(const ExamChoice &exam, double dailyHours, const QStringList &times,
                            double netShare = 0.4, double targetShare = 0.7);

// The plan's days as compact text lines ("Pazartesi 19:00-19:50 Matematik - Konu anlatımı ..."),
// for messages of failed checks.
QString describe(const WeeklyStudyPlan &plan);

} // namespace plan_testing
