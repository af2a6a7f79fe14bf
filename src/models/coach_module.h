#pragma once

#include "base/enum_text.h"

#include <QString>

#include <array>

// The modules of a student's coaching file, in the order of the panel's rail.
enum class CoachModule {
    overview,
    smartAnalysis,
    weeklyProgram,
    nets,
    netAnalysis,
    topics,
    examAnalysis,
    manualProgram,
    resources,
    preferenceCounseling,
    coachNotes,
};

inline constexpr std::array<EnumText<CoachModule>, 11> kCoachModuleTexts{{
    {CoachModule::overview, u"overview", u"Özet Tablo"},
    {CoachModule::smartAnalysis, u"smartAnalysis", u"Akıllı Analiz"},
    {CoachModule::weeklyProgram, u"weeklyProgram", u"Haftalık Ders Programı"},
    {CoachModule::nets, u"nets", u"Netler"},
    {CoachModule::netAnalysis, u"netAnalysis", u"Net Analizi"},
    {CoachModule::topics, u"topics", u"Konu Takibi"},
    {CoachModule::examAnalysis, u"examAnalysis", u"Deneme Analizi"},
    {CoachModule::manualProgram, u"manualProgram", u"Program Oluştur"},
    {CoachModule::resources, u"resources", u"Kaynak Takibi"},
    {CoachModule::preferenceCounseling, u"preferenceCounseling", u"Tercih Danışmanlığı"},
    {CoachModule::coachNotes, u"coachNotes", u"Koç Notu"},
}};

// Names, rail labels and values of the modules.
struct CoachModuleInfo : EnumTableInfo<kCoachModuleTexts> {
    // "CoachModule." and the value name: the module part of a page's content key.
    static QString textForm(CoachModule module) { return QStringLiteral("CoachModule.") + name(module); }
};

// The key a module page lives under: the student's id, "-" and the module's text form. A page
// keeps its own state while its key stays the same; a new key gets a new page.
inline QString moduleContentKey(const QString &studentId, CoachModule module)
{
    return studentId + u'-' + CoachModuleInfo::textForm(module);
}
