/*
 * Generates deterministic test records whose shape follows the laboratory's record format.
 * RecordGenerator draws every value from one mt19937 seeded in its constructor. Next raises a
 * serial that sets the test number, the dates and the IDs, then Fill writes fields 0 to 32 of a
 * CVersuch. Fill writes field 25, the material definition, before the sieve analysis, because the
 * analysis reads its sieve requirements back from that field. WriteGeneratedRecordFile chains Make
 * and WriteRecordFile.
 */
#pragma once
// Realistic test records for tools, tests and benchmarks: 33 fields shaped like
// those the laboratory keeps (test numbers, dates, sieve lists, a requirement
// string of 100 parts, a material definition with groups in braces, status
// lists), a few hundred bytes to a few kB per record. The same seed always
// gives the same records. Header-only, so that every tool, test and benchmark
// can include it without a library of its own.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/numbers.h"
#include "records/recordfile.h"
#include "records/versuch.h"
#include "tools/sieve_analysis.h"

namespace recordgen {

class RecordGenerator {
 public:
  // Because mt19937 is fully specified by the standard, a given seed yields the same sequence of
  // draws and hence the same records on every platform.
  explicit RecordGenerator(std::uint32_t seed = 1) : rng_(seed) {}

  // The next record; test numbers count up from "..-0001".
  std::unique_ptr<CVersuch> Next() {
    // The serial is raised before Fill, so the first record uses serial 1 and gets the test number
    // "..-0001".
    ++serial_;
    auto record = std::make_unique<CVersuch>();
    Fill(*record);
    return record;
  }

  RecordList Make(int count) {
    RecordList records;
    // A zero or negative count reserves nothing and skips the loop, so the list comes back empty.
    records.reserve(static_cast<size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) records.push_back(Next());
    return records;
  }

 private:
  struct Material {
    const char* name;
    const char* kind;      // SPEZ_1
    const char* standard;  // SPEZ_2
    const char* testType;  // SPEZ_3
    const char* sieves;    // sieve sizes in mm, joined by ";"
    std::vector<const char*> sideTests;
  };

  // Built once on first call and shared by all generators. The last material has no sieves, so its
  // records get no sieving, no target curves and an upper size of "90.0" in field 25.
  static const std::vector<Material>& Materials() {
    static const std::vector<Material> materials = {
        {"Sand 0/2", "Natursand", "DIN EN 12620", "Werkseigene Produktionskontrolle",
         "0.063;0.125;0.25;0.5;1;2;4", {"VA_ORGAN", "VA_SANDEQ", "VA_WASSERG"}},
        {"Kies 2/8", "Rundkorn", "DIN EN 12620", "Werkseigene Produktionskontrolle",
         "0.063;1;2;4;5.6;8;11.2;16", {"VA_KORNF", "VA_PLATT", "VA_PETRO", "VA_ALKALI"}},
        {"Splitt 8/16", "Brechkorn", "DIN EN 13043", "Fremdüberwachung",
         "0.063;2;4;8;11.2;16;22.4;31.5", {"VA_KORNF", "VA_PLATT", "VA_BRUCH", "VA_FLIESSK"}},
        {"Schotter 0/32", "Brechkorn", "TL SoB-StB", "Eignungsprüfung",
         "0.063;0.5;2;5.6;11.2;22.4;31.5;45;63", {"VA_BRUCH", "VA_RCZUS", "VA_100MM"}},
        {"RC-Gemisch 0/45", "Recycling", "TL Gestein-StB", "Werkseigene Produktionskontrolle",
         "0.063;0.5;2;5.6;11.2;22.4;31.5;45;63", {"VA_RCZUS", "VA_WASSERG", "VA_PETRO"}},
        {"Wasserbausteine CP 90/250", "Wasserbaustein", "DIN EN 13383", "Eignungsprüfung",
         "", {"VA_WBS", "VA_ROHDI"}},
    };
    return materials;
  }

  int Uniform(int low, int high) {
    // Returns a value in [low, high] with both ends included, taken as the raw draw modulo the
    // span; high must not be below low. Uniform(0, 9) == 0 is a one-in-ten choice.
    return low + static_cast<int>(rng_() % static_cast<std::uint32_t>(high - low + 1));
  }
  double Real(double low, double high) {
    // Dividing a 32-bit draw by 2^32 gives a fraction in [0, 1), so the result is never high
    // itself.
    return low + (high - low) * (static_cast<double>(rng_()) / 4294967296.0);
  }
  std::string Number(double low, double high, int decimals) {
    return platform::FormatFixed(Real(low, high), decimals);
  }
  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    // Needs a non-empty list; every element has the same chance.
    return items[static_cast<size_t>(Uniform(0, static_cast<int>(items.size()) - 1))];
  }

  // The sieve requirements of a material: a band of +-8 M.-% around a
  // grading of exponent 0.45 up to the largest grain, the smallest sieve as a
  // limit; none at the largest sieve.
  static std::vector<Band> MaterialBands(const std::vector<std::string>& sizes) {
    std::vector<Band> bands;
    if (sizes.empty()) return bands;
    // dmax is the largest sieve divided by 1.4, so the largest sieve itself lands above 100 %
    // before the cap. For Sand 0/2 the largest sieve is 4, which gives dmax ≈ 2.857.
    const double dmax = ParseNumber(sizes.back()) / 1.4;
    for (size_t i = 0; i < sizes.size(); ++i) {
      const double p = std::min(100.0, 100.0 * std::pow(ParseNumber(sizes[i]) / dmax, 0.45));
      // Example for Sand 0/2: sieve 0.063 gives p ≈ 17.97 and the band 0 to 21; sieve 2 gives p ≈
      // 85.2 and the band 77 to 94; the largest sieve, 4, is fixed at 100 to 100.
      if (i + 1 == sizes.size()) bands.push_back({100.0, 100.0});
      else if (i == 0) bands.push_back({0.0, std::ceil(p + 3.0)});
      else bands.push_back({std::max(0.0, std::floor(p - 8.0)), std::min(100.0, std::ceil(p + 8.0))});
    }
    return bands;
  }

  static std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

  // Civil date of a day count since 1970-01-01 as "YYYYMMDD".
  static std::string DateText(long days) {
    // Shifts the count to days since the March 1 of year 0, so a leap day always falls at the end
    // of a shifted year; 146097 is the length of a 400-year era. Example: 0 gives era 4, doe
    // 135080, yoe 369, doy 306, mp 10, d 1, m 1, y 1970, and so "19700101".
    days += 719468;
    // Rounds the division down for negative counts as well, so days before the shifted epoch land
    // in the right era.
    long era = (days >= 0 ? days : days - 146096) / 146097;
    long doe = days - era * 146097;
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    long d = doy - (153 * mp + 2) / 5 + 1;
    // Months are counted from March, so mp 10 and 11 are January and February; these belong to the
    // following calendar year, which is why y adds 1 for them.
    long m = mp < 10 ? mp + 3 : mp - 9;
    long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return std::to_string(y) + Two(static_cast<int>(m)) + Two(static_cast<int>(d));
  }

  static std::string Join(const std::vector<std::string>& parts, char separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
      // The separator goes only between parts, so an empty list gives "" and a single part gives
      // that part alone.
      if (i) out.push_back(separator);
      out += parts[i];
    }
    return out;
  }

  static std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    // Empty text gives no parts, not one empty part. Otherwise empty parts are kept, so "a;;b"
    // gives three parts and "a;" gives two.
    if (text.empty()) return parts;
    size_t start = 0;
    for (;;) {
      size_t end = text.find(separator, start);
      parts.push_back(text.substr(start, end == std::string::npos ? end : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return parts;
  }

  // All values are drawn from rng_ in a fixed order. Moving, adding or removing any draw therefore
  // changes this record and every later record of the same seed.
  void Fill(CVersuch& r) {
    static const std::vector<std::string> people = {"M. Schäfer", "K. Öztürk", "B. Weiß",
                                                    "J. Müller", "A. Nußbaum"};
    static const std::vector<std::string> customers = {
        "Straßenbau Südwest GmbH", "Gemeinde Bad Überlingen", "Tiefbau Köhler & Söhne",
        "Betonwerk Rheinfelden", "Ing.-Büro Groß"};
    static const std::vector<std::string> points = {"Förderband 3", "Halde Nord", "Silo 2",
                                                    "Brecher-Abzug", "Verladung LKW"};
    static const std::vector<std::string> remarks = {
        "", "Probe feucht angeliefert.", "Nachprüfung auf Wunsch des Kunden.#CRLF#Ergebnis telefonisch mitgeteilt.",
        "Siebung nach Waschen (DIN EN 933-1), Rückstand max. 1 %.", "Leichte Verfärbung, Ton-Anteil prüfen!"};

    const Material& material = Pick(Materials());
    const bool small = Uniform(0, 9) == 0;  // a fresh record with little data yet
    // Operator "12" comes up three times in four and plant "34" twice in three.
    const std::string operatorNo = Uniform(0, 3) ? "12" : "07";
    const std::string plantNo = Uniform(0, 2) ? "34" : "05";
    // The integer division puts serials 1 to 7 on day 17897 and serials 8 to 15 on the day after.
    const long day = 17897 + serial_ / 8;  // from 2019-01-01 on, about eight records a day
    const std::string created = DateText(day);
    const std::string changed = DateText(day + Uniform(0, 30));
    const std::string time = Two(Uniform(6, 18)) + Two(Uniform(0, 59)) + Two(Uniform(0, 59));
    // The serial is taken modulo 10000 and zero-padded to four digits: serial 7 gives
    // "12-34-0007", and serial 10000 wraps round to "0000".
    const std::string testNumber =
        operatorNo + "-" + plantNo + "-" + std::string(4 - std::to_string(serial_ % 10000).size(), '0') +
        std::to_string(serial_ % 10000);
    // Example: plant "34", created "20190101", time "083015" and serial 7 give
    // "34-190101083015071", made of the date without its century, the time, serial % 97 in two
    // digits, and a final "1".
    const std::string materialId =
        plantNo + "-" + created.substr(2) + time + Two(static_cast<int>(serial_ % 97)) + "1";

    // 0: record ID with the creation stamp
    r.SetField(0, operatorNo + "-" + plantNo + "-" + created.substr(2) + time);

    // 1: basic data
    std::vector<std::string> basic(basicpart::kLastProtocolPart + 1);
    // basic has kLastProtocolPart + 1 slots, so every index used here fits. Slots left unset stay
    // empty but still produce their separator in the Join below.
    basic[basicpart::kTestNumber] = testNumber;
    basic[basicpart::kInfoMode] = Uniform(0, 4) ? "-1" : "2";
    basic[basicpart::kKindCode] = "-1";
    basic[basicpart::kSecondKindCode] = "-1";
    basic[basicpart::kStatistics] = Uniform(0, 1) ? "1" : "0";
    basic[basicpart::kCreationDate] = created;
    basic[basicpart::kLastChange] = changed;
    basic[basicpart::kInfo1] = "BV Umgehung B" + std::to_string(Uniform(10, 500));
    basic[basicpart::kInfo2] = Uniform(0, 1) ? "Frühschicht" : "Spätschicht";
    basic[basicpart::kTestDate] = DateText(day + Uniform(0, 3));
    basic[basicpart::kTestedBy] = Pick(people);
    basic[basicpart::kSamplingDate] = created + time;
    basic[basicpart::kSamplingPoint] = Pick(points);
    basic[basicpart::kSampledBy] = Pick(people);
    basic[basicpart::kReportRemark] = small ? "" : Pick(remarks);
    basic[basicpart::kPlantNumber] = plantNo;
    basic[basicpart::kOperatorNumber] = operatorNo;
    basic[basicpart::kPlantName] = "Kieswerk Mühlhausen " + plantNo;
    basic[basicpart::kOperatorName] = "Schotterwerke Südbaden GmbH & Co. KG";
    basic[basicpart::kCustomerId] = "K-" + std::to_string(Uniform(1000, 1999));
    basic[basicpart::kCustomerName] = Pick(customers);
    basic[basicpart::kInternalRemark] = small ? "" : Pick(remarks);
    basic[basicpart::kSignaturePath] = Uniform(0, 3) ? "" : "unterschriften/" + std::to_string(Uniform(1, 9)) + ".bmp";
    r.SetField(basicpart::kField, Join(basic, '|'));

    r.SetField(2, std::to_string(Uniform(0, 3)));

    std::vector<std::string> sizes = Split(material.sieves, ';');
    const bool hasSieving = !sizes.empty() && !small;
    // A fresh record: the new-record dialog's sieve list only.
    std::vector<std::string> descending(sizes.rbegin(), sizes.rend());
    // For Sand 0/2 this makes field 3 "0|1|4;2;1;0.5;0.25;0.125;0.063;< 0.063".
    if (!sizes.empty()) descending.push_back("< " + sizes.front());
    r.SetField(3, "0|1|" + Join(descending, ';'));

    // 4: part 1 the report rows "label@size@actual@required@code" of the side
    // tests, each in braces (part 0 holds those of the sieve analysis)
    std::string rows;
    if (!small)
      for (const char* test : material.sideTests) {
        const double value = Real(1, 26);
        // substr(3) drops the "VA_" prefix of the test name. The code is "2" when the value meets
        // the fixed limit of 20 and "1" otherwise.
        rows += "{" + std::string(test).substr(3) + "@" + (sizes.empty() ? "-" : Pick(sizes)) + "@" +
                platform::FormatFixed(value, 1) + "@<= 20@" + (value <= 20 ? "2" : "1") + "}";
      }
    r.SetField(4, "|" + rows);

    // 5: requirement string of 100 parts, "#" where no requirement is set
    std::vector<std::string> req(100);
    req[0] = "SDM";
    req[2] = material.name;
    req[6] = Uniform(0, 2) ? "" : "gewaschen";
    req[8] = "[" + materialId + "]";
    // The 100 parts join into 99 separators. Parts 1 to 26 that are not set stay empty rather than
    // "#"; parts 32, 34, 35, 52 and 54 overwrite the "#" afterwards.
    for (int p = 27; p < 100; ++p) req[static_cast<size_t>(p)] = "#";
    req[32] = "0-3_LE/0-5_LE";
    req[34] = "0.5";
    req[35] = "5-25";
    req[52] = "SI20";
    req[54] = "FI20";
    r.SetField(5, Join(req, ';'));

    r.SetField(6, std::string(material.sieves) + "|2");
    r.SetField(7, "||0|1|0||0");
    r.SetField(8, Uniform(0, 5) ? "" : "||1|0|0||0");
    r.SetField(9, "");

    std::vector<std::string> values(26);
    if (!small)
      for (int p : {10, 11, 12, 13, 14, 15, 20, 25})
        if (Uniform(0, 2) == 0) values[static_cast<size_t>(p)] = Number(0, 50, 1);
    r.SetField(10, Join(values, '|'));

    // 11: target curves, upper and lower: the edges of the sieve requirements
    const std::vector<Band> bands = MaterialBands(sizes);
    std::string curves;
    for (const char* which : {"O", "U"}) {
      // Gives one "{size;edge;-1}" per sieve for the upper curve and then for the lower one, each
      // followed by "|1|O|" or "|1|U|". bands runs parallel to sizes.
      for (size_t i = 0; i < sizes.size(); ++i)
        curves += "{" + sizes[i] + ";" + platform::FormatFixed(which[0] == 'O' ? bands[i].high : bands[i].low, 0) +
                  ";-1}";
      curves += std::string("|1|") + which + "|";
    }
    r.SetField(11, sizes.empty() ? "" : curves);

    // Side tests: result fields with numbers joined by "|".
    auto result = [&](int parts) {
      std::vector<std::string> p(static_cast<size_t>(parts));
      for (auto& part : p) part = Uniform(0, 4) ? Number(0, 3000, 2) : "";
      return Join(p, '|');
    };
    // Each of these fields gets 8 to 30 numbers, each blank one time in five, in one record out of
    // three, and only in records that are not small.
    for (int field : {12, 13, 14, 15, 16, 17, 19, 22, 23, 24, 26, 31})
      r.SetField(field, !small && Uniform(0, 2) == 0 ? result(Uniform(8, 30)) : "");
    r.SetField(20, small ? "" : result(19) + "|" + std::to_string(Uniform(0, 2)));
    r.SetField(21, small ? ""
                         : "Kalkstein@" + Number(20, 60, 1) + "|Sandstein@" + Number(5, 30, 1) +
                               "|Quarzit@" + Number(1, 20, 1) + "|Grauwacke@" + Number(0, 10, 1) +
                               "|Sonstige (Ziegel, Glas)@" + Number(0, 2, 1));

    // 25: the material definition carried by the record
    std::string tower;
    // Joins the sieve sizes with spaces, from the smallest sieve to the largest.
    for (const auto& size : sizes) tower += (tower.empty() ? "" : " ") + size;
    std::string sieveRequirements;
    // The largest sieve is left out. The first sieve gets an upper limit only ("21_LE" for sand),
    // and every other sieve gets a "low-high" band such as "77-94".
    for (size_t i = 0; i + 1 < sizes.size(); ++i)
      sieveRequirements += (i ? "@" : "") + sizes[i] + "|" +
                           (i == 0 ? platform::FormatFixed(bands[i].high, 0) + "_LE"
                                   : platform::FormatFixed(bands[i].low, 0) + "-" +
                                         platform::FormatFixed(bands[i].high, 0)) +
                           "||1||1||";
    std::string sideTests;
    for (const char* test : material.sideTests)
      sideTests += std::string("[") + test + "|" + (Uniform(0, 1) ? "20_LE" : "") + "]";
    const std::string display =
        std::string(material.name) + (req[6].empty() ? "" : " " + req[6]);
    // Group 4 of this field, counting from 0, is sieveRequirements; the sieve run below reads it
    // through GetGroup(25, 4). The date assumes a year 20xx, since "20" is put in front of the
    // two-digit year.
    r.SetField(25, "{0}{" + materialId + "|" + display + "|" + tower + "||20" +
                       created.substr(2, 2) + "-" + created.substr(4, 2) + "-" + created.substr(6, 2) +
                       " 08:00|}{1|0.063|" + (sizes.empty() ? "90.0" : sizes.back()) + "}{" +
                       material.kind + "|" + material.standard + "|" + material.testType + "|" +
                       Number(5, 40, 2) + "|20190101}{" + sieveRequirements + "}{" + sideTests + "}{}");

    r.SetField(18, display + "|" + material.standard + "|" + Number(1000, 30000, 1) + "|||||" +
                       std::to_string(Uniform(0, 2)) + "||0|0");
    r.SetField(27, "");
    r.SetField(28, "");

    // 29: status list of the tests that apply
    std::string status = "[VA_GRUND:1]";
    // A record without sieving gets status '0'. Otherwise statuses_ is drawn evenly, which makes
    // '8' three times as likely as each of the other codes.
    if (!sizes.empty()) status += std::string("[VA_SIEBL:") + (hasSieving ? Pick(statuses_) : '0') + "]";
    for (const char* test : material.sideTests)
      status += std::string("[") + test + ":" + (small ? '0' : Pick(statuses_)) + "]";
    r.SetField(29, status);

    if (hasSieving) {
      // About one sieving in eight misses a requirement.
      SieveRun run;
      run.sizes = sizes;
      // The lambda draws from the same rng_, so the sieve run is part of the fixed draw order too.
      run.aimed = AimedPassing(sizes, ParseSieveRequirements(r.GetGroup(25, 4)), Uniform(0, 7) == 0,
                               [this](double low, double high) { return Real(low, high); });
      run.sample = Real(1500, 6000);
      run.wet = Uniform(0, 2) != 0;
      run.washedOut = Real(0.6, 0.95);
      run.lossPercent = Real(0.02, 0.8);
      run.smooth = Uniform(0, 3) != 0;
      WriteSieveAnalysis(r, run);
    }

    // 30: the 16 columns of the list row
    using namespace basicpart;
    // Holds exactly 16 entries in list-column order. The dates go through FormatStoredDate, while
    // the sampling date also carries the time.
    std::vector<std::string> columns = {testNumber,
                                        "",
                                        material.testType,
                                        material.kind,
                                        display,
                                        material.standard,
                                        basic[kCustomerName],
                                        basic[kInfo1],
                                        basic[kInfo2],
                                        FormatStoredDate(basic[kTestDate]),
                                        FormatStoredDate(basic[kSamplingDate]),
                                        basic[kSamplingPoint],
                                        basic[kPlantName],
                                        basic[kOperatorName],
                                        FormatStoredDate(created),
                                        FormatStoredDate(changed)};
    r.SetField(30, Join(columns, '|'));
    r.SetField(32, "");
  }

  // The only source of randomness; every Uniform, Real and Pick advances it.
  std::mt19937 rng_;
  // Raised once per Next and never reset, so the numbering goes on across Make calls on the same
  // generator.
  long serial_ = 0;
  const std::vector<char> statuses_ = {'0', '1', '7', '8', '8', '8', '9'};
};

// Writes "data.db" with `count` generated records into the folder.
inline bool WriteGeneratedRecordFile(const std::filesystem::path& folder, int count,
                                     std::uint32_t seed = 1) {
  RecordGenerator generator(seed);
  // Returns the result of WriteRecordFile. A count of zero or less writes a file with no records.
  return WriteRecordFile(generator.Make(count), folder / kRecordFileName);
}

}  // namespace recordgen
