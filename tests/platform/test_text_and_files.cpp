#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <clocale>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/datetime.h"
#include "platform/files.h"
#include "platform/fingerprint.h"
#include "platform/inifile.h"
#include "platform/messagebox.h"
#include "platform/numbers.h"
#include "platform/textcodec.h"
#include "platform/textfile.h"
#include "platform/userfolder.h"
#include "support/read_only_folder.h"
#include "support/stubs.h"
#include "support/temp_folder.h"

using namespace platform;

TEST(Cp1252, AllBytesRoundTrip) {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  std::string utf8 = FromCp1252(bytes);
  EXPECT_EQ(ToCp1252(utf8), bytes);
}

TEST(Cp1252, KnownCharacters) {
  struct Case { std::string cp; std::string utf8; } cases[] = {
      {"\x80", "€"}, {"\xB0", "°"}, {"\xBF", "¿"}, {"\xE4\xF6\xFC\xDF", "äöüß"},
      {"\x81", "\xC2\x81"}, {"\x9D", "\xC2\x9D"}, {"\x84", "„"}, {"\x96", "–"}};
  for (const auto& c : cases) {
    EXPECT_EQ(FromCp1252(c.cp), c.utf8);
    EXPECT_EQ(ToCp1252(c.utf8), c.cp);
  }
}

TEST(Cp1252, UnrepresentableBecomesQuestionMark) {
  EXPECT_EQ(ToCp1252("a≤b"), "a?b");
  EXPECT_EQ(ToCp1252("x\xC3"), "x?");          // cut sequence
  EXPECT_EQ(ToCp1252("\xFF\xFEz"), "??z");      // bytes that are no UTF-8
  EXPECT_EQ(ToCp1252("\xC2\x85"), "?");         // C1 control not in the code page
}

// Text read in another encoding, fitted to what the code page holds: every
// character it holds stays, others become "?" and are counted, and a C1
// control is the code page character of its number (an ISO-8859-1 reader's
// view of a code page 1252 byte).
TEST(Cp1252, TextFitsTheCodePage) {
  struct Case {
    std::string text;
    std::string fitted;
    int replaced;
  } cases[] = {
      {"plain ASCII\t\x01", "plain ASCII\t\x01", 0},
      {"Jürgen Weiß 12,50 € ° µ", "Jürgen Weiß 12,50 € ° µ", 0},
      {"a ≤ b ≥ c Ω \xF0\x9F\x98\x80", "a ? b ? c ? ?", 4},
      {"\xC2\x80 \xC2\x84\xC2\x93x\xC2\x94", "€ „“x”", 0},  // C1 as the code page's
      {"\xC2\x81\xC2\x8D\xC2\x9D", "\xC2\x81\xC2\x8D\xC2\x9D", 0},  // the undefined bytes stay
      {"x\xC3", "x?", 1},                                   // cut sequence
      {"\xFF\xFEz\xC0\x80\xED\xA0\x80", "??z??", 4},  // no UTF-8, overlong, surrogate
  };
  for (const Case& c : cases) {
    int replaced = 0;
    EXPECT_EQ(FitToCp1252(c.text, &replaced), c.fitted) << c.text;
    EXPECT_EQ(replaced, c.replaced) << c.text;
  }
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  int replaced = 0;
  EXPECT_EQ(FitToCp1252(FromCp1252(all), &replaced), FromCp1252(all));
  EXPECT_EQ(replaced, 0);
}

TEST(Utf8, TheFirstFaultyByte) {
  struct Case {
    std::string bytes;
    size_t at;
  } cases[] = {
      {"", std::string::npos},
      {"Jürgen € \xF0\x9F\x98\x80", std::string::npos},
      {"J\xFCrgen", 1},
      {"abcdefghijklmn\xC3", 14},           // cut at the end, behind a long ASCII run
      {"ab\xC0\x80", 2},                    // overlong
      {"ab\xED\xA0\x80", 2},                // surrogate
      {"ab\xF4\x90\x80\x80", 2},            // beyond U+10FFFF
      {"ü\x80", 2},                          // a lone continuation byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InvalidUtf8At(c.bytes), c.at) << c.bytes;
    EXPECT_EQ(IsUtf8(c.bytes), c.at == std::string::npos) << c.bytes;
  }
}

// The fast conversions give what the byte-by-byte ones give, for every byte
// value at every place of the eight-byte words the fast paths read: inside,
// before and after runs of ASCII, alone and in the UTF-8 of its character.
TEST(Cp1252, FastPathsMatchThePlainOnesOnEveryByte) {
  std::vector<std::string> texts;
  const std::string run = "Sieblinie 0/32 DIN";  // longer than two words
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const std::string utf8 = plain::FromCp1252(byte);
    for (const std::string& piece : {byte, utf8, byte + byte, utf8 + byte}) {
      for (size_t at = 0; at <= 17; ++at) {
        texts.push_back(run.substr(0, at) + piece);
        texts.push_back(run.substr(0, at) + piece + run);
      }
      texts.push_back(piece + run + piece);
      texts.push_back(piece.substr(0, piece.size() - 1) + run);  // a cut sequence
    }
  }
  std::string all;  // every byte, then every character
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  texts.push_back(all);
  texts.push_back(plain::FromCp1252(all));
  texts.push_back("");
  for (const std::string& text : texts) {
    ASSERT_EQ(FromCp1252(text), plain::FromCp1252(text)) << testing::PrintToString(text);
    ASSERT_EQ(ToCp1252(text), plain::ToCp1252(text)) << testing::PrintToString(text);
    // Decoding is lossless, whatever the bytes.
    ASSERT_EQ(ToCp1252(FromCp1252(text)), text) << testing::PrintToString(text);
  }
}

TEST(TextFile, CrLfAndCodePageOnDisk) {
  TempFolder dir;
  auto path = dir / "t.txt";
  ASSERT_TRUE(WriteTextFile(path, "Prüf-Nr.\nzweite\n"));
  EXPECT_EQ(*ReadFileBytes(path), "Pr\xFC" "f-Nr.\r\nzweite\r\n");
  EXPECT_EQ(*ReadTextFile(path), "Prüf-Nr.\nzweite\n");
  auto lines = *ReadTextLines(path);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Prüf-Nr.");
}

TEST(TextFile, LoneCarriageReturnsSurvive) {
  std::string disk = "a\rb\r\r\nc\r\n";
  EXPECT_EQ(EncodeText(DecodeText(disk)), disk);
}

// A text file as other editors save it: read as what it is, or not at all,
// never garbled ("Kieswerk SÃ¼d").
TEST(TextFile, DetectedEncodings) {
  const struct {
    const char* name;
    std::string bytes;
    std::optional<std::string> text;  // nullopt: refused
    TextEncoding encoding;
  } cases[] = {
      {"code page 1252, CR LF", "S\xFC" "d\r\nNord\r\n", "Süd\nNord\n", TextEncoding::kCp1252},
      {"plain ASCII, LF", "Nord\n", "Nord\n", TextEncoding::kCp1252},
      {"UTF-8, LF", "Süd\nNord\n", "Süd\nNord\n", TextEncoding::kUtf8},
      {"UTF-8 with a mark, CR LF", "\xEF\xBB\xBFSüd\r\n", "Süd\n", TextEncoding::kUtf8WithBom},
      {"a mark alone", "\xEF\xBB\xBF", "", TextEncoding::kUtf8WithBom},
      // Code page 1252 whose high bytes happen to form UTF-8 cannot be told apart.
      {"UTF-8 by accident", "\xC3\xBC", "ü", TextEncoding::kUtf8},
      {"a mark before code page 1252", "\xEF\xBB\xBFS\xFC" "d\r\n", std::nullopt, {}},
      {"UTF-16", std::string("\xFF\xFES\0\xFC\0", 6), std::nullopt, {}},
      {"UTF-16 big-endian", std::string("\xFE\xFF\0S", 4), std::nullopt, {}},
      {"a NUL byte", std::string("Nord\0", 5), std::nullopt, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<DetectedText> detected = DecodeDetectedText(c.bytes);
    ASSERT_EQ(detected.has_value(), c.text.has_value());
    if (!detected) continue;
    EXPECT_EQ(detected->text, *c.text);
    EXPECT_EQ(detected->encoding, c.encoding);
  }
}

// A file a lab edits by hand ("kunden.dat", "pravik.ini", ...): read as it
// was saved, or refused with the line, never holding what code page 1252
// cannot store.
TEST(TextFile, EditedFilesReadAsSavedOrRefusedByLine) {
  using Kind = EditedTextRefusal::Kind;
  const struct {
    const char* name;
    std::string bytes;
    std::optional<std::string> text;  // nullopt: refused
    Kind kind;
    std::size_t line;
  } cases[] = {
      {"code page 1252, CR LF", "Werk S\xFC" "d\r\nNord\r\n", "Werk Süd\nNord\n", {}, 0},
      {"UTF-8 without a mark", "Werk Süd\nNord\n", "Werk Süd\nNord\n", {}, 0},
      {"UTF-8 with a mark", "\xEF\xBB\xBFWerk Süd\r\n", "Werk Süd\n", {}, 0},
      {"CR alone, code page 1252", "eins\rS\xFC" "d\r", "eins\nSüd\n", {}, 0},
      {"CR alone, UTF-8", "eins\rSüd\r", "eins\nSüd\n", {}, 0},
      {"a lone CR among LFs stays", "a\rb\nc\n", "a\rb\nc\n", {}, 0},
      {"UTF-8 beyond code page 1252", "eins\nzwei\nŁukasz Bau\n", std::nullopt, Kind::kNotCp1252, 3},
      {"a C1 control by UTF-8", "eins\n\xC2\x80\n", std::nullopt, Kind::kNotCp1252, 2},
      {"a mark before code page 1252", "\xEF\xBB\xBF" "eins\nS\xFC" "d\n", std::nullopt, Kind::kMalformedUtf8, 2},
      {"UTF-16", std::string("\xFF\xFES\0", 4), std::nullopt, Kind::kUtf16Mark, 1},
      {"a NUL byte, CR alone", std::string("a\rb\rc\0", 6), std::nullopt, Kind::kNulByte, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EditedTextRefusal why;
    const std::optional<DetectedText> read = DecodeEditedText(c.bytes, &why);
    ASSERT_EQ(read.has_value(), c.text.has_value());
    if (read) {
      EXPECT_EQ(read->text, *c.text);
      continue;
    }
    EXPECT_EQ(why.kind, c.kind);
    EXPECT_EQ(why.line, c.line);
    if (c.line == 3 && c.kind == Kind::kNotCp1252) EXPECT_EQ(why.text, "Łukasz Bau");
  }
}

TEST(Files, AtomicWriteReplacesAndLeavesNoTemporary) {
  TempFolder dir;
  auto path = dir / "f.db";
  ASSERT_TRUE(WriteFileAtomic(path, "old"));
  ASSERT_TRUE(WriteFileAtomic(path, "new content"));
  EXPECT_EQ(*ReadFileBytes(path), "new content");
  EXPECT_EQ(*FileSize(path), 11u);
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) (void)e, ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(Files, FailuresAreReported) {
  TempFolder dir;
  EXPECT_FALSE(ReadFileBytes(dir / "missing"));
  EXPECT_FALSE(CopyFile(dir / "missing", dir / "x"));
  EXPECT_FALSE(WriteFileAtomic(dir / "no" / "such" / "folder.txt", "x"));
  EXPECT_FALSE(MoveFile(dir / "missing", dir / "y"));
  ASSERT_TRUE(CreateFolder(dir / "a" / "b"));
  EXPECT_TRUE(FolderExists(dir / "a" / "b"));
  ASSERT_TRUE(WriteFileBytes(dir / "a" / "f", "1"));
  EXPECT_TRUE(CopyFile(dir / "a" / "f", dir / "a" / "f2", true));
  EXPECT_FALSE(CopyFile(dir / "a" / "f", dir / "a" / "f2", false));
  EXPECT_TRUE(MoveFile(dir / "a" / "f", dir / "a" / "g"));
  EXPECT_FALSE(FileExists(dir / "a" / "f"));
  EXPECT_TRUE(DeleteFile(dir / "a" / "g"));
  EXPECT_FALSE(DeleteFile(dir / "a" / "g"));
}

// A copy that the disk refuses half way (here: a file size limit) leaves no
// truncated file behind that would pass for the copy, nor blocks the name.
TEST(Files, FailedCopyLeavesNoPartialFile) {
  TempFolder dir;
  ASSERT_TRUE(WriteFileBytes(dir / "mixture.pvm", std::string(64 * 1024, 'm')));
  ASSERT_TRUE(WriteFileBytes(dir / "older.pvm", "old"));
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit = {4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const bool fresh = CopyFile(dir / "mixture.pvm", dir / "copy.pvm", false);
    const bool over = CopyFile(dir / "mixture.pvm", dir / "older.pvm", true);
    ::_exit(fresh || over ? 1 : 0);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a copy was reported as made";
  EXPECT_FALSE(std::filesystem::exists(dir / "copy.pvm"));
  EXPECT_FALSE(std::filesystem::exists(dir / "older.pvm"));
  EXPECT_EQ(*ReadFileBytes(dir / "mixture.pvm"), std::string(64 * 1024, 'm'));
}

// A file read whole is looked at first: a named pipe without a writer, a
// folder, an endless device and a file over its kind's limit are refused at
// once (before, the pipe hung the reader forever and /dev/zero ate memory).
// Each read runs in a child that a watchdog ends should it hang.
TEST(Files, WholeFileReadsRefuseWhatIsNoRegularFileOrTooLarge) {
  TempFolder dir;
  const std::filesystem::path pipe = dir / "transfer.xml";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  auto sparse = [&dir](const char* name, std::uintmax_t size) {
    const std::filesystem::path file = dir / name;
    EXPECT_TRUE(WriteFileBytes(file, ""));
    std::filesystem::resize_file(file, size);
    return file;
  };
  const struct {
    std::filesystem::path path;
    FileKind kind;
    ReadRefusal refusal;
  } cases[] = {
      {pipe, FileKind::kLarge, ReadRefusal::kNotAFile},
      {dir.path(), FileKind::kSmall, ReadRefusal::kNotAFile},
      {"/dev/zero", FileKind::kLarge, ReadRefusal::kNotAFile},
      {sparse("kunden.dat", WholeFileLimit(FileKind::kSmall) + 1), FileKind::kSmall, ReadRefusal::kTooLarge},
      {sparse("arch_202103.xml", WholeFileLimit(FileKind::kLarge) + 1), FileKind::kLarge, ReadRefusal::kTooLarge},
      {sparse("logo.bmp", WholeFileLimit(FileKind::kBitmap) + 1), FileKind::kBitmap, ReadRefusal::kTooLarge},
      {sparse("pravik.ini", WholeFileLimit(FileKind::kSmall)), FileKind::kSmall, ReadRefusal::kNone},
  };
  enum Outcome { kAsExpected = 0, kRead = 1, kOtherRefusal = 2, kFileLinesOpened = 3, kCopied = 4 };
  for (const auto& c : cases) {
    const pid_t child = ::fork();
    if (child == 0) {
      ::alarm(20);
      ReadRefusal refusal = ReadRefusal::kNone;
      const auto bytes = ReadFileBytes(c.path, c.kind, &refusal);
      if (refusal != c.refusal) ::_exit(kOtherRefusal);
      if (bytes.has_value() != (c.refusal == ReadRefusal::kNone)) ::_exit(kRead);
      if (c.refusal == ReadRefusal::kNotAFile) {
        if (FileLines(c.path).opened()) ::_exit(kFileLinesOpened);
        if (CopyFile(c.path, std::filesystem::temp_directory_path() / ("pravik_copy_" + std::to_string(::getpid()))))
          ::_exit(kCopied);
      }
      ::_exit(kAsExpected);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << c.path << ": the read hung or crashed";
    EXPECT_EQ(WEXITSTATUS(status), kAsExpected) << c.path;
  }

  // The reporter is told of each refusal with the limit, unless the caller
  // keeps it quiet; a missing file is no refusal.
  std::vector<std::pair<std::filesystem::path, ReadRefusal>> told;
  SetRefusalReporter([&told](const std::filesystem::path& path, ReadRefusal refusal, std::uintmax_t limit) {
    EXPECT_EQ(limit, WholeFileLimit(FileKind::kSmall));
    told.emplace_back(path, refusal);
  });
  EXPECT_FALSE(ReadFileBytes(dir / "kunden.dat"));
  EXPECT_EQ(CheckWholeFile(dir.path(), FileKind::kSmall), ReadRefusal::kNotAFile);
  EXPECT_FALSE(ReadTextFile(dir.path()));
  EXPECT_FALSE(ReadFileBytes(dir.path(), FileKind::kSmall, nullptr, false));
  EXPECT_EQ(CheckWholeFile(dir / "missing", FileKind::kSmall), ReadRefusal::kNone);
  SetRefusalReporter({});
  EXPECT_EQ(told, (std::vector<std::pair<std::filesystem::path, ReadRefusal>>{{dir / "kunden.dat", ReadRefusal::kTooLarge},
                                                                              {dir.path(), ReadRefusal::kNotAFile},
                                                                              {dir.path(), ReadRefusal::kNotAFile}}));
}

// A move onto another file system whose source cannot be deleted (a
// read-only folder) leaves the file where it was and nothing in the target:
// before, a complete copy stayed there and every retry failed on it.
TEST(Files, AMoveAcrossFileSystemsLeavesTheFileInOnePlace) {
  TempFolder source;
  const std::filesystem::path target = std::filesystem::path("/dev/shm") / ("pravik_test_" + std::to_string(::getpid()));
  struct stat sourceStat {}, shmStat {};
  if (::stat("/dev/shm", &shmStat) != 0 || ::stat(source.path().c_str(), &sourceStat) != 0 ||
      shmStat.st_dev == sourceStat.st_dev)
    GTEST_SKIP() << "no second file system at /dev/shm";
  ASSERT_TRUE(CreateFolder(target));
  ::chmod(target.c_str(), 0777);
  struct Cleanup {
    std::filesystem::path folder;
    ~Cleanup() { std::filesystem::remove_all(folder); }
  } cleanup{target};
  ASSERT_TRUE(WriteFileBytes(source / "a.pvm", "mixture a"));
  ASSERT_TRUE(WriteFileBytes(target / "b.pvm", "older b"));
  ASSERT_TRUE(WriteFileBytes(source / "b.pvm", "newer b"));
  {
    ReadOnlyFolder locked(source.path());
    EXPECT_FALSE(MoveFile(source / "a.pvm", target / "a.pvm", false));
    EXPECT_FALSE(MoveFile(source / "b.pvm", target / "b.pvm", true));
  }
  EXPECT_EQ(ReadFileBytes(source / "a.pvm"), "mixture a");
  EXPECT_FALSE(std::filesystem::exists(target / "a.pvm"));
  EXPECT_EQ(ReadFileBytes(target / "b.pvm"), "older b");  // the overwritten target came back
  EXPECT_EQ(ReadFileBytes(source / "b.pvm"), "newer b");
  // Nothing else in the target folder (no temporary copy left).
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(target), std::filesystem::directory_iterator()), 1);

  // Once the source may go, the moves succeed.
  EXPECT_FALSE(MoveFile(source / "a.pvm", target / "b.pvm", false));  // never over an existing file
  EXPECT_TRUE(MoveFile(source / "a.pvm", target / "a.pvm", false));
  EXPECT_TRUE(MoveFile(source / "b.pvm", target / "b.pvm", true));
  EXPECT_EQ(ReadFileBytes(target / "a.pvm"), "mixture a");
  EXPECT_EQ(ReadFileBytes(target / "b.pvm"), "newer b");
  EXPECT_TRUE(std::filesystem::is_empty(source.path()));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(target), std::filesystem::directory_iterator()), 2);
}

// A file replaced through a temporary file keeps what a shared data folder
// gave it: its mode, owner and group.
TEST(Files, ReplacementKeepsModeAndGroup) {
  TempFolder dir;
  const std::filesystem::path file = dir / "kunden.dat";
  ASSERT_TRUE(WriteFileBytes(file, "old"));
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  // Another group than the process's own, where the process may give one.
  const gid_t group = ::getuid() == 0 ? 4242 : before.st_gid;
  ASSERT_EQ(::chown(file.c_str(), static_cast<uid_t>(-1), group), 0);
  const mode_t umaskBefore = ::umask(022);

  ASSERT_TRUE(WriteFileAtomic(file, "new"));
  ::umask(umaskBefore);
  struct stat after {};
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(after.st_gid, group);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(*ReadFileBytes(file), "new");
}

// A folder shared by a group: whatever the umask, what each writer makes in
// it takes the folder's group, and the group's write bit where the folder
// has it (a folder also its search and set-group-ID bits); a public folder
// with the sticky bit and a folder of the owner alone leave the umask's mode.
TEST(Files, WhatIsMadeInAGroupFolderTakesItsGroupAndWriteBit) {
  // Another group than the process's own, where the process may give one.
  const gid_t lab = ::getuid() == 0 ? 4242 : ::getgid();
  using Make = std::function<bool(const std::filesystem::path&)>;
  auto piece = [](std::string_view bytes) {
    return [bytes](const platform::PieceWriter& write) { return write(bytes); };
  };
  const struct {
    const char* name;
    Make make;
    bool folder;
  } writers[] = {
      {"folder and its parents", [](const auto& p) { return platform::CreateFolder(p / "a" / "b"); }, true},
      {"bytes", [](const auto& p) { return WriteFileBytes(p / "f", "x"); }, false},
      {"replaced whole", [](const auto& p) { return WriteFileAtomic(p / "f", "x"); }, false},
      {"in pieces", [&](const auto& p) { return platform::WriteFilePieces(p / "f", piece("x")); }, false},
      {"new name", [&](const auto& p) { return platform::CreateNewFile(p / "f", piece("x")); }, false},
      {"copy", [](const auto& p) { return platform::CopyFile(p / ".." / "source", p / "f"); }, false},
      {"copy replaced whole", [](const auto& p) { return platform::CopyFileAtomic(p / ".." / "source", p / "f"); },
       false},
  };
  const struct {
    const char* name;
    mode_t mode;
    bool shared;
  } folders[] = {
      {"the lab's folder", 02770, true},
      {"group-writable without set-group-ID", 0770, true},
      {"the owner's alone", 0750, false},
      {"a public folder", 01777, false},
  };
  TempFolder root;
  ASSERT_TRUE(WriteFileBytes(root / "source", "x"));
  const mode_t umaskBefore = ::umask(077);
  int n = 0;
  for (const auto& folder : folders) {
    for (const auto& writer : writers) {
      SCOPED_TRACE(std::string(folder.name) + ", " + writer.name);
      const std::filesystem::path dir = root / std::to_string(n++);
      ASSERT_TRUE(platform::CreateFolder(dir));
      ASSERT_EQ(::chown(dir.c_str(), static_cast<uid_t>(-1), lab), 0);
      ASSERT_EQ(::chmod(dir.c_str(), folder.mode), 0);
      ASSERT_TRUE(writer.make(dir));
      for (const std::filesystem::path made : {dir / "a", dir / "a" / "b", dir / "f"}) {
        struct stat st {};
        if (::stat(made.c_str(), &st) != 0) continue;
        EXPECT_EQ(st.st_gid, lab) << made;
        const mode_t group = writer.folder ? (S_IRWXG | S_ISGID) & folder.mode : (S_IRGRP | S_IWGRP);
        EXPECT_EQ(st.st_mode & (S_IRWXG | S_ISGID), folder.shared ? group : 0u) << made;
        EXPECT_EQ(st.st_mode & S_IRWXO, 0u) << made;  // others as the umask says
      }
    }
  }
  // A file that is there keeps its own mode.
  const std::filesystem::path kept = root / "0" / "kept";
  ASSERT_TRUE(WriteFileBytes(kept, "x"));
  ASSERT_EQ(::chmod(kept.c_str(), 0600), 0);
  ASSERT_TRUE(WriteFileBytes(kept, "y"));
  ::umask(umaskBefore);
  struct stat st {};
  ASSERT_EQ(::stat(kept.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// A user of a shared folder who sees a writer's temporary name appear could
// put a link at the next one (the names only counted up), and at a fixed
// name at any time; the writer then wrote through it into a file of the
// writer's home and gave that file the folder's mode and group. What a link
// points to stays as it was: a temporary file is made new, under another
// name where its name is taken, and a fixed name that is a link, or a file
// another user made, is refused.
TEST(Files, ALinkPlantedAtAWritersNameLeavesWhatItPointsToAlone) {
  namespace fs = std::filesystem;
  TempFolder home, data;
  const fs::path victim = home / "victim.txt", nothing = home / "new.txt";
  ASSERT_TRUE(WriteFileBytes(victim, "mine"));
  ASSERT_EQ(::chmod(victim.c_str(), 0600), 0);
  ASSERT_TRUE(WriteFileBytes(data / "source", "copied"));
  auto untouched = [&] {
    EXPECT_EQ(ReadFileBytes(victim), "mine");
    struct stat st {};
    EXPECT_EQ(::stat(victim.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_FALSE(fs::exists(nothing));
  };
  auto piece = [](std::string_view bytes) { return [bytes](const PieceWriter& write) { return write(bytes); }; };
  using Write = std::function<bool(const fs::path&)>;
  const struct {
    const char* name;
    Write write;
    const char* bytes;
  } temporaries[] = {
      {"replaced whole", [](const fs::path& p) { return WriteFileAtomic(p, "new"); }, "new"},
      {"replaced whole in pieces", [&](const fs::path& p) { return WriteFileAtomic(p, piece("new")); }, "new"},
      {"copy replaced whole", [&](const fs::path& p) { return CopyFileAtomic(data / "source", p); }, "copied"},
      {"new name", [&](const fs::path& p) { return CreateNewFile(p, piece("new")); }, "new"},
  };
  int n = 0;
  for (const auto& c : temporaries) {
    for (const fs::path& target : {victim, nothing}) {
      SCOPED_TRACE(std::string(c.name) + " -> " + target.string());
      const fs::path file = data / ("f" + std::to_string(n++));
      // The link stands at the first name the writer opens, as if foreseen.
      bool planted = false;
      SetWriteOpenOverride([&](const fs::path& path) {
        if (!planted) fs::create_symlink(target, path);
        planted = true;
        return 0;
      });
      EXPECT_TRUE(c.write(file));
      SetWriteOpenOverride({});
      EXPECT_TRUE(planted);
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
      EXPECT_EQ(ReadFileBytes(file), c.bytes);
      untouched();
    }
  }
  const struct {
    const char* name;
    Write write;
  } fixed[] = {
      {"bytes", [](const fs::path& p) { return WriteFileBytes(p, "new"); }},
      {"pieces", [&](const fs::path& p) { return WriteFilePieces(p, piece("new")); }},
      {"copy", [&](const fs::path& p) { return CopyFile(data / "source", p, true); }},
      {"copy onto no file", [&](const fs::path& p) { return CopyFile(data / "source", p, false); }},
  };
  for (const auto& c : fixed) {
    for (const fs::path& target : {victim, nothing}) {
      SCOPED_TRACE(std::string(c.name) + " -> " + target.string());
      const fs::path file = data / "fixed.bak";
      fs::create_symlink(target, file);
      EXPECT_FALSE(c.write(file));
      EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file)));
      untouched();
      fs::remove(file);
    }
  }
  if (::geteuid() == 0) {
    const fs::path theirs = data / "theirs.dat";
    ASSERT_TRUE(WriteFileBytes(theirs, "theirs"));
    ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(WriteFileBytes(theirs, "new"));
    EXPECT_EQ(ReadFileBytes(theirs), "theirs");
  }
  // The name after one seen cannot be told from it.
  const std::string first = TemporarySibling(data / "data.db").filename().string();
  const std::string next = TemporarySibling(data / "data.db").filename().string();
  const size_t last = first.rfind('_') + 1;
  EXPECT_NE(next, first.substr(0, last) + std::to_string(std::stoull(first.substr(last)) + 1));
  EXPECT_NE(next.substr(0, next.rfind('_')), first.substr(0, last - 1));
}

// A file replaced whole takes the mode and group of the file it replaces,
// never writable by others, and nothing through a link (which is replaced,
// not what it points to): before, a "data.db" turned into a link to
// /dev/zero gave the next save's file -rw-rw-rw-, and a link to another
// plant's file that plant's group.
TEST(Files, AReplacementTakesNothingThroughALinkAndIsNeverWritableByOthers) {
  namespace fs = std::filesystem;
  const bool root = ::geteuid() == 0;
  const gid_t lab = root ? 4242 : ::getgid(), other = root ? 4343 : ::getgid();
  TempFolder home, data;
  ASSERT_EQ(::chown(data.path().c_str(), static_cast<uid_t>(-1), lab), 0);
  ASSERT_EQ(::chmod(data.path().c_str(), 02770), 0);
  const fs::path foreign = home / "data.db";
  ASSERT_TRUE(WriteFileBytes(foreign, "other plant"));
  ASSERT_EQ(::chmod(foreign.c_str(), 0666), 0);
  ASSERT_EQ(::chown(foreign.c_str(), static_cast<uid_t>(-1), other), 0);
  const struct {
    const char* name;
    std::function<void(const fs::path&)> put;
    mode_t mode;
    gid_t group;
  } cases[] = {
      {"a link to a file open to all", [&](const fs::path& p) { fs::create_symlink(foreign, p); }, 0664, lab},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, 0664, lab},
      {"a file open to all",
       [&](const fs::path& p) {
         ASSERT_TRUE(WriteFileBytes(p, "old"));
         ASSERT_EQ(::chmod(p.c_str(), 0666), 0);
         ASSERT_EQ(::chown(p.c_str(), static_cast<uid_t>(-1), other), 0);
       },
       0664, other},
  };
  const mode_t umaskBefore = ::umask(022);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = data / "data.db";
    c.put(file);
    EXPECT_TRUE(WriteFileAtomic(file, "records"));
    struct stat st {};
    ASSERT_EQ(::lstat(file.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, c.mode);
    EXPECT_EQ(st.st_gid, c.group);
    ASSERT_EQ(::stat(foreign.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
    EXPECT_EQ(st.st_gid, other);
    EXPECT_EQ(ReadFileBytes(foreign), "other plant");
    fs::remove(file);
  }
  ::umask(umaskBefore);
}

// Another user of a shared folder put a link at "pravik.ini" pointing to a
// file of this user's home: before, the settings read that file and wrote its
// text into the folder's new "pravik.ini", where the group could read it. A
// link that another member of the group made in a folder others may write is
// not read (so what it points to is never written anywhere); one of the user
// himself, of root or of the folder's owner (an administrator's link to a list
// that plants share) is read, and so is any link in a folder of the owner alone.
TEST(Files, ALinkInASharedFolderIsNotRead) {
  namespace fs = std::filesystem;
  if (::geteuid() != 0) GTEST_SKIP() << "a link of another user is made by root only";
  TempFolder home, shared, own;
  const fs::path secret = home / "secret.txt";
  ASSERT_TRUE(WriteFileBytes(secret, "[Geheim]\r\nPIN=1234\r\n"));
  ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
  ASSERT_EQ(::chmod(shared.path().c_str(), 02770), 0);
  ASSERT_EQ(::chmod(own.path().c_str(), 0755), 0);
  for (const fs::path& folder : {shared.path(), own.path()}) fs::create_symlink(secret, folder / "pravik.ini");
  fs::create_symlink(secret, shared / "kunden.dat");
  constexpr uid_t kColleague = 54321;
  ASSERT_EQ(::lchown((shared / "pravik.ini").c_str(), kColleague, static_cast<gid_t>(-1)), 0);

  ReadRefusal why = ReadRefusal::kNone;
  EXPECT_FALSE(ReadFileBytes(shared / "pravik.ini", FileKind::kSmall, &why, false));
  EXPECT_EQ(why, ReadRefusal::kLinkInSharedFolder);
  EXPECT_EQ(CheckWholeFile(shared / "pravik.ini", FileKind::kSmall, false), ReadRefusal::kLinkInSharedFolder);
  EXPECT_EQ(ReadFileBytes(own / "pravik.ini"), "[Geheim]\r\nPIN=1234\r\n");
  EXPECT_EQ(ReadFileBytes(shared / "kunden.dat"), "[Geheim]\r\nPIN=1234\r\n");
  EXPECT_EQ(CheckWholeFile(shared / "kunden.dat", FileKind::kSmall, false), ReadRefusal::kNone);

  EXPECT_FALSE(WritePrivateProfileString("Allgemeines", "letzterAufruf", "heute", shared / "pravik.ini"));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(shared / "pravik.ini")));
  EXPECT_EQ(ReadFileBytes(secret), "[Geheim]\r\nPIN=1234\r\n");
  for (const auto& entry : fs::directory_iterator(shared.path()))
    if (fs::is_regular_file(entry.symlink_status()))
      EXPECT_EQ(ReadFileBytes(entry.path())->find("1234"), std::string::npos) << entry.path();
}

// What the program keeps in the user's own folder (records put aside, notes
// for the next start, texts added to a language file) is the user's alone
// whatever the umask, also the folders on the way to it that it makes;
// what an earlier run left open there is closed, by the open files, never
// through a link. Without HOME the folder is the home's from the system's
// user database: before, it was "/tmp/.local/share/pravik", a folder any
// user of the computer could make first.
TEST(UserFolder, WhatIsKeptThereIsTheUsersAlone) {
  namespace fs = std::filesystem;
  TempFolder root, home;
  const fs::path before = UserFolder();
  const fs::path user = root / "share" / "pravik";
  SetUserFolder(user);
  const mode_t umaskBefore = ::umask(022);
  auto modeOf = [](const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
  };
  const fs::path aside = user / "nicht-gespeichert";
  ASSERT_TRUE(CreateFolder(aside));
  ASSERT_TRUE(WriteFileAtomic(aside / "ende_1.ini", "[Ende]"));
  ASSERT_TRUE(CreateNewFile(aside / "data_von_x.db", [](const PieceWriter& write) { return write("r"); }));
  ASSERT_TRUE(WriteFileBytes(user / "PravikLang-en.txt", "t"));
  for (const fs::path& folder : {root / "share", user, aside}) EXPECT_EQ(modeOf(folder), 0700u) << folder;
  for (const fs::path& file : {aside / "ende_1.ini", aside / "data_von_x.db", user / "PravikLang-en.txt"})
    EXPECT_EQ(modeOf(file), 0600u) << file;

  // An earlier run's, open to all readers; a link in it to a file elsewhere.
  const fs::path open = user / "installationen" / "opt" / "pravik";
  fs::create_directories(open);
  for (const fs::path& folder : {user, user / "installationen", user / "installationen" / "opt", open})
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  ASSERT_EQ(::chmod((aside / "data_von_x.db").c_str(), 0644), 0);
  ASSERT_TRUE(WriteFileBytes(home / "elsewhere.txt", "x"));
  ASSERT_EQ(::chmod((home / "elsewhere.txt").c_str(), 0644), 0);
  fs::create_symlink(home / "elsewhere.txt", open / "datapfad.dat");
  CloseUserFolder();
  for (const fs::path& folder : {user, user / "installationen", user / "installationen" / "opt", open})
    EXPECT_EQ(modeOf(folder), 0700u) << folder;
  EXPECT_EQ(modeOf(aside / "data_von_x.db"), 0600u);
  EXPECT_EQ(modeOf(home / "elsewhere.txt"), 0644u);
  ::umask(umaskBefore);

  SetUserFolder({});
  {
    EnvUnset noHome("HOME"), noData("XDG_DATA_HOME");
    const passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(UserFolder(), fs::path(entry->pw_dir) / ".local" / "share" / "pravik");
  }
  SetUserFolder(before);
}

// Temporary files of killed writers go; those a running process holds, and
// other files, stay.
TEST(Files, OrphanedTemporaryFilesAreRemoved) {
  TempFolder dir;
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  const std::string self = std::to_string(::getpid());
  const std::string gone = std::to_string(ended);
  const struct {
    std::string name;
    bool stays;
  } files[] = {
      {".data.db.tmp" + gone + "_123_0", false},     // its writer has ended
      {".pravik.ini.tmp" + self + "_1_7", false},    // its writer runs but does not hold it
      {".data_tmp.db.tmp" + self + "_1_8", true},    // held open below
      {"data.db.tmp" + gone + "_1_2", true},         // not a hidden temporary name
      {".data.db.tmp" + gone, true},                 // incomplete name
      {".data.db.tmp" + gone + "_1_2x", true},
      {"data.db", true},
  };
  for (const auto& f : files) ASSERT_TRUE(WriteFileBytes(dir / f.name, "x"));
  const int held = ::open((dir / files[2].name).c_str(), O_RDONLY);
  ASSERT_GE(held, 0);

  EXPECT_TRUE(RemoveOrphanedTemporaryFiles(dir.path()).empty());
  ::close(held);
  for (const auto& f : files) EXPECT_EQ(std::filesystem::exists(dir / f.name), f.stays) << f.name;
}

// Halves round up in magnitude, as a lab rounds by hand; printf rounded the
// binary value, so exact halves went to the even neighbour ("2.2", "0.12")
// and halves a hair below in binary down ("2158.8", "1.00").
TEST(Numbers, FormatFixedRoundsHalvesUp) {
  struct Case { double v; int n; const char* out; } cases[] = {
      {2.25, 1, "2.3"}, {-2.25, 1, "-2.3"}, {0.125, 2, "0.13"}, {-1.5, 0, "-2"}, {2.5, 0, "3"},
      {20.5, 0, "21"}, {12.5, 0, "13"}, {74.5, 0, "75"}, {30.5, 0, "31"}, {31.5, 0, "32"},
      // A hair below the half in binary counts as the half.
      {2158.85, 1, "2158.9"}, {1.005, 2, "1.01"}, {9.995, 2, "10.00"}, {0.9 / 40 * 100, 1, "2.3"},
      {(40.9 - 40.0) / 40.0 * 100, 1, "2.3"}, {(2000.1 - 2000.0) / 2000.0 * 100, 2, "0.01"},
      {123456789012.5, 0, "123456789013"},
      // What lies clearly beside the half rounds to the nearest.
      {2.2449999, 2, "2.24"}, {0.000049999999, 4, "0.0000"}, {2.35, 1, "2.4"}, {1234.5678, 2, "1234.57"},
      {20.4999, 0, "20"}, {1000000.0000001, 6, "1000000.000000"},
      {0.0, 3, "0.000"}, {-0.0, 1, "-0.0"}, {-0.04, 1, "-0.0"}, {1e-30, 1, "0.0"},
      {1e20, 0, "100000000000000000000"}, {3.0, -2, "3"}};
  for (const auto& c : cases) EXPECT_EQ(FormatFixed(c.v, c.n), c.out) << c.v << " with " << c.n;
  EXPECT_EQ(FormatFixed(1.0 / 0.0, 2), "");
  EXPECT_EQ(FormatFixed(std::nan(""), 2), "");
  EXPECT_EQ(FormatFixed(1.7976931348623157e308, 1).size(), 311u);
}

// The value as it is shown, for what is judged or computed on as shown.
TEST(Numbers, RoundToDecimalsReadsBackWhatIsShown) {
  EXPECT_EQ(RoundToDecimals(0.9 / 40 * 100, 1), 2.3);
  EXPECT_EQ(RoundToDecimals(5.95, 1), 6.0);
  EXPECT_EQ(RoundToDecimals(-2.25, 1), -2.3);
  EXPECT_EQ(RoundToDecimals(0.0225, 3), 0.023);
  EXPECT_TRUE(std::isinf(RoundToDecimals(1.0 / 0.0, 1)));
}

// The exponent forms round by the same rule; "%.3e" and "%g" went to the even
// neighbour or down.
TEST(Numbers, ExponentFormsRoundHalvesUp) {
  struct Case { double v; int n; const char* scientific; } scientific[] = {
      {1.2345e-4, 3, "1.235e-04"}, {9.9995e-4, 3, "1.000e-03"}, {0.0, 3, "0.000e+00"}, {-1.5e10, 3, "-1.500e+10"},
      {1.0005, 3, "1.001e+00"}, {2.5, 0, "3e+00"}, {9.5, 0, "1e+01"}, {1.5e-123, 1, "1.5e-123"}};
  for (const auto& c : scientific) EXPECT_EQ(FormatScientific(c.v, c.n), c.scientific) << c.v;
  struct General { double v; const char* out; } general[] = {
      {12345.65, "12345.7"}, {123456.5, "123457"}, {99999.95, "100000"}, {1234567.0, "1.23457e+06"},
      {0.0001234565, "0.000123457"}, {1e-5, "1e-05"}, {0.25, "0.25"}, {300, "300"}, {0.0, "0"}, {-2.5, "-2.5"}};
  for (const auto& c : general) EXPECT_EQ(FormatGeneral(c.v), c.out) << c.v;
  EXPECT_EQ(FormatScientific(1.0 / 0.0, 3), "");
  EXPECT_EQ(FormatGeneral(std::nan("")), "");
}

TEST(Numbers, FormattingIgnoresTheProcessLocale) {
  const char* saved = std::setlocale(LC_NUMERIC, nullptr);
  std::string keep = saved ? saved : "C";
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
    EXPECT_EQ(FormatFixed(3.5, 1), "3.5");
    EXPECT_DOUBLE_EQ(ParseDouble("3.5"), 3.5);
  }
  std::setlocale(LC_NUMERIC, keep.c_str());
}

TEST(Numbers, ParseDoubleReadsThePrefix) {
  struct Case { const char* text; double value; size_t used; } cases[] = {
      {"1.5 t", 1.5, 3}, {"  -2.25x", -2.25, 8 - 1}, {"+.5", 0.5, 3}, {"12,5", 12, 2},
      {"", 0, 0}, {"abc", 0, 0}, {"-", 0, 0}, {"1e3", 1000, 3}, {"1e", 1, 1},
      {"inf", 0, 0}, {"nan", 0, 0}, {"1e999", 1.7976931348623157e308, 5}, {"5.", 5, 2}};
  for (const auto& c : cases) {
    size_t used = 99;
    EXPECT_DOUBLE_EQ(ParseDouble(c.text, &used), c.value) << c.text;
    EXPECT_EQ(used, c.used) << c.text;
  }
}

TEST(Numbers, ParseIntLikeAtoi) {
  EXPECT_EQ(ParseInt(" 42abc"), 42);
  EXPECT_EQ(ParseInt("-7"), -7);
  EXPECT_EQ(ParseInt("x1"), 0);
  EXPECT_EQ(ParseInt("99999999999"), 2147483647);
}

TEST(DateTime, PinnedClock) {
  std::tm tm {};
  tm.tm_year = 126; tm.tm_mon = 11; tm.tm_mday = 10; tm.tm_hour = 9; tm.tm_min = 5; tm.tm_sec = 7;
  tm.tm_isdst = -1;
  SetClockOverride(std::mktime(&tm));
  EXPECT_EQ(FormatLocalTime("%Y%m%d"), "20261210");
  EXPECT_EQ(FormatLocalTime("%y%m%d%H%M%S"), "261210090507");
  SetClockOverride(std::nullopt);
}

TEST(MessageBoxes, ScriptedAnswersAndDefaults) {
  ScriptedMessageBoxes boxes;
  EXPECT_EQ(ShowMessageBox("a", MB_YESNO | MB_ICONQUESTION), IDYES);
  EXPECT_EQ(ShowMessageBox("b", MB_YESNOCANCEL | MB_DEFBUTTON3), IDCANCEL);
  boxes.Answer(IDNO);
  EXPECT_EQ(ShowMessageBox("c", MB_YESNO), IDNO);
  ASSERT_EQ(boxes.shown().size(), 3u);
  EXPECT_EQ(boxes.shown()[0].caption, "Pravik");
  EXPECT_EQ(boxes.shown()[0].flags & MB_ICONMASK, MB_ICONQUESTION);
}

// The fingerprint of bytes does not depend on how they are handed over, and
// any other bytes give another one: a byte changed anywhere (in a whole
// block or in the unfinished tail), a zero byte more at the end, two words
// swapped.
TEST(Fingerprint, TheSameBytesInAnyPiecesAndNoOthers) {
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes += static_cast<char>((i * 37 + 11) % 256);
  auto whole = [](std::string_view text) {
    platform::Fingerprint f;
    f.Add(text);
    return f.Value();
  };
  const std::uint64_t value = whole(bytes);
  for (size_t piece : {1, 3, 7, 8, 9, 31, 32, 33, 100, 999}) {
    platform::Fingerprint f;
    for (size_t at = 0; at < bytes.size(); at += piece) f.Add(std::string_view(bytes).substr(at, piece));
    EXPECT_EQ(f.Value(), value) << "pieces of " << piece;
  }
  std::vector<std::string> others;
  for (size_t at : {0, 7, 8, 31, 32, 500, 990, 999}) {
    std::string changed = bytes;
    changed[at] = static_cast<char>(changed[at] ^ 1);
    others.push_back(changed);
  }
  others.push_back(bytes + '\0');
  others.push_back(bytes.substr(0, 999));
  others.push_back(bytes.substr(8, 8) + bytes.substr(0, 8) + bytes.substr(16));
  others.push_back(bytes.substr(32, 32) + bytes.substr(0, 32) + bytes.substr(64));
  for (const std::string& other : others) EXPECT_NE(whole(other), value);
  EXPECT_NE(whole(""), whole(std::string(1, '\0')));
}
