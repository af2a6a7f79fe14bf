// Writes the sample programme catalogue of preference counselling: about 250 universities across
// the 81 provinces (state, foundation, KKTC and abroad ones), about 25,000 programmes with their
// yearly figures, and the special-condition descriptions. The figures are made up from a fixed seed,
// so every build writes the same two files; the file says plainly that it is no official guide.
//
//   generate_sample_catalog <output folder>
//
// A handful of programmes are written broken on purpose, so that the app's validator has rows to
// set aside (tests/counselling/sample_catalog_test.cpp lists them).

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

using Json = nlohmann::ordered_json;

namespace {

// splitmix64: tiny, and the same numbers on every compiler and system (std's distributions are not).
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A whole number in [low, high].
    int between(int low, int high) { return low + int(next() % std::uint64_t(high - low + 1)); }
    // A real in [0, 1).
    double unit() { return double(next() >> 11) / double(1ull << 53); }
    bool chance(double p) { return unit() < p; }
    template <class T> const T &pick(const std::vector<T> &items) { return items[next() % items.size()]; }

private:
    std::uint64_t m_state;
};

const std::vector<std::string> kProvinces = {
    "Adana", "Adıyaman", "Afyonkarahisar", "Ağrı", "Amasya", "Ankara", "Antalya", "Artvin", "Aydın",
    "Balıkesir", "Bilecik", "Bingöl", "Bitlis", "Bolu", "Burdur", "Bursa", "Çanakkale", "Çankırı", "Çorum",
    "Denizli", "Diyarbakır", "Edirne", "Elazığ", "Erzincan", "Erzurum", "Eskişehir", "Gaziantep", "Giresun",
    "Gümüşhane", "Hakkari", "Hatay", "Isparta", "Mersin", "İstanbul", "İzmir", "Kars", "Kastamonu", "Kayseri",
    "Kırklareli", "Kırşehir", "Kocaeli", "Konya", "Kütahya", "Malatya", "Manisa", "Kahramanmaraş", "Mardin",
    "Muğla", "Muş", "Nevşehir", "Niğde", "Ordu", "Rize", "Sakarya", "Samsun", "Siirt", "Sinop", "Sivas",
    "Tekirdağ", "Tokat", "Trabzon", "Tunceli", "Şanlıurfa", "Uşak", "Van", "Yozgat", "Zonguldak", "Aksaray",
    "Bayburt", "Karaman", "Kırıkkale", "Batman", "Şırnak", "Bartın", "Ardahan", "Iğdır", "Yalova", "Karabük",
    "Kilis", "Osmaniye", "Düzce"};

// Provinces with more than one state university, and how many more.
const std::vector<std::pair<std::string, int>> kLargeProvinces = {
    {"İstanbul", 9}, {"Ankara", 7}, {"İzmir", 4}, {"Bursa", 2}, {"Konya", 3}, {"Antalya", 2}, {"Kayseri", 2},
    {"Samsun", 2}, {"Trabzon", 2}, {"Erzurum", 2}, {"Gaziantep", 2}, {"Eskişehir", 2}, {"Kocaeli", 2},
    {"Sakarya", 2}, {"Adana", 2}, {"Mersin", 2}, {"Malatya", 2}, {"Diyarbakır", 2}, {"Sivas", 2},
    {"Denizli", 2}, {"Manisa", 2}, {"Hatay", 2}, {"Van", 2}, {"Elazığ", 2}, {"Tekirdağ", 2}, {"Balıkesir", 2},
    {"Aydın", 2}, {"Muğla", 2}, {"Kahramanmaraş", 2}, {"Şanlıurfa", 2}, {"Afyonkarahisar", 2}, {"Çanakkale", 2},
    {"Isparta", 2}, {"Düzce", 2}, {"Ordu", 2}, {"Zonguldak", 2}, {"Edirne", 2}, {"Tokat", 2}, {"Kütahya", 1},
    {"Rize", 1}};

const std::vector<std::string> kStateSuffixes = {
    "Teknik Üniversitesi", "Sağlık Bilimleri Üniversitesi", "Bilim ve Teknoloji Üniversitesi",
    "Sosyal Bilimler Üniversitesi", "Kent Üniversitesi", "Yüksek Teknoloji Enstitüsü", "Mühendislik Üniversitesi",
    "Eğitim Üniversitesi", "Güzel Sanatlar Üniversitesi", "Tarım ve Orman Üniversitesi"};

const std::vector<std::string> kFoundationNames = {
    "Ufuk", "Pusula", "Bilgelik", "Yeni Yüzyıl Bilim", "Kent Bilim", "Anadolu Bilim", "Atılım Kent", "Deniz Yıldızı",
    "Doğu Işığı", "Köprü", "Kuzey Kıyı", "Marmara Kent", "Meridyen", "Mavi Liman", "Orkide", "Özgür Düşünce",
    "Pınar", "Rota", "Sedir", "Simya", "Şafak", "Tuna", "Ulus", "Vadi", "Yakamoz", "Yıldız Kent", "Zirve Bilim",
    "Altınbaşak", "Ayışığı", "Başkent Bilim", "Boğaziçi Kent", "Çınar", "Defne", "Ege Kent", "Fener", "Gökkuşağı",
    "Hilal", "Işık Bilim", "İnci", "Kardelen", "Lale", "Mimar Kent", "Nilüfer Bilim", "Okyanus", "Papatya",
    "Rüzgar", "Selvi", "Toros Kent", "Umut", "Yaprak", "Yeşil Vadi", "Zeytin", "Akdeniz Kent", "Avrasya Bilim",
    "Bahar", "Çağdaş", "Demir Köprü", "Erguvan", "Firuze", "Gelecek", "Hazar", "İpek Yolu", "Kaşif", "Lider",
    "Mercan", "Nova", "Orion", "Parla", "Sarmaşık", "Telve"};
const std::vector<std::string> kFoundationCities = {
    "İstanbul", "İstanbul", "İstanbul", "İstanbul", "İstanbul", "Ankara", "Ankara", "İzmir", "İzmir", "Bursa",
    "Antalya", "Konya", "Kayseri", "Gaziantep", "Trabzon", "Kocaeli", "Mersin", "Adana", "Eskişehir", "Samsun"};

const std::vector<std::pair<std::string, std::string>> kKktcUniversities = {
    {"Lefkoşa Akdeniz Üniversitesi", "Lefkoşa"}, {"Girne Kıyı Üniversitesi", "Girne"},
    {"Gazimağusa Doğu Üniversitesi", "Gazimağusa"}, {"Güzelyurt Vadi Üniversitesi", "Güzelyurt"},
    {"Lefke Bilim Üniversitesi", "Lefke"}, {"İskele Liman Üniversitesi", "İskele"},
    {"Lefkoşa Kent Üniversitesi", "Lefkoşa"}, {"Girne Dağ Üniversitesi", "Girne"},
    {"Gazimağusa Teknik Üniversitesi", "Gazimağusa"}, {"Lefkoşa Sağlık Üniversitesi", "Lefkoşa"}};
const std::vector<std::pair<std::string, std::string>> kAbroadUniversities = {
    {"Bişkek Türk Üniversitesi", "Bişkek"}, {"Türkistan Ortak Üniversitesi", "Türkistan"},
    {"Saraybosna Balkan Üniversitesi", "Saraybosna"}, {"Üsküp Balkan Üniversitesi", "Üsküp"}};

struct Department {
    std::string name;
    std::string scoreType;
    bool associate;
    std::string faculty;
    // 1 (sought after) to 5 (least): sets where the success ranks lie.
    int demand;
    std::string accreditation;
};

const std::vector<Department> kDepartments = {
    {"Tıp", "SAY", false, "Tıp Fakültesi", 1, "TEPDAD"},
    {"Diş Hekimliği", "SAY", false, "Diş Hekimliği Fakültesi", 1, ""},
    {"Eczacılık", "SAY", false, "Eczacılık Fakültesi", 1, "ECZAKDER"},
    {"Bilgisayar Mühendisliği", "SAY", false, "Mühendislik Fakültesi", 1, "MÜDEK"},
    {"Elektrik-Elektronik Mühendisliği", "SAY", false, "Mühendislik Fakültesi", 2, "MÜDEK"},
    {"Endüstri Mühendisliği", "SAY", false, "Mühendislik Fakültesi", 2, "MÜDEK"},
    {"Makine Mühendisliği", "SAY", false, "Mühendislik Fakültesi", 2, "MÜDEK"},
    {"İnşaat Mühendisliği", "SAY", false, "Mühendislik Fakültesi", 3, "MÜDEK"},
    {"Kimya Mühendisliği", "SAY", false, "Mühendislik Fakültesi", 3, "MÜDEK"},
    {"Yazılım Mühendisliği", "SAY", false, "Mühendislik Fakültesi", 2, ""},
    {"Biyomedikal Mühendisliği", "SAY", false, "Mühendislik Fakültesi", 3, ""},
    {"Çevre Mühendisliği", "SAY", false, "Mühendislik Fakültesi", 4, "MÜDEK"},
    {"Gıda Mühendisliği", "SAY", false, "Mühendislik Fakültesi", 4, ""},
    {"Harita Mühendisliği", "SAY", false, "Mühendislik Fakültesi", 4, ""},
    {"Jeoloji Mühendisliği", "SAY", false, "Mühendislik Fakültesi", 5, ""},
    {"Mimarlık", "SAY", false, "Mimarlık Fakültesi", 2, "MİAK"},
    {"Şehir ve Bölge Planlama", "SAY", false, "Mimarlık Fakültesi", 4, ""},
    {"Matematik", "SAY", false, "Fen Fakültesi", 4, "FEDEK"},
    {"Fizik", "SAY", false, "Fen Fakültesi", 4, "FEDEK"},
    {"Kimya", "SAY", false, "Fen Fakültesi", 4, "FEDEK"},
    {"Moleküler Biyoloji ve Genetik", "SAY", false, "Fen Fakültesi", 3, ""},
    {"Biyoloji", "SAY", false, "Fen Fakültesi", 5, "FEDEK"},
    {"Hemşirelik", "SAY", false, "Sağlık Bilimleri Fakültesi", 3, "HEPDAK"},
    {"Fizyoterapi ve Rehabilitasyon", "SAY", false, "Sağlık Bilimleri Fakültesi", 2, ""},
    {"Beslenme ve Diyetetik", "SAY", false, "Sağlık Bilimleri Fakültesi", 3, ""},
    {"Ebelik", "SAY", false, "Sağlık Bilimleri Fakültesi", 3, ""},
    {"Veteriner", "SAY", false, "Veteriner Fakültesi", 3, ""},
    {"İlköğretim Matematik Öğretmenliği", "SAY", false, "Eğitim Fakültesi", 3, "EPDAD"},
    {"Fen Bilgisi Öğretmenliği", "SAY", false, "Eğitim Fakültesi", 4, "EPDAD"},
    {"Ziraat Mühendisliği", "SAY", false, "Ziraat Fakültesi", 5, ""},
    {"Orman Mühendisliği", "SAY", false, "Orman Fakültesi", 5, ""},
    {"Hukuk", "EA", false, "Hukuk Fakültesi", 1, ""},
    {"Psikoloji", "EA", false, "İnsan ve Toplum Bilimleri Fakültesi", 2, ""},
    {"İşletme", "EA", false, "İktisadi ve İdari Bilimler Fakültesi", 3, ""},
    {"İktisat", "EA", false, "İktisadi ve İdari Bilimler Fakültesi", 3, ""},
    {"Uluslararası İlişkiler", "EA", false, "İktisadi ve İdari Bilimler Fakültesi", 3, ""},
    {"Siyaset Bilimi ve Kamu Yönetimi", "EA", false, "İktisadi ve İdari Bilimler Fakültesi", 4, ""},
    {"Maliye", "EA", false, "İktisadi ve İdari Bilimler Fakültesi", 4, ""},
    {"Çalışma Ekonomisi ve Endüstri İlişkileri", "EA", false, "İktisadi ve İdari Bilimler Fakültesi", 5, ""},
    {"Uluslararası Ticaret ve Lojistik", "EA", false, "Uygulamalı Bilimler Fakültesi", 3, ""},
    {"Bankacılık ve Finans", "EA", false, "Uygulamalı Bilimler Fakültesi", 4, ""},
    {"Yönetim Bilişim Sistemleri", "EA", false, "İktisadi ve İdari Bilimler Fakültesi", 3, ""},
    {"Ekonometri", "EA", false, "İktisadi ve İdari Bilimler Fakültesi", 4, ""},
    {"Rehberlik ve Psikolojik Danışmanlık", "EA", false, "Eğitim Fakültesi", 2, "EPDAD"},
    {"Sınıf Öğretmenliği", "EA", false, "Eğitim Fakültesi", 3, "EPDAD"},
    {"Okul Öncesi Öğretmenliği", "EA", false, "Eğitim Fakültesi", 3, "EPDAD"},
    {"Turizm İşletmeciliği", "EA", false, "Turizm Fakültesi", 5, ""},
    {"Gastronomi ve Mutfak Sanatları", "EA", false, "Turizm Fakültesi", 3, ""},
    {"Sosyal Hizmet", "EA", false, "Sağlık Bilimleri Fakültesi", 4, ""},
    {"Türk Dili ve Edebiyatı", "SÖZ", false, "Edebiyat Fakültesi", 4, ""},
    {"Tarih", "SÖZ", false, "Edebiyat Fakültesi", 4, ""},
    {"Coğrafya", "SÖZ", false, "Edebiyat Fakültesi", 5, ""},
    {"Felsefe", "SÖZ", false, "Edebiyat Fakültesi", 5, ""},
    {"Sosyoloji", "SÖZ", false, "Edebiyat Fakültesi", 4, ""},
    {"Gazetecilik", "SÖZ", false, "İletişim Fakültesi", 4, "İLEDAK"},
    {"Halkla İlişkiler ve Tanıtım", "SÖZ", false, "İletişim Fakültesi", 4, "İLEDAK"},
    {"Radyo, Televizyon ve Sinema", "SÖZ", false, "İletişim Fakültesi", 3, "İLEDAK"},
    {"Türkçe Öğretmenliği", "SÖZ", false, "Eğitim Fakültesi", 3, "EPDAD"},
    {"Sosyal Bilgiler Öğretmenliği", "SÖZ", false, "Eğitim Fakültesi", 3, "EPDAD"},
    {"Tarih Öğretmenliği", "SÖZ", false, "Eğitim Fakültesi", 4, "EPDAD"},
    {"İlahiyat", "SÖZ", false, "İlahiyat Fakültesi", 4, ""},
    {"Arkeoloji", "SÖZ", false, "Edebiyat Fakültesi", 5, ""},
    {"Bilgi ve Belge Yönetimi", "SÖZ", false, "Edebiyat Fakültesi", 5, ""},
    {"İngilizce Öğretmenliği", "DİL", false, "Eğitim Fakültesi", 2, "EPDAD"},
    {"İngiliz Dili ve Edebiyatı", "DİL", false, "Edebiyat Fakültesi", 3, ""},
    {"Mütercim ve Tercümanlık (İngilizce)", "DİL", false, "Edebiyat Fakültesi", 2, ""},
    {"Almanca Öğretmenliği", "DİL", false, "Eğitim Fakültesi", 4, ""},
    {"Alman Dili ve Edebiyatı", "DİL", false, "Edebiyat Fakültesi", 4, ""},
    {"Fransız Dili ve Edebiyatı", "DİL", false, "Edebiyat Fakültesi", 5, ""},
    {"Arap Dili ve Edebiyatı", "DİL", false, "Edebiyat Fakültesi", 5, ""},
    {"Rus Dili ve Edebiyatı", "DİL", false, "Edebiyat Fakültesi", 5, ""},
    {"Bilgisayar Programcılığı", "TYT", true, "Meslek Yüksekokulu", 2, ""},
    {"Tıbbi Laboratuvar Teknikleri", "TYT", true, "Sağlık Hizmetleri Meslek Yüksekokulu", 2, ""},
    {"İlk ve Acil Yardım", "TYT", true, "Sağlık Hizmetleri Meslek Yüksekokulu", 1, ""},
    {"Anestezi", "TYT", true, "Sağlık Hizmetleri Meslek Yüksekokulu", 1, ""},
    {"Tıbbi Görüntüleme Teknikleri", "TYT", true, "Sağlık Hizmetleri Meslek Yüksekokulu", 1, ""},
    {"Ağız ve Diş Sağlığı", "TYT", true, "Sağlık Hizmetleri Meslek Yüksekokulu", 2, ""},
    {"Fizyoterapi", "TYT", true, "Sağlık Hizmetleri Meslek Yüksekokulu", 2, ""},
    {"Eczane Hizmetleri", "TYT", true, "Sağlık Hizmetleri Meslek Yüksekokulu", 2, ""},
    {"Çocuk Gelişimi", "TYT", true, "Sağlık Hizmetleri Meslek Yüksekokulu", 3, ""},
    {"Yaşlı Bakımı", "TYT", true, "Sağlık Hizmetleri Meslek Yüksekokulu", 4, ""},
    {"Adalet", "TYT", true, "Meslek Yüksekokulu", 2, ""},
    {"Büro Yönetimi ve Yönetici Asistanlığı", "TYT", true, "Meslek Yüksekokulu", 4, ""},
    {"Muhasebe ve Vergi Uygulamaları", "TYT", true, "Meslek Yüksekokulu", 4, ""},
    {"Dış Ticaret", "TYT", true, "Meslek Yüksekokulu", 4, ""},
    {"Lojistik", "TYT", true, "Meslek Yüksekokulu", 4, ""},
    {"Elektrik", "TYT", true, "Teknik Bilimler Meslek Yüksekokulu", 4, ""},
    {"Elektronik Teknolojisi", "TYT", true, "Teknik Bilimler Meslek Yüksekokulu", 4, ""},
    {"Makine", "TYT", true, "Teknik Bilimler Meslek Yüksekokulu", 5, ""},
    {"İnşaat Teknolojisi", "TYT", true, "Teknik Bilimler Meslek Yüksekokulu", 5, ""},
    {"Otomotiv Teknolojisi", "TYT", true, "Teknik Bilimler Meslek Yüksekokulu", 5, ""},
    {"Grafik Tasarımı", "TYT", true, "Meslek Yüksekokulu", 3, ""},
    {"Aşçılık", "TYT", true, "Meslek Yüksekokulu", 3, ""},
    {"Turizm ve Otel İşletmeciliği", "TYT", true, "Meslek Yüksekokulu", 5, ""},
    {"Sivil Havacılık Kabin Hizmetleri", "TYT", true, "Meslek Yüksekokulu", 2, ""},
    {"Bankacılık ve Sigortacılık", "TYT", true, "Meslek Yüksekokulu", 4, ""},
    {"Halkla İlişkiler ve Tanıtım", "TYT", true, "Meslek Yüksekokulu", 5, ""},
    {"Sosyal Hizmetler", "TYT", true, "Meslek Yüksekokulu", 4, ""},
    {"Özel Güvenlik ve Koruma", "TYT", true, "Meslek Yüksekokulu", 5, ""},
    {"Tarım Makineleri", "TYT", true, "Meslek Yüksekokulu", 5, ""}};

const std::vector<std::string> kConditionTemplates = {
    "Adayların sağlık kurulu raporu ile bu programın öğrenimine engel bir durumlarının olmadığını belgelemeleri gerekir.",
    "Öğretim dili İngilizcedir; yeterlik sınavında başarılı olamayan öğrenciler bir yıl hazırlık sınıfında okur.",
    "Bu programa yerleşen öğrenciler öğrenimleri süresince uygulama eğitimlerini kurumun belirlediği yerlerde yapar.",
    "Derslerin bir bölümü akşam saatlerinde yapılır; ikinci öğretim ücreti her yarıyıl başında ödenir.",
    "Öğrenim ücreti yıllık olarak üniversitenin belirlediği tutardadır; burs oranı öğrenim süresince korunur.",
    "Bu programın öğrencileri en az 30 iş günü staj yapmak zorundadır.",
    "Programa yerleşen adayların kayıt sırasında öğrenim belgesinin aslını getirmeleri gerekir.",
    "Bu programda uzaktan öğretim yoluyla verilen dersler de bulunmaktadır.",
    "Öğrenciler yaz döneminde yapılan alan uygulamalarına katılmak zorundadır.",
    "Burslu öğrencilerin bursları yarıyıl not ortalamalarına bağlı olarak devam eder.",
    "Programın mezunları mesleki yeterlik belgesi almak için ek sınava girer.",
    "Bu programın öğretimi iki farklı yerleşkede yapılabilir."};

std::string code9(int universityIndex, int programIndex)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "1%03d%05d", universityIndex, programIndex);
    return buffer;
}

std::string universityId(int index)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U%04d", index);
    return buffer;
}

double round5(double value)
{
    return std::round(value * 100000.0) / 100000.0;
}

struct University {
    std::string id;
    std::string name;
    std::string city;
    std::string type;
    // 1 (most sought) to 5: moves its success ranks.
    int prestige;
};

std::vector<University> makeUniversities(Random &random)
{
    std::vector<University> out;
    auto add = [&](std::string name, std::string city, std::string type, int prestige) {
        out.push_back({universityId(int(out.size()) + 1), std::move(name), std::move(city), std::move(type), prestige});
    };
    for (const std::string &province : kProvinces)
        add(province + " Üniversitesi", province, "state", random.between(2, 5));
    for (const auto &[province, more] : kLargeProvinces)
        for (int i = 0; i < more; ++i)
            add(province + " " + kStateSuffixes[std::size_t(i) % kStateSuffixes.size()], province, "state",
                random.between(1, 4));
    for (std::size_t i = 0; i < kFoundationNames.size(); ++i)
        add(kFoundationNames[i] + " Üniversitesi", kFoundationCities[i % kFoundationCities.size()], "foundation",
            random.between(2, 5));
    for (const auto &[name, city] : kKktcUniversities)
        add(name, city, "kktc", random.between(4, 5));
    for (const auto &[name, city] : kAbroadUniversities)
        add(name, city, "abroad", 5);
    return out;
}

// The yearly figures of one programme: two to four years ending with 2025, newest last.
Json makeStats(Random &random, int baseRank, int quota, bool fillsRarely)
{
    Json stats = Json::array();
    const int years = random.between(2, 4);
    double rank = baseRank;
    for (int year = 2026 - years; year <= 2025; ++year) {
        rank *= 0.88 + random.unit() * 0.24;
        Json stat = Json::object();
        stat["year"] = year;
        const int yearQuota = std::max(1, int(quota * (0.85 + random.unit() * 0.3)));
        stat["quota"] = yearQuota;
        if (!(fillsRarely && random.chance(0.5))) {
            const int r = std::max(1, int(rank));
            stat["successRank"] = r;
            // Higher ranks mean lower scores; a smooth curve with some noise.
            stat["baseScore"] = round5(560.0 - 38.0 * std::log10(double(r)) + random.unit() * 6.0);
        }
        stats.push_back(stat);
    }
    return stats;
}

std::string conditionText(Random &random)
{
    const int count = random.between(1, 4);
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out += ", ";
        out += std::to_string(random.between(1, 460));
    }
    return out;
}

Json makeProgram(Random &random, const University &university, const Department &department, int universityIndex,
                 int programIndex, const std::string &nameSuffix, const std::string &scholarship,
                 const std::string &language, bool preparation)
{
    Json program = Json::object();
    program["code"] = code9(universityIndex, programIndex);
    program["universityId"] = university.id;
    program["name"] = department.name + nameSuffix;
    program["faculty"] = department.faculty;
    program["scoreType"] = department.scoreType;
    const int quota = department.associate ? random.between(20, 90) : random.between(5, 120);
    program["level"] = department.associate ? "associate" : "bachelor";
    program["universityType"] = university.type;
    program["city"] = university.city;
    program["scholarship"] = scholarship;
    program["educationLanguage"] = language;
    program["hasPreparation"] = preparation;
    program["educationType"] = nameSuffix.find("(İÖ)") != std::string::npos ? "İkinci Öğretim" : "Örgün Öğretim";
    program["specialConditions"] = random.chance(0.8) ? conditionText(random) : std::string();
    Json accreditations = Json::array();
    if (!department.accreditation.empty() && random.chance(0.45))
        accreditations.push_back(department.accreditation);
    if (!department.associate && random.chance(0.04))
        accreditations.push_back("ABET");
    program["accreditations"] = accreditations;
    // Ranks grow with the department's and the university's demand numbers, the paid places last.
    double scale = std::pow(3.2, department.demand - 1) * std::pow(2.1, university.prestige - 1);
    if (scholarship == "Ücretli")
        scale *= 3.5;
    else if (scholarship.find("İndirimli") != std::string::npos)
        scale *= 2.2;
    if (nameSuffix.find("(İÖ)") != std::string::npos)
        scale *= 1.6;
    const double ceiling = department.associate ? 2'400'000 : 1'100'000;
    const int baseRank = int(std::min(ceiling, 900.0 * scale * (0.6 + random.unit() * 0.8)));
    const bool fillsRarely = university.type != "state" && scholarship != "Burslu" && random.chance(0.3);
    Json stats = makeStats(random, baseRank, quota, fillsRarely);
    // Now and then the quota shrinks this year, which raises the risk of the programme.
    const int lastQuota = stats.back()["quota"].get<int>();
    program["currentQuota"] = random.chance(0.15) ? std::max(1, int(lastQuota * 0.8)) : lastQuota;
    program["stats"] = stats;
    return program;
}

std::vector<Json> makePrograms(Random &random, const std::vector<University> &universities)
{
    std::vector<Json> out;
    for (std::size_t u = 0; u < universities.size(); ++u) {
        const University &university = universities[u];
        const int index = int(u) + 1;
        int programIndex = 1;
        const bool isState = university.type == "state";
        const bool isMain = u < kProvinces.size();
        const int wanted = isState ? (isMain ? random.between(62, 82) : random.between(36, 54))
                                   : (university.type == "abroad" ? random.between(12, 20) : random.between(30, 44));
        // A subset of departments in a shuffled order, the same for every build.
        std::vector<std::size_t> order(kDepartments.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        for (std::size_t i = order.size() - 1; i > 0; --i)
            std::swap(order[i], order[random.next() % (i + 1)]);
        for (int d = 0; d < wanted && d < int(order.size()); ++d) {
            const Department &department = kDepartments[order[std::size_t(d)]];
            auto emit = [&](const std::string &suffix, const std::string &scholarship, const std::string &language,
                            bool preparation) {
                out.push_back(makeProgram(random, university, department, index, programIndex++, suffix, scholarship,
                                          language, preparation));
            };
            if (isState) {
                emit("", "Ücretsiz", "Türkçe", false);
                if (!department.associate && department.name.find('(') == std::string::npos && random.chance(0.18))
                    emit(" (İngilizce)", "Ücretsiz", "İngilizce", true);
                if (random.chance(0.3))
                    emit(" (İÖ)", "Ücretsiz", "Türkçe", false);
            } else {
                // A department whose name already says its language gets no second remark.
                const bool english = department.name.find('(') == std::string::npos && random.chance(0.45);
                const std::string language = english ? "İngilizce" : "Türkçe";
                const std::string languageSuffix = english ? " (İngilizce)" : "";
                if (university.type == "abroad") {
                    emit(languageSuffix, "Ücretsiz", language, english);
                    continue;
                }
                emit(languageSuffix + " (Burslu)", "Burslu", language, english);
                emit(languageSuffix + " (%50 İndirimli)", "%50 İndirimli", language, english);
                if (random.chance(0.5))
                    emit(languageSuffix + " (%25 İndirimli)", "%25 İndirimli", language, english);
                emit(languageSuffix + " (Ücretli)", "Ücretli", language, english);
            }
        }
    }
    return out;
}

// The broken rows: each one fails rules of the app's validator and is set aside by it.
void addBrokenPrograms(std::vector<Json> &programs)
{
    Json eightDigits = programs[100];
    eightDigits["code"] = "10019999";
    programs.insert(programs.begin() + 101, eightDigits);

    Json repeated = programs[2000];
    repeated["currentQuota"] = repeated["currentQuota"].get<int>() + 5;
    programs.insert(programs.begin() + 2500, repeated);

    Json orphan = programs[5000];
    orphan["code"] = "199900001";
    orphan["universityId"] = "U9999";
    orphan.erase("city");
    programs.insert(programs.begin() + 5001, orphan);

    Json noFigures = programs[8000];
    noFigures["code"] = "199900002";
    noFigures["currentQuota"] = 0;
    noFigures["stats"] = Json::array();
    programs.insert(programs.begin() + 8001, noFigures);

    Json unnamed = programs[12000];
    unnamed["code"] = "199900003";
    unnamed["name"] = "   ";
    programs.insert(programs.begin() + 12001, unnamed);

    Json badYear = programs[20000];
    badYear["code"] = "199900004";
    badYear["stats"] = Json::array({Json{{"year", 2024}, {"quota", 40}, {"successRank", 0}, {"baseScore", 0}}});
    programs.insert(programs.begin() + 20001, badYear);
}

Json makeConditions(Random &random)
{
    Json conditions = Json::array();
    for (int code = 1; code <= 400; ++code) {
        // About one in five condition numbers has no description, so the app's fallback text shows.
        if (random.chance(0.2))
            continue;
        const std::string &base = kConditionTemplates[std::size_t(code) % kConditionTemplates.size()];
        std::string text = base;
        if (code % 3 == 0)
            text += " Ayrıntılar için üniversitenin öğrenci işleri birimine başvurulmalıdır.";
        else if (code % 3 == 1)
            text += " Bu koşul yalnızca " + std::to_string(2026) + " yılında yerleşen öğrencilere uygulanır.";
        conditions.push_back(Json{{"code", std::to_string(code)}, {"description", text}});
    }
    return Json{{"conditions", conditions}};
}

bool writeFile(const std::filesystem::path &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: generate_sample_catalog <output folder>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);

    Random random(20260721);
    const std::vector<University> universities = makeUniversities(random);
    std::vector<Json> programs = makePrograms(random, universities);
    addBrokenPrograms(programs);

    Json top = Json::object();
    top["dataYear"] = 2026;
    top["latestRankingYear"] = 2025;
    top["sourceLabel"] = "Örnek katalog: resmî kılavuz değildir";
    top["sourceUrl"] = "";
    top["sourceNote"] = "Bu katalog uygulamayı denemek için üretilmiş örnek veridir; tercih için resmî ÖSYM "
                        "kılavuzu kullanılmalıdır.";
    top["issueCount"] = 3;
    Json universityArray = Json::array();
    for (const University &university : universities)
        universityArray.push_back(
            Json{{"id", university.id}, {"name", university.name}, {"city", university.city}, {"type", university.type}});
    top["universities"] = universityArray;

    // One programme a line keeps the file readable and diffable.
    std::string text = top.dump();
    text.pop_back();
    text += ",\"programs\":[\n";
    for (std::size_t i = 0; i < programs.size(); ++i) {
        text += programs[i].dump();
        text += i + 1 < programs.size() ? ",\n" : "\n";
    }
    text += "]}\n";

    if (!writeFile(folder / "yks_2026_programs.json", text)
        || !writeFile(folder / "yks_2026_special_conditions.json", makeConditions(random).dump(1) + "\n")) {
        std::cerr << "generate_sample_catalog: cannot write into " << folder << "\n";
        return 1;
    }
    std::cout << "generate_sample_catalog: " << universities.size() << " universities, " << programs.size()
              << " programmes\n";
    return 0;
}
