// "sieb.tmp": a record handed off reads back unchanged through the file, in
// every form a sieve program may give it back (code page 1252 or UTF-8, with
// or without a byte-order mark, CR LF or LF, empty lines after the last
// field), and a line the program wrote in UTF-8 beside lines it copied
// unchanged comes back as written; whatever the sieve program leaves there is
// read without failing, what reads holds only what code page 1252 holds, and
// the values taken over are the record's afterwards. The hand-off kept in the
// data folder reads back as written, a later version's form of it tells its
// form, record and computer, and anything else in its place reads as
// written or tells what it can; the claim of a daily copy that names the
// process making it reads back as written.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/textcodec.h"
#include "platform/textfile.h"
#include "records/dailycopies.h"
#include "records/sievehandoff.h"
#include "records/sievepending.h"

namespace fuzz {

int FuzzSieveHandOff(const std::uint8_t* data, std::size_t size) {
  Pieces pieces(std::string_view(reinterpret_cast<const char*>(data), size));
  // A record as the record file gives it: one line per field.
  CVersuch record;
  for (int field = 0; field < CVersuch::kFieldCount; ++field) {
    std::string text = platform::FromCp1252(pieces.Sized(48));
    std::erase(text, '\n');
    record.SetFieldOnLoad(field, text);
  }
  const SieveHandOff handOff = MakeSieveHandOff(record);
  const std::string text = FormatSieveHandOff(handOff.fields);
  const std::string forms[] = {platform::EncodeText(text), platform::ToCp1252(text), text, "\xEF\xBB\xBF" + text,
                               platform::EncodeText(text) + "\r\n\r\n", text + " \n\t\n"};
  for (const std::string& form : forms) {
    const SieveReturnFile back = ReadSieveReturn(form, &handOff);
    FUZZ_CHECK(JudgeSieveReturn(handOff, back) == SieveReturn::Unchanged);
    FUZZ_CHECK(back.fields == handOff.fields);
    FUZZ_CHECK(back.notInCodePage.empty());
  }

  // The sieve program's own line in UTF-8, the others copied byte for byte:
  // each comes back as written.
  SieveHandOffLines written = handOff.fields;
  written[3] += "ü";
  std::string mixed;
  const std::vector<std::string> lines = platform::SplitLines(FormatSieveHandOff(written));
  for (size_t i = 0; i < lines.size(); ++i) mixed += (i == 3 ? lines[i] : platform::ToCp1252(lines[i])) + "\r\n";
  const SieveReturnFile mixedBack = ReadSieveReturn(mixed, &handOff);
  FUZZ_CHECK(mixedBack.fields == written);
  FUZZ_CHECK(JudgeSieveReturn(handOff, mixedBack) == SieveReturn::Changed);

  // The hand-off as the data folder keeps it, under a host name of any kind,
  // reads back with its bytes, and the entry of its program as well.
  PendingSieveHandOff pending;
  pending.run = {KeptComputerName(platform::Utf8Prefix(record.GetField(1), 16)), 4711, "boot/1"};
  pending.handedOffAt = "20261213103000";
  pending.handOff = handOff;
  const std::optional<PendingSieveHandOff> kept = ReadPendingSieveHandOff(FormatPendingSieveHandOff(pending));
  FUZZ_CHECK(kept && kept->run == pending.run && kept->handOff.fields == handOff.fields);
  FUZZ_CHECK(kept->FileBytes() == platform::EncodeText(text));
  if (!pending.run.computer.empty()) {
    FUZZ_CHECK(ParseSieveProgramRun(FormatSieveProgramRun(pending.run)) == pending.run);
    // The day's claim of a daily copy in "pravik.ini" names such a process.
    const NewestDailyCopy claim{"20261213", 0x00c0ffee, pending.run};
    const NewestDailyCopy claimBack = ParseNewestDailyCopy(FormatNewestDailyCopy(claim));
    FUZZ_CHECK(claimBack.day == claim.day && claimBack.fingerprint == claim.fingerprint &&
               claimBack.maker == claim.maker);
  }
  // A later version's form names itself before the hand-off's lines, and
  // what this version can tell of it is its record and its computer.
  std::string later = FormatPendingSieveHandOff(pending);
  later.insert(later.find("\r\n") + 2, "Format=2\r\n");
  FUZZ_CHECK(!ReadPendingSieveHandOff(later));
  const UnreadSieveHandOff laterRead = ReadUnreadSieveHandOff(later);
  FUZZ_CHECK(laterRead.why == UnreadSieveHandOff::Why::kLaterForm && laterRead.form == "2");
  FUZZ_CHECK(laterRead.computer == pending.run.computer);
  if (handOff.recordId.find('\r') == std::string::npos) FUZZ_CHECK(laterRead.recordId == handOff.recordId);
  // Whatever stands in its place reads as written, or tells what it can.
  const std::string rest(pieces.Rest());
  if (const std::optional<PendingSieveHandOff> read = ReadPendingSieveHandOff(rest))
    FUZZ_CHECK(FormatPendingSieveHandOff(*read) == rest);
  else
    FUZZ_CHECK(ReadUnreadSieveHandOff(rest).why != UnreadSieveHandOff::Why::kNotOpened);
  ParseSieveProgramRun(rest);
  const NewestDailyCopy entry = ParseNewestDailyCopy(rest);
  FUZZ_CHECK(entry.day.empty() || entry.day.size() == 8);

  // What the sieve program left in the file.
  const SieveReturnFile left = ReadSieveReturn(rest, &handOff);
  const SieveReturn verdict = JudgeSieveReturn(handOff, left);
  FUZZ_CHECK((verdict == SieveReturn::Damaged) == left.Damaged());
  if (left.Damaged()) return 0;
  for (const std::string& field : left.fields) {
    int replaced = 0;
    FUZZ_CHECK(platform::FitToCp1252(field, &replaced) == field && replaced == 0);
  }
  FUZZ_CHECK((verdict == SieveReturn::Foreign) == (left.fields[0] != handOff.recordId));
  if (verdict != SieveReturn::Changed) return 0;
  CVersuch taken = record;
  TakeSieveValues(taken, left.fields);
  FUZZ_CHECK(SameSieveValues(MakeSieveHandOff(taken).fields, left.fields));
  return 0;
}

}  // namespace fuzz
