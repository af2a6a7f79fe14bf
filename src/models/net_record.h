#pragma once

#include "base/clock.h"
#include "base/date_time.h"
#include "base/json_support.h"
#include "base/ordered_map.h"

#include <QList>
#include <QString>

#include <optional>

// The counts behind one lesson's net.
struct NetLessonResult {
    int correct = 0;
    int wrong = 0;
    int blank = 0;
    double net = 0;

    // Lenient: counts from numbers (cut toward zero) or whole-number texts, the net from numbers or
    // texts with a decimal comma; anything else 0.
    static NetLessonResult fromJson(const Json &json);
    Json toJson() const;
    // The text of toJson() as jsonio::dump() writes it, written straight.
    void writeJson(jsonio::TextWriter &out) const;

    bool operator==(const NetLessonResult &) const = default;
};

// One dated net score entry of a trial exam. A "TYT + AYT" student enters each part as its own
// record with plain lesson names.
struct NetRecord {
    QString id;
    QString examType = QStringLiteral("TYT");
    std::optional<QString> field;
    DateTime date;
    OrderedMap<double> scores;
    OrderedMap<NetLessonResult> details;
    QString note;

    // Lenient except for the two maps: DataFormatError when "scores" is present and no object, or when
    // "details" is an object holding a value that is no object. A missing id or date comes from the
    // clock (one reading).
    static NetRecord fromJson(const Json &json, const Clock &clock = Clock::system());
    Json toJson() const;
    // The text of toJson() as jsonio::dump() writes it, written straight.
    void writeJson(jsonio::TextWriter &out) const;

    // The sum of the nets by lesson.
    double totalNet() const;
    // "AYT" and the field for an AYT record with a field; the exam type otherwise.
    QString examDisplayName() const;

    bool operator==(const NetRecord &) const = default;
};

// The records ordered by date, newest first; records of the same date keep their order.
QList<NetRecord> newestFirst(QList<NetRecord> records);
