#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

// How the plan generator reads lesson names: folded forms for table look-ups, the study family
// that decides whether two slots in a row feel alike, and the exam group of a combined week; and
// the texts it writes into the blocks, which the generator itself handles as numbers.
namespace planengine {

// The study types and titles the generator writes and its checks read.
namespace studytype {
inline const QString breakTime = QStringLiteral("Mola");
inline const QString topicLecture = QStringLiteral("Konu anlatımı");
inline const QString questions = QStringLiteral("Soru çözümü");
inline const QString mistakes = QStringLiteral("Yanlış analizi");
inline const QString review = QStringLiteral("Konu tekrarı");
inline const QString paragraph = QStringLiteral("Paragraf çözümü");
inline const QString branchExam = QStringLiteral("Branş denemesi");
inline const QString shortReview = QStringLiteral("Kısa tekrar");
inline const QString generalExam = QStringLiteral("Genel deneme");
inline const QString examReview = QStringLiteral("Deneme analizi");
} // namespace studytype

// The study types of the generated blocks; two blocks have the same type exactly when they have the
// same number.
enum class StudyType : std::uint8_t {
    breakTime,
    topicLecture,
    questions,
    mistakes,
    review,
    paragraph,
    branchExam,
    shortReview,
    generalExam,
    examReview,
};
const QString &studyTypeText(StudyType type);

// What a generated block's title says: for a study block the part after "<lesson> - " (the labels
// up to lastStepLabel), for a break and the Sunday's blocks the whole title.
enum class BlockLabel : std::uint8_t {
    paragraph,
    timedTurkishTest,
    mistakes,
    paragraphAndGrammar,
    grammarLecture,
    grammarQuestions,
    lectureAndQuestions,
    lecture,
    questions,
    consolidation,
    reviewAndTimedQuestions,
    branchExam,
    review,
    consolidationTest,
    timedQuestions,
    mixedTest,
    shortReview,
    lastStepLabel = shortReview,
    breakTime,
    generalExam,
    examReview,
    tytGeneralExam,
    tytExamReview,
    aytGeneralExam,
    aytExamReview,
};
inline constexpr std::size_t stepLabelCount = std::size_t(BlockLabel::lastStepLabel) + 1;
const QString &blockLabelText(BlockLabel label);

// Lower case with the given Turkish letters folded to their plain Latin forms.
QString foldTurkish(const QString &text, const QString &letters);
// Lower case with ı, ğ, ü, ş, ö, ç folded; a "TYT " or "AYT " prefix stays in it.
QString normalizedLessonName(const QString &lessonName);
// Mathematics, Turkish, science and literature lessons, which a large slot protects.
bool isBackboneLessonName(const QString &lessonName);
// "Türkçe", "TYT Türkçe" and "turkce" alike.
bool isTurkishLesson(const QString &lessonName);

enum class StudyFamily { numeric, verbal };
// Numeric for the mathematics and science lessons, or a practice lesson when its kind is known.
StudyFamily lessonStudyFamily(const QString &lessonName, const std::optional<QString> &kind = std::nullopt);

// The exam of a lesson of a combined week: "TYT " or "AYT " in front of its name.
enum class ExamGroup : std::uint8_t { none, tyt, ayt };
ExamGroup examGroupOfLesson(const QString &lessonName);

// Everything the generator reads from one lesson name, and the titles of that lesson's blocks.
struct LessonNameFacts {
    QString normalized;
    bool backbone = false;
    bool turkish = false;
    bool numericByName = false;
    ExamGroup group = ExamGroup::none;
    // The lesson part of its blocks' titles (StudyPlanBlock::lessonName), "" when that is empty,
    // and whether that part alone names a numeric lesson.
    QString blockLesson;
    bool blockLessonNumeric = false;
    // "<name> - <label>" for every step label.
    std::array<QString, stepLabelCount> titles;
};
// The facts of a name, found once per name and then shared.
std::shared_ptr<const LessonNameFacts> lessonNameFacts(const QString &lessonName);
// lessonStudyFamily of the name the facts are of.
StudyFamily lessonStudyFamily(const LessonNameFacts &facts, const std::optional<QString> &kind);

} // namespace planengine
