#pragma once

#include "base/ordered_map.h"

#include <QString>
#include <QStringList>

// The topic lists of the current curriculum, keyed by exam type, "::" and lesson name
// ("TYT::Matematik"). Lesson names are unprefixed; AYT philosophy is keyed "AYT::Felsefe Grubu".
// There are no "TYT + AYT" keys: callers ask with the exam of the lesson's prefix.
class ExamTopicService {
public:
    // The topic list in the order pages show it. With useNewCurriculum the 2028 list of the key
    // when it has topics, else the current list; an unknown key gives an empty list.
    static QStringList getTopics(const QString &examType, const QString &lessonName,
                                 bool useNewCurriculum = false);
    // The whole current table, in its fixed key order.
    static const OrderedMap<QStringList> &currentTopicTable();
};

// The topic lists of the 2028 curriculum: the keys of the current table without the KPSS ones.
class NewCurriculumTopics {
public:
    // The 2028 list of the key, or an empty list when the key is missing.
    static QStringList getTopics(const QString &examType, const QString &lessonName);
    // The whole 2028 table, in its fixed key order.
    static const OrderedMap<QStringList> &topicTable();
};
