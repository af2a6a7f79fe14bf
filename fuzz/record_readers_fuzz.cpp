// Every record reader over outside JSON: no reader may crash, hang or fail with anything but
// DataFormatError, and a record's own JSON form reads back to the same text (the store compares
// those texts to find what changed, so a form that drifts would be rewritten at every save, or
// worse, read back as another value). A record that writes its text straight writes that very
// text, byte for byte.

#include "fuzz_support.h"

#include "base/json_writers.h"

#include "models/coach_appointment.h"
#include "models/coach_note.h"
#include "models/coach_resource.h"
#include "models/coach_student.h"
#include "models/exam_analysis.h"
#include "models/manual_program_block.h"
#include "models/net_record.h"
#include "models/preference_records.h"
#include "models/user_study_profile.h"
#include "models/weekly_study_plan.h"

#include <optional>
#include <string>
#include <vector>

namespace {

template <class Reader> void readAndReadBack(const Json &input, const char *record, Reader reader)
{
    Json written;
    std::optional<std::string> straight;
    try {
        const auto value = reader(input);
        written = value.toJson();
        if constexpr (requires(jsonio::TextWriter &out) { value.writeJson(out); }) {
            jsonio::TextWriter out;
            value.writeJson(out);
            straight = out.take();
        }
    } catch (const DataFormatError &) {
        return;
    }
    const std::string text = jsonio::dump(written);
    if (straight && *straight != text)
        fuzzing::fail(record, "its text written straight is not its form's:\n" + text + "\n" + *straight);
    std::string again;
    try {
        again = jsonio::dump(reader(written).toJson());
    } catch (const DataFormatError &error) {
        fuzzing::fail(record, "its own form is refused: " + std::string(error.what()) + "\n" + text);
    }
    if (again != text)
        fuzzing::fail(record, "its own form reads back as another value:\n" + text + "\n" + again);
}

void readAsEveryRecord(const Json &value)
{
    const Clock &clock = fuzzing::fixedClock();
    readAndReadBack(value, "CoachStudent", [&](const Json &j) { return CoachStudent::fromJson(j, clock); });
    readAndReadBack(value, "NetRecord", [&](const Json &j) { return NetRecord::fromJson(j, clock); });
    readAndReadBack(value, "NetLessonResult", [](const Json &j) { return NetLessonResult::fromJson(j); });
    readAndReadBack(value, "ExamAnalysisRecord", [&](const Json &j) { return ExamAnalysisRecord::fromJson(j, clock); });
    readAndReadBack(value, "LessonAnalysis", [](const Json &j) { return LessonAnalysis::fromJson(j); });
    readAndReadBack(value, "TopicIssue", [](const Json &j) { return TopicIssue::fromJson(j); });
    readAndReadBack(value, "ManualProgramBlock", [&](const Json &j) { return ManualProgramBlock::fromJson(j, clock); });
    readAndReadBack(value, "CoachNote", [&](const Json &j) { return CoachNote::fromJson(j, clock); });
    readAndReadBack(value, "WeeklyStudyPlan", [&](const Json &j) { return WeeklyStudyPlan::fromJson(j, clock); });
    readAndReadBack(value, "DailyStudyPlan", [](const Json &j) { return DailyStudyPlan::fromJson(j); });
    readAndReadBack(value, "StudyPlanBlock", [](const Json &j) { return StudyPlanBlock::fromJson(j); });
    readAndReadBack(value, "UserStudyProfile", [](const Json &j) { return UserStudyProfile::fromJson(j); });
    readAndReadBack(value, "CoachAppointment", [&](const Json &j) { return CoachAppointment::fromJson(j, clock); });
    readAndReadBack(value, "CoachResource", [&](const Json &j) { return CoachResource::fromJson(j, clock); });
    readAndReadBack(value, "StudentResourceProgress",
                    [&](const Json &j) { return StudentResourceProgress::fromJson(j, clock); });
    readAndReadBack(value, "PreferenceWorkspace", [&](const Json &j) { return PreferenceWorkspace::fromJson(j, clock); });
    readAndReadBack(value, "PreferenceStudentProfile",
                    [&](const Json &j) { return PreferenceStudentProfile::fromJson(j, clock); });
    readAndReadBack(value, "StudentPreferenceList", [&](const Json &j) { return StudentPreferenceList::fromJson(j, clock); });
    readAndReadBack(value, "PreferenceListItem", [](const Json &j) { return PreferenceListItem::fromJson(j); });
}

// The objects of the input down to the depth where a student holds its records' items, so that a
// student's net records, notes and plan days are each read by their own readers too.
void collectObjects(const Json &value, int depth, std::vector<const Json *> &out)
{
    constexpr std::size_t kMaxObjects = 48;
    if (out.size() >= kMaxObjects || depth > 3)
        return;
    if (value.is_object())
        out.push_back(&value);
    if (value.is_object() || value.is_array())
        for (const Json &item : value)
            collectObjects(item, depth + 1, out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto input = fuzzing::parsed(data, size);
    if (!input)
        return 0;
    std::vector<const Json *> objects;
    collectObjects(*input, 0, objects);
    for (const Json *object : objects)
        readAsEveryRecord(*object);
    return 0;
}
