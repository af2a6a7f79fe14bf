#pragma once

// The figures of a saved exam analysis, over all lessons of the record. Only topics marked wrong
// or blank count; a topic with both marks counts once in the topic count.

#include "models/exam_analysis.h"

// Whether the topic carries a mark (wrong or blank).
bool isCountedTopic(const TopicIssue &topic);

// The lessons with at least one counted topic.
int recordLessonCount(const ExamAnalysisRecord &record);
int recordTopicCount(const ExamAnalysisRecord &record);
int recordWrongCount(const ExamAnalysisRecord &record);
int recordBlankCount(const ExamAnalysisRecord &record);
