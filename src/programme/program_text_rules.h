#pragma once

// src/programme: the weekly programme's own rules, shared by its grid and its block dialog: how
// block types and titles read, lesson families' colours, the parts of a day, the topic choice.

#include "engine/weekly_plan_editor_service.h"
#include "models/weekly_study_plan.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Text rules of the weekly programme, shared by its grid and its block dialog.
namespace program_text {

// Folds a text for keyword tests: Turkish letters read in the wrong code page ("Ã¼") and the Turkish
// letters themselves become plain Latin letters, in lower case. Spaces stay; nothing is trimmed.
QString normalize(const QString &text);

struct TitleParts {
    QString heading;
    QString detail;
};
// "<heading> - <detail>" at the first " - "; a title without one, or starting with one, is all heading.
TitleParts splitBlockTitle(const QString &title);

// The block's trimmed title, else its trimmed study type, else "Ders".
QString displayTitle(const StudyPlanBlock &block);

bool typeAllowsQuestionTarget(const QString &type);
bool isParagraphPracticeType(const QString &type);
// General exams and their analyses belong to no single lesson.
bool typeUsesNoLesson(const QString &type);
// The first lesson whose folded name contains "turkce".
std::optional<QString> findTurkishLesson(const QStringList &lessons);

} // namespace program_text

// The colours of a lesson family: card and tile fill, their border, and their coloured texts.
struct Tone {
    QColor background;
    QColor border;
    QColor accent;
    bool operator==(const Tone &) const = default;
};

// The tone of the first lesson family whose keyword the folded text contains (trial exams first).
Tone toneForText(const QString &text);
// Breaks are grey; any other block by its lesson, title and study type.
Tone toneFor(const StudyPlanBlock &block);

// One part of a day with the blocks that start in it, in the day's order.
struct TimeSection {
    QString label;
    ProgramTimePeriod period;
    QList<StudyPlanBlock> blocks;
};

// Morning, afternoon and evening by start minute; in view mode only the parts that hold a block.
QList<TimeSection> timeSections(const QList<StudyPlanBlock> &blocks, bool isEditing);
