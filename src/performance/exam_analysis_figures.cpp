#include "performance/exam_analysis_figures.h"

#include <algorithm>

namespace {

int countTopics(const ExamAnalysisRecord &record, bool (*counts)(const TopicIssue &))
{
    int count = 0;
    for (const LessonAnalysis &lesson : record.lessons)
        count += int(std::count_if(lesson.selectedTopics.begin(), lesson.selectedTopics.end(), counts));
    return count;
}

} // namespace

bool isCountedTopic(const TopicIssue &topic) { return topic.wrong || topic.blank; }

int recordLessonCount(const ExamAnalysisRecord &record)
{
    return int(std::count_if(record.lessons.begin(), record.lessons.end(), [](const LessonAnalysis &lesson) {
        return std::any_of(lesson.selectedTopics.begin(), lesson.selectedTopics.end(), isCountedTopic);
    }));
}

int recordTopicCount(const ExamAnalysisRecord &record) { return countTopics(record, isCountedTopic); }

int recordWrongCount(const ExamAnalysisRecord &record)
{
    return countTopics(record, [](const TopicIssue &topic) { return topic.wrong; });
}

int recordBlankCount(const ExamAnalysisRecord &record)
{
    return countTopics(record, [](const TopicIssue &topic) { return topic.blank; });
}
