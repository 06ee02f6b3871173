// The hand-offs kept in the data folder until their results are dealt with,
// and the entry "laeuft" of the sieve program started last: both read back as
// written, whatever the host name holds, and a kept hand-off gives the bytes
// "sieb.tmp" held when it was handed off.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/textfile.h"
#include "records/sievepending.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Every fixture here comes from this folder, and Handed and the byte-for-byte test both read
// "handed_off.tmp" from it, so they compare against the same bytes.
const fs::path kFixtures = fs::path(PRAVIK_FIXTURES) / "sievehandoff";

// Builds a kept hand-off for one host: process 4711 with a boot entry, the fields parsed from the
// fixture, and the first field as the record id.
PendingSieveHandOff Handed(const std::string& computer) {
  PendingSieveHandOff pending;
  pending.run = {computer, 4711, "0b5e8a1c-2f3d-4e5f-8a9b-0c1d2e3f4a5b/123456"};
  pending.handedOffAt = "20261213103000";
  const std::string bytes = platform::ReadFileBytes(kFixtures / "handed_off.tmp").value_or("");
  const SieveReturnFile file = ReadSieveReturn(bytes);
  // An empty damage text means the fixture parsed whole, and fields[0] below needs at least one
  // field.
  EXPECT_EQ(file.damage, "");
  pending.handOff.fields = file.fields;
  pending.handOff.recordId = file.fields[0];
  return pending;
}

}  // namespace

TEST(SievePending, TheEntryOfTheRunningProgramReadsBackWhateverTheHostNameHolds) {
  struct Case {
    const char* entry;
    SieveProgramRun run;
  };
  // Host names may hold spaces, digits and non-ASCII letters, as "Labor 2 4711 boot/99" shows.
  // With fewer parts, as in "Labor 2", a trailing number is taken as the process and the boot
  // entry stays empty.
  const Case cases[] = {
      {"labor 4711 boot/99", {"labor", 4711, "boot/99"}},
      {"Labor 2 4711 boot/99", {"Labor 2", 4711, "boot/99"}},
      {"Prüflabor 4711 boot/99", {"Prüflabor", 4711, "boot/99"}},
      {"Labor  im Keller 12 boot/99", {"Labor  im Keller", 12, "boot/99"}},
      // Forms that cannot tell the process apart.
      {"labor 4711", {"labor", 4711, ""}},
      {"labor", {"labor", 0, ""}},
      {"Labor 2", {"Labor", 2, ""}},
      {"labor x/y", {"labor", 0, ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(ParseSieveProgramRun(c.entry), c.run);
  }
  // An empty or blank entry gives no run at all, not a run with an empty host.
  EXPECT_EQ(ParseSieveProgramRun(""), std::nullopt);
  EXPECT_EQ(ParseSieveProgramRun("  "), std::nullopt);
  // Formatting and then parsing must give back the same run, whatever the host name holds.
  for (const char* computer : {"labor", "Labor 2", "Prüflabor"}) {
    const SieveProgramRun run{computer, 77, "b/1"};
    EXPECT_EQ(ParseSieveProgramRun(FormatSieveProgramRun(run)), run);
  }
  // What the files cannot hold of a host name.
  EXPECT_EQ(KeptComputerName(" Ω-Labor\t2 "), "?-Labor?2");
  // BootId keeps the part before the slash, so "boot-id/123" gives "boot-id", and an empty field
  // gives an empty one.
  EXPECT_EQ((SieveProgramRun{"pc", 1, "boot-id/123"}).BootId(), "boot-id");
  EXPECT_EQ((SieveProgramRun{"pc", 1, ""}).BootId(), "");
}

TEST(SievePending, AKeptHandOffReadsBackByteForByteAndGivesTheHandOffsBytes) {
  for (const char* computer : {"labor", "Labor 2", "Prüflabor"}) {
    SCOPED_TRACE(computer);
    const PendingSieveHandOff pending = Handed(computer);
    // The bytes must equal the fixture exactly, so the kept hand-off can give back what "sieb.tmp"
    // held.
    EXPECT_EQ(pending.FileBytes(), platform::ReadFileBytes(kFixtures / "handed_off.tmp"));
    const std::string bytes = FormatPendingSieveHandOff(pending);
    const std::optional<PendingSieveHandOff> back = ReadPendingSieveHandOff(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->run, pending.run);
    EXPECT_EQ(back->handedOffAt, pending.handedOffAt);
    EXPECT_EQ(back->handOff.fields, pending.handOff.fields);
    // The record id is the fixture's first field, whichever host handed it off.
    EXPECT_EQ(back->handOff.recordId, "12-34-250305080904");
    // Writing the read-back copy must give the same bytes again, so reading and writing undo each
    // other.
    EXPECT_EQ(FormatPendingSieveHandOff(*back), bytes);
  }
}

TEST(SievePending, AFileThatIsNoKeptHandOffIsPassedOver) {
  const std::string good = FormatPendingSieveHandOff(Handed("labor"));
  // Only the first match is replaced, and each pattern must occur in good, since find returning
  // npos would make replace throw.
  auto replaced = [&good](const std::string& what, const std::string& with) {
    std::string bytes = good;
    bytes.replace(bytes.find(what), what.size(), with);
    return bytes;
  };
  // Each case breaks one rule: the header word, a numeric process, the key "Zeit=", the field
  // numbering, field 32 being present, no field 33, or CRLF line ends.
  const std::string cases[] = {
      "",
      good.substr(0, good.size() - 2),  // the last line end gone: not written so
      replaced("Siebuebergabe", "Siebuebergabx"),
      replaced("Programm=4711 ", "Programm=x "),
      replaced("Zeit=", "Uhrzeit="),
      replaced("\r\n05~", "\r\n06~"),
      replaced("\r\n32~", "\r\n"),
      good + "33~\r\n",
      replaced("\r\n", "\n"),
  };
  for (const std::string& bytes : cases) EXPECT_FALSE(ReadPendingSieveHandOff(bytes)) << bytes.substr(0, 80);

  // In the folder: the latest first, anything else passed over.
  TempFolder data;
  fs::create_directories(PendingSieveHandOffFolder(data.path()));
  PendingSieveHandOff earlier = Handed("pc-a");
  earlier.handedOffAt = "20261212090000";
  const PendingSieveHandOff later = Handed("pc-b");
  for (const PendingSieveHandOff& pending : {earlier, later})
    ASSERT_TRUE(platform::WriteFileAtomic(
        PendingSieveHandOffPath(data.path(), pending.handOff.recordId, pending.run.computer),
        FormatPendingSieveHandOff(pending)));
  // cases[5] has field 05 renumbered, so this file must be passed over.
  ASSERT_TRUE(platform::WriteFileAtomic(PendingSieveHandOffFolder(data.path()) / "sieb_damaged.tmp", cases[5]));
  // These bytes are valid, but the name is not the one PendingSieveHandOffPath gives for host
  // "labor", so this file is passed over too.
  ASSERT_TRUE(platform::WriteFileAtomic(PendingSieveHandOffFolder(data.path()) / "pc-a_lgd.tmp", good));
  const std::vector<PendingSieveHandOffFile> found = ReadPendingSieveHandOffs(data.path());
  // The latest comes first: pc-b at 20261213103000 before pc-a at 20261212090000.
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].pending.run.computer, "pc-b");
  EXPECT_EQ(found[1].pending.run.computer, "pc-a");
  // One per record and computer.
  EXPECT_NE(PendingSieveHandOffPath(data.path(), "12-34-1", "pc-a"), PendingSieveHandOffPath(data.path(), "12-34-1", "pc-b"));
  EXPECT_NE(PendingSieveHandOffPath(data.path(), "12-34-1", "pc-a"), PendingSieveHandOffPath(data.path(), "12-34-2", "pc-a"));
}
