#include "catalog/exam_topic_service.h"

using namespace Qt::StringLiterals;

namespace {
QString topicKey(const QString &examType, const QString &lessonName)
{
    return examType + u"::"_s + lessonName;
}
} // namespace

QStringList ExamTopicService::getTopics(const QString &examType, const QString &lessonName,
                                        bool useNewCurriculum)
{
    if (useNewCurriculum) {
        const QStringList newTopics = NewCurriculumTopics::getTopics(examType, lessonName);
        if (!newTopics.isEmpty())
            return newTopics;
    }
    return currentTopicTable().value(topicKey(examType, lessonName));
}

QStringList NewCurriculumTopics::getTopics(const QString &examType, const QString &lessonName)
{
    return topicTable().value(topicKey(examType, lessonName));
}
