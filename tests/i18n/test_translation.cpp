/*
 * Tests the text translation layer against a temporary language folder and a stub translation tool
 * placed first on PATH: lookup by text id, dialog and menu texts, material words, and how a
 * missing text is machine-translated and appended to its language file. The fixture's SetUp points
 * the language folder, the current language code, the German-print flag and the time limit at test
 * values, and TearDown resets them, so each test starts in English with a tool that answers
 * "T[<text>]". The stub appends its arguments to an "args" file, which ToolCalls parses to count
 * and inspect calls. Tests compare language file bytes with the fixture originals to prove what
 * was written or left alone.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>

#include "i18n/langfile.h"
#include "i18n/machinetranslation.h"
#include "i18n/materialterms.h"
#include "i18n/translation.h"
#include "platform/files.h"
#include "support/stubs.h"
#include "support/temp_folder.h"
#include "support/user_folder_scope.h"

using platform::FileExists;
using platform::ReadFileBytes;
using platform::WriteFileBytes;
using namespace std::chrono_literals;

namespace {

// Fixture language files; UseFixture copies them into the temporary language folder and
// FixtureBytes reads the originals for comparison.
const std::filesystem::path kFixtures = std::filesystem::path(PRAVIK_FIXTURES) / "shell";

// Only the first occurrence is replaced; if from is absent the test fails and text comes back
// unchanged, so an expected string built on a changed fixture cannot pass by accident.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  auto pos = text.find(from);
  EXPECT_NE(pos, std::string::npos) << from;
  if (pos == std::string::npos) return text;
  return text.replace(pos, from.size(), to);
}

// A plain command item with no children, used to build menus for TranslateMenuTexts.
MenuItemText Item(int commandId, const std::string& text) { return MenuItemText{commandId, text, false, {}}; }
// A popup carries command id 0; its texts are looked up by position rather than by command.
MenuItemText Popup(const std::string& text, std::vector<MenuItemText> items) {
  return MenuItemText{0, text, true, std::move(items)};
}

// Runs `f` without root rights (in a child process when we are root, since
// root may write into any folder) and returns its result.
std::string RunUnprivileged(const std::function<std::string()>& f) {
  // Without root the removed write bits already bind, so f runs in this process and any state it
  // changes stays here.
  if (::geteuid() != 0) return f();
  int pipefd[2];
  // The child's result comes back through this pipe; on failure the returned string matches no
  // expectation.
  if (::pipe(pipefd) != 0) return "pipe failed";
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipefd[0]);
    // The group is dropped before the user, since after setuid the process could no longer change
    // its group; exit code 2 marks a failed switch.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    // f runs as user 65534; whatever it changes in memory stays in the child, and only its string
    // and the files it writes reach the test.
    std::string r = f();
    // A failed write exits with 3, which the parent reports as "child failed".
    if (::write(pipefd[1], r.data(), r.size()) < 0) ::_exit(3);
    ::_exit(0);
  }
  ::close(pipefd[1]);
  std::string out;
  char buf[512];
  // The loop ends at end of file, which comes only because the parent closed its own write end and
  // the child has exited.
  for (ssize_t n; (n = ::read(pipefd[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
  ::close(pipefd[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // The output counts only after a normal exit with status 0; exits 2 and 3 or a signal all give
  // "child failed".
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : "child failed";
}

}  // namespace

// A language folder and a stub "deepl" on the PATH that records every call
// and answers "T[<text>]".
class Translation : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(bin_);
    std::filesystem::create_directory(lang_);
    // The default answer wraps the sixth argument; the recorded call in the missing-text test
    // shows it is the German text after "text --fr de --to <code>".
    UseTool("printf 'T[%s]\\n' \"$6\"");
    const char* path = std::getenv("PATH");
    // bin_ goes first so the stub shadows any other tool of that name; an unset PATH falls back to
    // the usual system folders, and the guard restores PATH when the fixture is destroyed.
    path_.emplace("PATH", bin_.string() + ":" + (path ? path : "/usr/bin:/bin"));
    SetLanguageFolder(lang_);
    SetCurrentLangCode("en");
    SetPrintGermanFlag(false);
    // A limit long enough that the stub's instant answers always fit; the hanging-tool test lowers
    // it.
    SetMachineTranslationTimeLimit(10s);
  }
  // Resets the global state so later tests, including the plain TEST cases, start with no language
  // folder and the empty code, which the first test treats as German.
  void TearDown() override {
    SetLanguageFolder({});
    SetCurrentLangCode("");
    SetPrintGermanFlag(false);
    SetMachineTranslationTimeLimit(20s);
  }

  // The tool records its arguments (one call per line, separated by \036), then runs `answer`.
  void UseTool(const std::string& answer) {
    // Each argument is written followed by \036 and each call ends with a newline in bin_/args,
    // then the answer runs; calling UseTool again rewrites the script but keeps args, so ToolCalls
    // counts calls across tools.
    WriteScript(bin_ / "deepl", "for a in \"$@\"; do printf '%s\\036' \"$a\"; done >> '" + (bin_ / "args").string() +
                                    "'\nprintf '\\n' >> '" + (bin_ / "args").string() + "'\n" + answer);
  }
  // \036 ends an argument and a newline ends a call; with no args file the tool never ran and the
  // list is empty, and bytes after the last newline are dropped.
  std::vector<std::vector<std::string>> ToolCalls() const {
    std::vector<std::vector<std::string>> calls;
    auto bytes = ReadFileBytes(bin_ / "args");
    if (!bytes) return calls;
    std::vector<std::string> call;
    std::string arg;
    for (char c : *bytes) {
      if (c == '\036') {
        call.push_back(arg);
        arg.clear();
      } else if (c == '\n') {
        calls.push_back(call);
        call.clear();
      } else {
        arg.push_back(c);
      }
    }
    return calls;
  }
  // ASSERT_TRUE in this void helper returns only from the helper, so a failed copy still lets the
  // calling test run on.
  void UseFixture(const std::string& code) {
    ASSERT_TRUE(platform::CopyFile(kFixtures / ("PravikLang-" + code + ".txt"), LangFile(code)));
  }
  std::filesystem::path LangFile(const std::string& code) const { return lang_ / ("PravikLang-" + code + ".txt"); }
  std::string LangBytes(const std::string& code) const { return ReadFileBytes(LangFile(code)).value_or("<none>"); }
  std::string FixtureBytes(const std::string& code) const {
    return *ReadFileBytes(kFixtures / ("PravikLang-" + code + ".txt"));
  }
  // Used by the German test: an empty folder proves no file was created.
  bool LangFolderEmpty() const { return std::filesystem::is_empty(lang_); }

  // dir_ must be declared before bin_ and lang_, which are initialised from it in declaration
  // order.
  TempFolder dir_;
  std::filesystem::path bin_ = dir_ / "bin";
  std::filesystem::path lang_ = dir_ / "lang";
  // Held in an optional so the guard can be built in SetUp, after the current PATH has been read.
  std::optional<EnvGuard> path_;
};

TEST_F(Translation, GermanLanguageTouchesNoFile) {
  // For each of these codes the German text is returned unchanged and dialog texts stay as given.
  for (const char* code : {"", "de", "de-AT", "deu"}) {
    SetCurrentLangCode(code);
    EXPECT_EQ(TranslateString(5012, "Prüfnummer"), "Prüfnummer") << code;
    DialogTexts dialog{"Einstellungen", {{1001, "Datenordner"}}};
    TranslateDialogTexts(600, 0, dialog);
    EXPECT_EQ(dialog.controls[0].text, "Datenordner");
  }
  EXPECT_EQ(CurrentLangCode(), "de");  // at most two characters are kept
  // No language file was created and the tool never ran.
  EXPECT_TRUE(LangFolderEmpty());
  EXPECT_TRUE(ToolCalls().empty());
}

TEST_F(Translation, ReadsStoredMessagesInTheFilesOwnEncoding) {
  UseFixture("en");
  UseFixture("fr");
  struct Case {
    const char* code;
    int id;
    const char* german;
    const char* shown;
  } cases[] = {
      {"en", 5012, "Prüfnummer", "Test number"},
      {"en", 5013, "Größe in µm", "Size in µm"},            // code page 1252 byte
      {"en", 5020, "Name\tWert", "Name\tValue"},            // ";" stands for a tab
      {"en", 5021, "Eins Zwei \\ zurück", "One\tTwo \\ back"},   // escapes
      {"en", 5022, "Leerer Wert", ""},                      // an empty value is the text
      {"en", 5040, "Alt ü", "Legacy ü"},                    // UTF-8 stored by older versions
      {"fr", 5012, "Prüfnummer", "Numéro d'essai"},         // UTF-8 file with byte-order mark
      {"fr", 5013, "Größe in µm", "Taille en µm"},
  };
  // Each case switches the code before looking up, so one test reads both files.
  for (const auto& c : cases) {
    SetCurrentLangCode(c.code);
    EXPECT_EQ(TranslateString(c.id, c.german), c.shown) << c.code << " " << c.id;
  }
  EXPECT_TRUE(ToolCalls().empty());
  // Reading leaves both files byte for byte as copied.
  EXPECT_EQ(LangBytes("en"), FixtureBytes("en"));
  EXPECT_EQ(LangBytes("fr"), FixtureBytes("fr"));
}

// A short text is shown from the file, but one the file lacks is neither
// machine-translated nor added.
TEST_F(Translation, ShortTextsComeOnlyFromTheFileLowIdsAndGermanPrintStay) {
  UseFixture("en");
  // Ids below 1000 always give the German text.
  EXPECT_EQ(TranslateString(999, "Hallo Welt"), "Hallo Welt");
  EXPECT_EQ(TranslateString(5035, "KW"), "CW");
  EXPECT_EQ(TranslateString(5000, "ab"), "ab");
  // The third argument marks a printed text: English until the German-print flag is set, then
  // German; without it the flag has no effect, as the next lookups show.
  EXPECT_EQ(TranslateString(5012, "Prüfnummer", true), "Test number");
  SetPrintGermanFlag(true);
  EXPECT_EQ(TranslateString(5012, "Prüfnummer", true), "Prüfnummer");
  EXPECT_EQ(TranslateString(5012, "Prüfnummer"), "Test number");
  EXPECT_TRUE(ToolCalls().empty());
  EXPECT_EQ(LangBytes("en"), FixtureBytes("en"));
}

// The words that material definitions share are translated, once per
// language; any other value stays as the definition writes it.
TEST_F(Translation, SharedMaterialWordsAndTheDefinitionsOwnValues) {
  UseFixture("en");
  EXPECT_EQ(MaterialTermText("Brechkorn"), "T[Brechkorn]");
  EXPECT_EQ(MaterialTermText("Brechkorn"), "T[Brechkorn]");
  // The second lookup of the same word is answered without running the tool again.
  EXPECT_EQ(ToolCalls().size(), 1u);
  EXPECT_EQ(MaterialTermText("Splitt aus Eigenbau"), "Splitt aus Eigenbau");
  // The match is case-sensitive: the lowercase spelling stays as written.
  EXPECT_EQ(MaterialTermText("brechkorn"), "brechkorn");
  SetPrintGermanFlag(true);
  EXPECT_EQ(MaterialTermText("Brechkorn", true), "Brechkorn");
  SetCurrentLangCode("de");
  EXPECT_EQ(MaterialTermText("Brechkorn"), "Brechkorn");
  // German returns the word itself, and the count is still one call.
  EXPECT_EQ(ToolCalls().size(), 1u);
}

TEST_F(Translation, MissingTextIsTranslatedOnceAndAppendedToItsSection) {
  UseFixture("en");
  EXPECT_EQ(TranslateString(5999, "Prüfung läuft"), "T[Prüfung läuft]");
  EXPECT_EQ(TranslateString(5999, "Prüfung läuft"), "T[Prüfung läuft]");
  auto calls = ToolCalls();
  // The repeated lookup is served without a second tool call.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (std::vector<std::string>{"text", "--fr", "de", "--to", "en-us", "Prüfung läuft"}));
  // At the end of [MsgString], in front of the blank line before the next
  // section, in code page 1252 like the rest of the file.
  std::string expected =
      Replaced(FixtureBytes("en"), "IDS-5040=Legacy \xC3\xBC\r\n\r\n[Dialog-600]",
               "IDS-5040=Legacy \xC3\xBC\r\nIDS-5999-de=Pr\xFC" "fung l\xE4uft\r\nIDS-5999=T[Pr\xFC" "fung l\xE4uft]"
               "\r\n\r\n[Dialog-600]");
  // The new pair goes at the end of [MsgString], before the blank line and the next section, and
  // in code page 1252 like the rest of the file.
  EXPECT_EQ(LangBytes("en"), expected);

  SetCurrentLangCode("fr");
  UseFixture("fr");
  EXPECT_EQ(TranslateString(5999, "Prüfung läuft"), "T[Prüfung läuft]");
  // In the French file, which is UTF-8 with a byte-order mark, the added lines are written in
  // UTF-8.
  EXPECT_EQ(LangBytes("fr"), Replaced(FixtureBytes("fr"), "Taille en µm\r\n",
                                      "Taille en µm\r\nIDS-5999-de=Prüfung läuft\r\nIDS-5999=T[Prüfung läuft]\r\n"));
  // The target code is the fifth argument: "fr" is passed as is, whereas "en" became "en-us".
  EXPECT_EQ(ToolCalls().back()[4], "fr");
}

// A text may hold the text of a key; only a line that begins with the key is
// its entry, also for the German line the program writes in front of it.
TEST_F(Translation, KeyTextInsideAValueIsNoEntry) {
  ASSERT_TRUE(WriteFileBytes(LangFile("en"), "#Zelmo-Manager Language-File: en\r\n\r\n[MsgString]"
                                             "\r\nIDS-5041-de=Siehe IDS-5042=alt\r\nIDS-5041=See IDS-5042=old"
                                             "\r\nIDS-5042-de=Neu\r\nIDS-5042=New"));
  EXPECT_EQ(TranslateString(5042, "Neu"), "New");
  // Lookup matches the key only at the line start, so "IDS-5042=" inside 5041's value does not
  // shadow 5042.
  EXPECT_EQ(TranslateString(5041, "Siehe IDS-5042=alt"), "See IDS-5042=old");

  // Stored without its "&", the German line holds the entry's own key.
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(TranslateString(5043, "Schl&üssel IDS-5043= im Text"), "T[Schlüssel IDS-5043= im Text]");
  // After the first call stores the pair, the second lookup finds it in the file, so the tool runs
  // once despite the "&".
  EXPECT_EQ(ToolCalls().size(), 1u);
}

TEST_F(Translation, MissingFileIsCreatedWithTheFirstEntry) {
  SetCurrentLangCode("it");
  EXPECT_EQ(TranslateString(5100, "Neuer Text"), "T[Neuer Text]");
  EXPECT_EQ(TranslateString(5101, "Zweiter Text"), "T[Zweiter Text]");
  // A new file gets a byte-order mark, the header line, a blank line and [MsgString]; pairs are
  // joined by CR LF with no line end after the last.
  EXPECT_EQ(LangBytes("it"),
            "\xEF\xBB\xBF#Zelmo-Manager Language-File: it\r\n\r\n[MsgString]"
            "\r\nIDS-5100-de=Neuer Text\r\nIDS-5100=T[Neuer Text]"
            "\r\nIDS-5101-de=Zweiter Text\r\nIDS-5101=T[Zweiter Text]");
}

TEST_F(Translation, NorwegianStoresTheGermanTextAlone) {
  SetCurrentLangCode("nb");
  EXPECT_EQ(TranslateString(5100, "Neuer Text"), "T[Neuer Text]");
  // For "nb" only the German text is stored under the key, with no "-de" line and no tool answer.
  EXPECT_EQ(LangBytes("nb"), "\xEF\xBB\xBF#Zelmo-Manager Language-File: nb\r\n\r\n[MsgString]\r\nIDS-5100=Neuer Text");
  // The next lookup reads that stored German line, not the tool's translation.
  EXPECT_EQ(TranslateString(5100, "Neuer Text"), "Neuer Text");
}

TEST_F(Translation, MissingColumnsArePaddedAndTheCorrectedPairIsAddedOnce) {
  UseFixture("en");
  // The stored entry has one column where the German has three; the missing ones are padded with
  // "#" on each of the three calls.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(TranslateString(5030, "a\tb\tc"), "Only one\t#\t#");
  std::string expected = Replaced(FixtureBytes("en"), "IDS-5030=Only one\r\n",
                                  "IDS-5030=Only one\r\nIDS-5030-de=a;b;c\r\nIDS-5030=Only one;#;#\r\n");
  // The corrected pair, in ";" form, is added once after the old entry, and no tool ran for it.
  EXPECT_EQ(LangBytes("en"), expected);
  EXPECT_TRUE(ToolCalls().empty());
}

TEST_F(Translation, FailingToolMarksTheTextButStoresNothingSoALaterCallTriesAgain) {
  UseFixture("en");
  UseTool("echo 'half an answer'; exit 1");
  // A non-zero exit marks the German text with "#" and discards the partial output.
  EXPECT_EQ(TranslateString(5999, "Neuer Text"), "#Neuer Text");
  DialogTexts dialog{"Einstellungen", {{1004, "&Neues Feld"}}};
  TranslateDialogTexts(600, 0, dialog);
  EXPECT_EQ(dialog.controls[0].text, "#Neues Feld");
  EXPECT_EQ(LangBytes("en"), FixtureBytes("en"));
  SetCurrentLangCode("it");
  EXPECT_EQ(TranslateString(5999, "Neuer Text"), "#Neuer Text");
  // The lookup for "it" writes nothing at all when the tool fails.
  EXPECT_FALSE(FileExists(LangFile("it")));  // not even a header-only file

  UseTool("printf ''");  // an empty answer is no translation either
  EXPECT_EQ(TranslateString(5999, "Neuer Text"), "#Neuer Text");
  EXPECT_FALSE(FileExists(LangFile("it")));

  UseTool("printf 'New text\\n'");
  EXPECT_EQ(TranslateString(5999, "Neuer Text"), "New text");
  EXPECT_NE(LangBytes("it").find("IDS-5999=New text"), std::string::npos);
  // Five calls: 5999 in English, control 1004, 5999 in "it" with the failing tool, then with the
  // empty answer, then the successful one.
  EXPECT_EQ(ToolCalls().size(), 5u);
}

TEST_F(Translation, HangingToolIsStoppedAtTheTimeLimit) {
  UseFixture("en");
  UseTool("sleep 30; echo late");
  SetMachineTranslationTimeLimit(300ms);
  // Stopped at 300 ms, the tool's late answer is ignored and the text is marked like a failure.
  EXPECT_EQ(TranslateString(5999, "Neuer Text"), "#Neuer Text");
  EXPECT_EQ(LangBytes("en"), FixtureBytes("en"));
}

TEST_F(Translation, MissingToolOrInvalidCodeTranslatesNothing) {
  UseFixture("en");
  {
    EnvGuard path("PATH", "/nonexistent");
    // With no tool on PATH a missing text is marked "#" while stored texts are still read.
    EXPECT_EQ(TranslateString(5999, "Neuer Text"), "#Neuer Text");
    EXPECT_EQ(TranslateString(5012, "Prüfnummer"), "Test number");
  }
  EXPECT_EQ(LangBytes("en"), FixtureBytes("en"));
  // Codes holding a dot, a digit, a slash or a space are refused: the German text is returned
  // without "#", with no tool call and no file.
  for (const char* code : {"..", "e1", "e/", "e "}) {
    SetCurrentLangCode(code);
    EXPECT_EQ(TranslateString(5999, "Neuer Text"), "Neuer Text") << code;
  }
  EXPECT_TRUE(ToolCalls().empty());
  // Only the copied English fixture is in the folder afterwards.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(lang_), {}), 1);
  EXPECT_FALSE(IsValidLanguageCode(""));
  EXPECT_TRUE(IsValidLanguageCode("en-us"));
}

TEST_F(Translation, ShellCharactersInTheTextRunNothing) {
  UseFixture("en");
  const std::string m1 = (dir_ / "m1").string(), m2 = (dir_ / "m2").string(), m3 = (dir_ / "m3").string();
  // Quotes, substitutions, a separator, a pipe and backslashes; if any shell ran them, the marker
  // files m1 to m3 would exist.
  const std::string german = "Sag \"Hallo\" und 'tschüss' $(touch " + m1 + ") `touch " + m2 + "` ; touch " + m3 +
                             " | cat $HOME \\ \\\" %s";
  std::string shown = TranslateString(5999, german);
  auto calls = ToolCalls();
  ASSERT_EQ(calls.size(), 1u);
  ASSERT_EQ(calls[0].size(), 6u);
  // The German text reaches the tool as the sixth argument, unsplit and unaltered.
  EXPECT_EQ(calls[0][5], german);  // one argument, exactly as given
  for (const auto& arg : calls[0]) EXPECT_EQ(arg.find("auth"), std::string::npos);
  EXPECT_FALSE(FileExists(m1));
  EXPECT_FALSE(FileExists(m2));
  EXPECT_FALSE(FileExists(m3));
  EXPECT_EQ(shown.rfind("T[Sag \"Hallo\"", 0), 0u);
  EXPECT_NE(LangBytes("en").find("IDS-5999=T[Sag"), std::string::npos);
}

TEST_F(Translation, FolderThatIsNotWritableIsReadButNotExtended) {
  // Removing write bits binds only unprivileged processes, hence RunUnprivileged below.
  UseFixture("en");
  std::filesystem::permissions(lang_, std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                          std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove);
  std::string shown = RunUnprivileged([] {
    return TranslateString(5012, "Prüfnummer") + "|" + TranslateString(5999, "Neuer Text") + "|" +
           TranslateString(5030, "a\tb\tc");
  });
  // Stored texts are read; the missing one stays German without "#", and 5030 is padded but its
  // corrected pair is not stored.
  EXPECT_EQ(shown, "Test number|Neuer Text|Only one\t#\t#");
  EXPECT_EQ(LangBytes("en"), FixtureBytes("en"));
  SetCurrentLangCode("it");
  EXPECT_EQ(RunUnprivileged([] { return TranslateString(5999, "Neuer Text"); }), "Neuer Text");
  // No new file is created for "it" in the unwritable folder.
  EXPECT_FALSE(FileExists(LangFile("it")));
}

// Installed for several users: the texts a user's work adds go to the user's
// own file beside the program folder's, which stays as shipped; they are read
// back from there, after the program folder's.
TEST_F(Translation, AdditionsGoToTheUsersOwnFileWhereTheFolderIsNotWritable) {
  UseFixture("en");
  std::filesystem::permissions(lang_, std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                          std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove);
  const std::filesystem::path own = dir_ / "home" / ".local" / "share" / "pravik";
  // The scope points the user's own folder at own for the rest of the test.
  const UserFolderScope user(own);
  EXPECT_EQ(RunUnprivileged(
                [] { return TranslateString(5012, "Prüfnummer") + "|" + TranslateString(5999, "Neuer Text"); }),
            "Test number|T[Neuer Text]");
  EXPECT_EQ(LangBytes("en"), FixtureBytes("en"));
  const std::string added = ReadFileBytes(own / "PravikLang-en.txt").value_or("<none>");
  // The user's file holds only the addition, with the same header a new file gets.
  EXPECT_EQ(added, "\xEF\xBB\xBF#Zelmo-Manager Language-File: en\r\n\r\n[MsgString]\r\nIDS-5999-de=Neuer Text\r\n"
                   "IDS-5999=T[Neuer Text]");
  // Read back from there: the tool, failing now, would mark the text "#".
  UseTool("exit 1");
  EXPECT_EQ(RunUnprivileged([] {
              DialogTexts dialog{"Einstellungen", {{1001, "Datenordner"}, {1004, "Neues Feld"}}};
              TranslateDialogTexts(600, 0, dialog);
              return TranslateString(5999, "Neuer Text") + "|" + dialog.caption + "|" + dialog.controls[0].text + "|" +
                     dialog.controls[1].text;
            }),
            "T[Neuer Text]|Settings|Data folder|#Neues Feld");
  // The failing tool added nothing to the user's file.
  EXPECT_EQ(ReadFileBytes(own / "PravikLang-en.txt").value_or("<none>"), added);
}

TEST_F(Translation, DialogTextsByControlId) {
  UseFixture("en");
  DialogTexts dialog{"Einstellungen",
                     {{1001, "Datenordner"},
                      {1000, "Kein Eintrag"},       // ids up to 1000 stay
                      {65535, "Statischer Text"},   // the static id stays
                      {1002, "12,5 mm"},            // fewer than 3 letters
                      {1003, "Ab"},                 // too short
                      {2, "Abbrechen"},             // from the shared section
                      {1004, "&Neues Feld"}}};      // missing: translated and added
  // The cases show a control stays German when its id is 1000 or below, when it is 65535, or when
  // its text is short or has fewer than three letters; id 2 comes from the shared section.
  TranslateDialogTexts(600, 0, dialog);
  EXPECT_EQ(dialog.caption, "Settings");
  std::vector<std::string> texts;
  for (const auto& c : dialog.controls) texts.push_back(c.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Data folder", "Kein Eintrag", "Statischer Text", "12,5 mm", "Ab",
                                             "Cancel", "T[Neues Feld]"}));
  std::string expected = Replaced(FixtureBytes("en"), "IDC1001=Data folder\r\n\r\n[Dialog-601]",
                                  "IDC1001=Data folder\r\nIDC1004-de=Neues Feld\r\nIDC1004=T[Neues Feld]"
                                  "\r\n\r\n[Dialog-601]");
  // The new control pair goes at the end of [Dialog-600], before the blank line and the next
  // section.
  EXPECT_EQ(LangBytes("en"), expected);

  // A new caption stands directly under its section header.
  DialogTexts other{"Andere Seite", {{1001, "Irgendwas"}}};
  // Dialog 601 has no caption entry, so the caption is translated while the control is read from
  // the file.
  TranslateDialogTexts(601, 0, other);
  EXPECT_EQ(other.caption, "T[Andere Seite]");
  EXPECT_EQ(other.controls[0].text, "Other dialog");
  expected = Replaced(expected, "[Dialog-601]\r\n",
                      "[Dialog-601]\r\nCAPTION-de=Andere Seite\r\nCAPTION=T[Andere Seite]\r\n");
  EXPECT_EQ(LangBytes("en"), expected);

  // With a sub id the caption has a section of its own.
  DialogTexts page{"Seite eins", {}};
  TranslateDialogTexts(600, 1, page);
  EXPECT_EQ(page.caption, "T[Seite eins]");
  // A caption with sub id 1 gets a new section [Dialog-600-1], appended at the end of the file
  // after a blank line.
  expected += "\r\n\r\n[Dialog-600-1]\r\nCAPTION-de=Seite eins\r\nCAPTION=T[Seite eins]";
  EXPECT_EQ(LangBytes("en"), expected);

  DialogTexts low{"Einstellungen", {{1001, "Datenordner"}}};
  TranslateDialogTexts(499, 0, low);
  // Dialog ids below 500 are left German entirely.
  EXPECT_EQ(low.caption, "Einstellungen");
  // Three tool calls: control 1004, the caption of 601 and the caption of 600-1.
  EXPECT_EQ(ToolCalls().size(), 3u);
}

TEST_F(Translation, DialogSectionIsFoundAgainAfterTheCancelEntry) {
  // The shared section lies in front of the dialog's: adding the Cancel entry
  // moves the dialog section, and the next entry must still land in it.
  ASSERT_TRUE(WriteFileBytes(LangFile("en"),
                             "#Zelmo-Manager Language-File: en\r\n\r\n[Dialog-Global]\r\nIDC1=OK\r\n\r\n"
                             "[Dialog-700]\r\nIDC1001-de=Erster\r\nIDC1001=First"));
  // The empty caption is not looked up; control 2 goes to [Dialog-Global], the others to
  // [Dialog-700].
  DialogTexts dialog{"", {{2, "Schließen"}, {1002, "Zweites Feld"}, {1001, "Erster"}}};
  TranslateDialogTexts(700, 0, dialog);
  EXPECT_EQ(dialog.controls[0].text, "T[Schließen]");
  EXPECT_EQ(dialog.controls[1].text, "T[Zweites Feld]");
  EXPECT_EQ(dialog.controls[2].text, "First");
  // Inserting into [Dialog-Global] shifts [Dialog-700], yet 1002 still lands at its end, after
  // 1001.
  EXPECT_EQ(LangBytes("en"),
            "#Zelmo-Manager Language-File: en\r\n\r\n[Dialog-Global]\r\nIDC1=OK\r\n"
            "IDC2-de=Schlie\xDF" "en\r\nIDC2=T[Schlie\xDF" "en]\r\n\r\n"
            "[Dialog-700]\r\nIDC1001-de=Erster\r\nIDC1001=First\r\nIDC1002-de=Zweites Feld\r\nIDC1002=T[Zweites Feld]");
}

TEST_F(Translation, MenuItemsByPositionAndCommandId) {
  UseFixture("en");
  std::vector<MenuItemText> menu = {
      Popup("&Datei", {Item(57607, "&Drucken...\tStrg+P"),
                       Popup("Exportieren", {Item(32800, "Als PDF"), Item(0, "")}),
                       Item(0, ""),
                       Item(57665, "&Beenden")}),
      Popup("&?", {Item(57664, "&Info über Pravik...")}),
      Item(900, "Xyz"),
      Item(32900, "Hilfe")};
  auto limited = menu;
  // Stored menu entries drop their mnemonics; the German is looked up without them.
  TranslateMenuTexts(menu, 128);
  EXPECT_EQ(menu[0].text, "File");
  EXPECT_EQ(menu[0].items[0].text, "Print...\tCtrl+P");
  EXPECT_EQ(menu[0].items[1].text, "Export");  // nested popup at position 1: key 100
  EXPECT_EQ(menu[0].items[1].items[0].text, "T[Als PDF]");
  EXPECT_EQ(menu[0].items[3].text, "T[Beenden]");
  // "&?" is left as written, like the other short texts.
  EXPECT_EQ(menu[1].text, "&?");
  EXPECT_EQ(menu[1].items[0].text, "T[Info über Pravik...]");
  // Command id 900 is below 1000 and stays German.
  EXPECT_EQ(menu[2].text, "Xyz");
  EXPECT_EQ(menu[3].text, "T[Hilfe]");
  // New IDM entries are appended at the end of the file in depth-first order, so 32800 from the
  // nested popup comes before 57665; separators add nothing.
  EXPECT_EQ(LangBytes("en"), FixtureBytes("en") +
                                 "\r\nIDM-32800-de=Als PDF\r\nIDM-32800=T[Als PDF]"
                                 "\r\nIDM-57665-de=Beenden\r\nIDM-57665=T[Beenden]"
                                 "\r\nIDM-57664-de=Info \xFC" "ber Pravik...\r\nIDM-57664=T[Info \xFC" "ber Pravik...]"
                                 "\r\nIDM-32900-de=Hilfe\r\nIDM-32900=T[Hilfe]");
  // Limited to the first top-level item, so item 3 keeps its German text.
  TranslateMenuTexts(limited, 128, -1, 1);  // only the first top-level item
  EXPECT_EQ(limited[0].text, "File");
  EXPECT_EQ(limited[3].text, "Hilfe");
}

TEST(LangText, EscapesAndMnemonics) {
  EXPECT_EQ(EscapeLangText("a\tb\nc\rd\\e"), "a\\tb\\nc\\rd\\\\e");
  EXPECT_EQ(UnescapeLangText("a\\tb\\nc\\rd\\\\e"), "a\tb\nc\rd\\e");
  EXPECT_EQ(UnescapeLangText("\\x and \\"), "\\x and \\");  // unknown escapes stay
  EXPECT_EQ(RemoveMnemonics("&Datei"), "Datei");
  EXPECT_EQ(RemoveMnemonics("Kunden && Lieferanten"), "Kunden & Lieferanten");
  // "&&" becomes "&", "&b" becomes "b" and the trailing "&" is dropped: "a&&&b&" gives "a&b".
  EXPECT_EQ(RemoveMnemonics("a&&&b&"), "a&b");
}

TEST(LangText, AdjustsMachineTranslations) {
  struct Case {
    const char* german;
    const char* translation;
    bool tabs;
    const char* expected;
  } cases[] = {
      {"wert :", "value :", false, "value:"},
      {"x", " :abc", false, " :abc"},               // not at the first character
      {"Achtung", "attention", false, "Attention"},
      {"Ende", "éxito", false, "Éxito"},
      {"Ärger", "trouble", false, "trouble"},       // only A to Z count
      {" Summe", "total", false, " total"},
      {" Summe", " total", false, " total"},
      {"name;Wert;Einheit", "name , value; unit,x", true, "name;value;unit;x"},
      {"name;Wert", "name , value", false, "name , value"},
      {"Text", "", false, ""},
  };
  // Cases show a space before a colon removed, an initial capital copied when the German starts
  // with A to Z, a leading space copied, and with tabs commas turned into trimmed ";" columns:
  // "name , value; unit,x" becomes "name;value;unit;x".
  for (const auto& c : cases)
    EXPECT_EQ(AdjustMachineTranslation(c.german, c.translation, c.tabs), c.expected) << c.translation;
  // Only English gets a regional target code; French passes through unchanged.
  EXPECT_EQ(DeeplTargetCode("en"), "en-us");
  EXPECT_EQ(DeeplTargetCode("fr"), "fr");
}

// The build puts what resources/programfolder/ holds next to the program; the
// English file there answers the program's texts without the tool.
TEST_F(Translation, ShippedFilesAreInTheProgramFolderAndTheEnglishOneAnswers) {
  const std::filesystem::path shipped = std::filesystem::path(PRAVIK_FIXTURES) / "../../resources/programfolder";
  const std::filesystem::path programFolder = PRAVIK_BIN_DIR;
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(shipped)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    // Each shipped file, at the same relative path, must exist in the program folder the build
    // fills.
    EXPECT_TRUE(FileExists(programFolder / std::filesystem::relative(entry.path(), shipped))) << entry.path();
  }
  EXPECT_GE(files, 1);

  ASSERT_TRUE(platform::CopyFile(programFolder / "PravikLang-en.txt", LangFile("en")));
  // The program folder's English file answers directly, with no tool call.
  EXPECT_EQ(TranslateString(5152, "Prüf-Nr."), "Test no.");
  EXPECT_EQ(TranslateString(5061, "x\ny"), "The database could not be saved!\nData folder:\n%s\nThe data in the "
                                           "program are kept. Please check the access to the data folder and save again.");
  std::vector<MenuItemText> menu = {Popup("&Datei", {Item(57607, "&Drucken...\tStrg+P"), Item(57665, "&Beenden")})};
  TranslateMenuTexts(menu, 128);
  // A mnemonic kept in the file's text is returned as stored.
  EXPECT_EQ(menu[0].text, "&File");  // a hand-made file may keep mnemonics
  EXPECT_EQ(menu[0].items[0].text, "&Print...\tCtrl+P");
  EXPECT_EQ(menu[0].items[1].text, "E&xit");
  EXPECT_TRUE(ToolCalls().empty());
}
