#pragma once

#include <QString>

#include <optional>

// How the plan generator reads lesson names: folded forms for table look-ups, the study family
// that decides whether two slots in a row feel alike, and the exam group of a combined week.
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

// "TYT" or "AYT" for a lesson of a combined week, none for a lesson without either prefix.
std::optional<QString> examGroupOfLesson(const QString &lessonName);

} // namespace planengine
