// The customer dialogs driven as a user would through the scripted UI seam,
// and the application's side: the start-up merge and command 9002.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTreeWidget>
#include <fstream>
#include <functional>

#include "fixtures/customers/customer_testing.h"
#include "services/pravikapp.h"
#include "services/customers/customerdlg.h"
#include "platform/sharedfolder.h"
#include "platform/textfile.h"
#include "support/read_only_folder.h"
#include "support/scripted_ui_gtest.h"
#include "support/stubs.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using namespace customer_testing;
using platform::DialogDriver;
using platform::IDCANCEL;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;

namespace {

const char kSaveQuestion[] = "Änderungen speichern?";
const char kCannotSave[] = "kann nicht gespeichert werden";
const char kCannotRead[] = "kann nicht gelesen werden";

QTreeWidget* List(DialogDriver& d) { return d.dialog().Item<QTreeWidget>(101); }

std::vector<std::string> ListNames(DialogDriver& d) {
  std::vector<std::string> names;
  QTreeWidget* list = List(d);
  for (int i = 0; i < list->topLevelItemCount(); ++i) names.push_back(list->topLevelItem(i)->text(0).toStdString());
  return names;
}

std::string SelectedName(DialogDriver& d) {
  QTreeWidgetItem* item = List(d)->currentItem();
  return item && item->isSelected() ? item->text(0).toStdString() : "";
}

QTreeWidgetItem* Row(DialogDriver& d, const std::string& name) {
  const auto found = List(d)->findItems(QString::fromStdString(name), Qt::MatchExactly, 0);
  if (found.isEmpty()) ADD_FAILURE() << "no row " << name;
  return found.isEmpty() ? nullptr : found.front();
}

void SelectRow(DialogDriver& d, const std::string& name) {
  if (QTreeWidgetItem* item = Row(d, name)) List(d)->setCurrentItem(item);
}

// The first click of a double click selects the row.
void DoubleClickRow(DialogDriver& d, const std::string& name) {
  if (QTreeWidgetItem* item = Row(d, name)) {
    List(d)->setCurrentItem(item);
    emit List(d)->itemDoubleClicked(item, 0);
  }
}

// The name dialog as it should open, then the name typed into it.
std::function<void(DialogDriver&)> TypeName(std::string caption, std::string shown, std::string typed) {
  return [=](DialogDriver& d) {
    EXPECT_EQ(d.dialog().windowTitle().toStdString(), caption);
    EXPECT_EQ(d.Text(8001), shown);
    d.SetText(8001, typed);
  };
}

std::vector<std::string> FixtureNames() { return {std::begin(kFixtureNames), std::end(kFixtureNames)}; }

}  // namespace

TEST(CustomerDialog, AddsRenamesDeletesAndSavesWhenClosed) {
  TempFolder dir;
  const fs::path file = CopyOfFixture(dir.path());
  PinnedClock clock(2025, 2, 3, 14, 5, 9);
  CustomerList customers(file, "12", "7");

  platform::TestUi ui;
  ui.ExpectDialog(592, [&](DialogDriver& d) {
    EXPECT_EQ(d.dialog().windowTitle().toStdString(), "Kundenverwaltung");
    EXPECT_EQ(List(d)->headerItem()->text(0).toStdString(), "Kundenbezeichung");
    EXPECT_TRUE(List(d)->isColumnHidden(1));
    EXPECT_FALSE(List(d)->header()->sectionsClickable());
    EXPECT_EQ(ListNames(d), FixtureNames());

    d.Click(1174);
    EXPECT_EQ(SelectedName(d), "Kieswerk Nord");
    DoubleClickRow(d, "meier Tiefbau");
    SelectRow(d, "Autobahnmeisterei Süd");
    d.Click(1068);  // No
    d.Click(1068);  // Yes
    EXPECT_EQ(ListNames(d), (std::vector<std::string>{"Bauunternehmung Groß & Söhne, Köln", "Kieswerk Nord",
                                                      "Meier Tiefbau GmbH", "Müller Straßenbau GmbH",
                                                      "Zementwerk Nord € 100"}));
  });
  ui.ExpectDialog(533, TypeName("neuer Kunde", "", "  Kieswerk Nord  "));
  ui.ExpectDialog(533, TypeName("Kundenbezeichung ändern", "meier Tiefbau", "Meier Tiefbau GmbH"));
  ui.ExpectMessageBox(IDNO, "Kunde 'Autobahnmeisterei Süd' wirklich löschen?");
  ui.ExpectMessageBox(IDYES, "Kunde 'Autobahnmeisterei Süd' wirklich löschen?");
  ui.ExpectMessageBox(IDYES, kSaveQuestion);

  CKundenVerwaltungDlg dlg(customers);
  EXPECT_EQ(dlg.DoModal(), IDOK);

  ASSERT_EQ(ui.shown().size(), 6u);
  EXPECT_EQ(ui.shown()[3].title, "Kunde löschen");
  EXPECT_EQ(ui.shown()[3].flags, platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
  EXPECT_EQ(ui.shown()[5].title, kSaveQuestion);
  EXPECT_EQ(ui.shown()[5].flags, platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
  EXPECT_EQ(Bytes(file),
            "VERSION=001\r\nDATA_START\r\n"
            "~240305141516-12-7$~Bauunternehmung Gro\xdf & S\xf6hne, K\xf6ln$\r\n"
            "~250203140509-12-7$~Kieswerk Nord$\r\n"
            "~190730080000-12-7$~Meier Tiefbau GmbH$\r\n"
            "~210101000000-3-1$~M\xfcller Stra\xdf" "enbau GmbH$\r\n"
            "~220202020202-12-7$~Zementwerk Nord \x80 100$\r\n"
            "DATA_STOP\r\n");
}

TEST(CustomerDialog, SaveButtonSavesChangesOnlyAndClosingThenAsksNothing) {
  TempFolder dir;
  const fs::path file = CopyOfFixture(dir.path());
  const ino_t untouched = FileIdentity(file);
  CustomerList customers(file, "12", "7");

  platform::TestUi ui;
  ui.ExpectDialog(592, [&](DialogDriver& d) {
    d.Click(1179);  // nothing changed: the file stays as it is
    EXPECT_EQ(FileIdentity(file), untouched);
    d.Click(1175);  // no row selected: no dialog
    SelectRow(d, "Zementwerk Nord € 100");
    d.Click(1175);
    d.Click(1179);
    EXPECT_NE(Bytes(file).find("~220202020202-12-7$~Zementwerk S\xfc" "d$\r\n"), std::string::npos);
  });
  ui.ExpectDialog(533, TypeName("Kundenbezeichung ändern", "Zementwerk Nord € 100", "Zementwerk Süd"));

  CKundenVerwaltungDlg dlg(customers);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_FALSE(customers.changed());
}

TEST(CustomerDialog, RefusesNamesThatWouldBreakTheFileAndIgnoresBlankOnes) {
  TempFolder dir;
  const fs::path file = CopyOfFixture(dir.path());
  CustomerList customers(file, "12", "7");

  platform::TestUi ui;
  ui.ExpectDialog(592, [&](DialogDriver& d) {
    d.Click(1174);  // a blank new name adds nothing
    SelectRow(d, "meier Tiefbau");
    d.Click(1175);  // a blank new name for a customer keeps the old one
    SelectRow(d, "meier Tiefbau");
    d.Click(1175);
    EXPECT_EQ(ListNames(d)[2], "Meier & Co");
  });
  ui.ExpectDialog(533, TypeName("neuer Kunde", "", "   "));
  ui.ExpectDialog(533, TypeName("Kundenbezeichung ändern", "meier Tiefbau", ""));
  ui.ExpectDialog(533, [](DialogDriver& d) {
    d.SetText(8001, "Meier $ Co");
    EXPECT_FALSE(d.Press(IDOK));  // refused, the dialog stays open
    d.SetText(8001, "Meier ~ Co");
    EXPECT_FALSE(d.Press(IDOK));
    // A record would spell it "Meier # Co": one customer, two spellings.
    d.SetText(8001, "Meier | Co");
    EXPECT_FALSE(d.Press(IDOK));
    d.SetText(8001, "Meier & Co");
  });
  for (int i = 0; i < 3; ++i) ui.ExpectMessageBox(IDOK, "'$', '~' und '|'");
  ui.ExpectMessageBox(IDYES, kSaveQuestion);

  CKundenVerwaltungDlg dlg(customers);
  dlg.DoModal();
  EXPECT_EQ(ui.shown()[4].flags, platform::MB_OK | platform::MB_ICONWARNING);
  EXPECT_NE(Bytes(file).find("~190730080000-12-7$~Meier & Co$"), std::string::npos);
}

TEST(CustomerDialog, AFailedSaveIsReportedAndTheDialogStaysOpen) {
  TempFolder dir;
  const ReadOnlyFolder locked(dir.path() / "locked");
  CustomerList customers(dir.path() / "locked" / kCustomerFileName, "12", "7");

  platform::TestUi ui;
  ui.ExpectDialog(592, [&](DialogDriver& d) {
    d.Click(1174);
    EXPECT_FALSE(d.Press(IDOK));  // Cancel in the question
    EXPECT_FALSE(d.Press(IDOK));  // Yes, and the save fails
    d.Click(1179);                // fails again
    EXPECT_EQ(ListNames(d), (std::vector<std::string>{"Neu"}));
  }, IDCANCEL);
  ui.ExpectDialog(533, TypeName("neuer Kunde", "", "Neu"));
  ui.ExpectMessageBox(IDCANCEL, kSaveQuestion);
  ui.ExpectMessageBox(IDYES, kSaveQuestion);
  ui.ExpectMessageBox(IDOK, kCannotSave);
  ui.ExpectMessageBox(IDOK, kCannotSave);
  ui.ExpectMessageBox(IDNO, kSaveQuestion);  // Escape asks too; No closes

  CKundenVerwaltungDlg dlg(customers);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(ui.shown()[4].flags, platform::MB_OK | platform::MB_ICONSTOP);
  EXPECT_NE(ui.shown()[4].text.find((dir.path() / "locked" / kCustomerFileName).string()), std::string::npos);
}

TEST(CustomerDialog, AnUnreadableFileIsReportedAndNotSavedOver) {
  TempFolder dir;
  const fs::path file = dir.path() / kCustomerFileName;
  std::ofstream(file, std::ios::binary) << "VERSION=001\r\n~1$~Meier$\r\n";
  CustomerList customers(file, "12", "7");

  platform::TestUi ui;
  ui.ExpectDialog(592, [&](DialogDriver& d) {
    EXPECT_TRUE(ListNames(d).empty());
    d.Click(1174);
    d.Click(1179);
  }, IDCANCEL);
  ui.ExpectMessageBox(IDOK, kCannotRead);  // while the dialog opens
  ui.ExpectDialog(533, TypeName("neuer Kunde", "", "Neu"));
  ui.ExpectMessageBox(IDOK, kCannotSave);
  ui.ExpectMessageBox(IDNO, kSaveQuestion);

  CKundenVerwaltungDlg dlg(customers);
  dlg.DoModal();
  EXPECT_EQ(Bytes(file), "VERSION=001\r\n~1$~Meier$\r\n");
}

// The data folder out of reach, two ways: the share dropped off (its empty
// mount point stands there, the data folder is no longer the one locked) and
// the folder moved away. The dialog says so, shows no list and takes no
// change; the folder back before its OK, nothing is written.
TEST(CustomerDialog, AListOutOfReachIsNotShownEmptyAndNothingIsWritten) {
  for (const bool dropped : {true, false}) {
    SCOPED_TRACE(dropped ? "share dropped" : "folder moved");
    TempFolder dir;
    const fs::path folder = dir.path() / "werk";
    const fs::path server = dir.path() / "server";
    fs::create_directory(server);
    CopyOfFixture(server);
    const fs::path file = folder / kCustomerFileName;
    if (dropped) fs::create_directory(folder);
    bool reachable = !dropped;
    platform::HoldFolder(folder, [&reachable] { return reachable; });
    CustomerList customers(file, "12", "7");

    platform::TestUi ui;
    ui.ExpectDialog(592, [&](DialogDriver& d) {
      EXPECT_TRUE(ListNames(d).empty());
      for (const int id : {101, 1174, 1175, 1068, 1179}) EXPECT_FALSE(d.IsEnabled(id)) << id;
      // Back before OK.
      if (dropped) fs::remove(folder);
      fs::rename(server, folder);
      reachable = true;
    });
    ui.ExpectMessageBox(IDOK, "ist nicht erreichbar");  // while the dialog opens
    CKundenVerwaltungDlg dlg(customers);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ui.VerifyAllShown();
    EXPECT_EQ(ui.shown().size(), 2u);
    EXPECT_NE(ui.shown()[1].text.find(folder.string()), std::string::npos);
    EXPECT_EQ(Bytes(file), Bytes(kFixture));
    platform::ReleaseHeldFolder(folder);
  }
}

// The list read, then the share dropped off: the save names the cause and
// keeps the changes; back, the list is saved whole with the new customer.
TEST(CustomerDialog, ASaveWhileTheShareIsAwayNamesItAndSavesTheWholeListOnceItIsBack) {
  TempFolder dir;
  const fs::path file = CopyOfFixture(dir.path());
  bool reachable = true;
  platform::HoldFolder(dir.path(), [&reachable] { return reachable; });
  CustomerList customers(file, "12", "7");

  platform::TestUi ui;
  ui.ExpectDialog(592, [&](DialogDriver& d) {
    reachable = false;
    d.Click(1174);
    d.Click(1179);
    EXPECT_EQ(Bytes(file), Bytes(kFixture));
    reachable = true;
  });
  ui.ExpectDialog(533, TypeName("neuer Kunde", "", "Neukunde Zwei AG"));
  ui.ExpectMessageBox(IDOK, "kann nicht gespeichert werden!\nDer Datenordner\n" + dir.path().string() +
                                "\nist nicht erreichbar");
  ui.ExpectMessageBox(IDYES, kSaveQuestion);
  CKundenVerwaltungDlg dlg(customers);
  dlg.DoModal();
  ui.VerifyAllShown();
  platform::ReleaseHeldFolder(dir.path());
  EXPECT_EQ(LoadCustomerFile(file).customers.size(), 6u);
}

// No list when the dialog read it, and one there at its save (the folder came
// back, another computer made it): not written over. The dialog shows its
// customers with the new one, and the next save keeps both.
TEST(CustomerDialog, AListThatAppearedMeanwhileIsNotWrittenOver) {
  TempFolder dir;
  const fs::path file = dir.path() / kCustomerFileName;
  PinnedClock clock(2025, 2, 3, 14, 5, 9);
  CustomerList customers(file, "12", "7");

  platform::TestUi ui;
  ui.ExpectDialog(592, [&](DialogDriver& d) {
    EXPECT_TRUE(ListNames(d).empty());
    d.Click(1174);
    fs::copy_file(kFixture, file);
    EXPECT_FALSE(d.Press(IDOK));  // Yes: the list appeared, the dialog stays
    EXPECT_EQ(Bytes(file), Bytes(kFixture));
    EXPECT_EQ(ListNames(d).size(), 6u);
    EXPECT_TRUE(d.Press(IDOK));
  });
  ui.ExpectDialog(533, TypeName("neuer Kunde", "", "Neukunde Zwei AG"));
  ui.ExpectMessageBox(IDYES, kSaveQuestion);
  ui.ExpectMessageBox(IDOK, "ist jetzt da");
  ui.ExpectMessageBox(IDYES, kSaveQuestion);
  CKundenVerwaltungDlg dlg(customers);
  dlg.DoModal();
  ui.VerifyAllShown();
  std::string expected = Bytes(kFixture);
  expected.insert(expected.find("~220202020202"), "~250203140509-12-7$~Neukunde Zwei AG$\r\n");
  EXPECT_EQ(Bytes(file), expected);
}

// Another program adds a customer while the dialog is open, here while its
// save question is shown: the save writes nothing, shows the list as it is
// now with the dialog's new customer, says what came from the file, and the
// next save writes both.
TEST(CustomerDialog, AListChangedMeanwhileIsNotWrittenOverAndTheNextSaveKeepsBoth) {
  TempFolder dir;
  const fs::path file = CopyOfFixture(dir.path());
  PinnedClock clock(2025, 2, 3, 14, 5, 9);
  CustomerList customers(file, "12", "7");
  std::string theirs = Bytes(kFixture);
  theirs.insert(theirs.find("DATA_STOP"), "~250101000000-4-2$~Kieswerk S\xfc" "d$\r\n");
  const std::vector<std::string> both{"Autobahnmeisterei Süd",  "Bauunternehmung Groß & Söhne, Köln",
                                      "Kieswerk Süd",           "meier Tiefbau",
                                      "Müller Straßenbau GmbH", "Neukunde Zwei AG",
                                      "Zementwerk Nord € 100"};

  platform::TestUi ui;
  ui.ExpectDialog(592, [&](DialogDriver& d) {
    d.Click(1174);
    EXPECT_FALSE(d.Press(IDOK));  // Yes, and the list changed meanwhile: the dialog stays
    EXPECT_EQ(Bytes(file), theirs);
    EXPECT_EQ(ListNames(d), both);
    EXPECT_TRUE(d.Press(IDOK));
  });
  ui.ExpectDialog(533, TypeName("neuer Kunde", "", "Neukunde Zwei AG"));
  ui.ExpectMessageBox(IDYES, kSaveQuestion, [&] { ASSERT_TRUE(platform::WriteFileAtomic(file, theirs)); });
  ui.ExpectMessageBox(IDOK, "wurde geändert, während die Kundenverwaltung offen war");
  ui.ExpectMessageBox(IDYES, kSaveQuestion);
  CKundenVerwaltungDlg dlg(customers);
  dlg.DoModal();
  ui.VerifyAllShown();
  ASSERT_EQ(ui.shown().size(), 5u);
  EXPECT_NE(ui.shown()[3].text.find(file.string() + "\n"), std::string::npos);
  EXPECT_NE(ui.shown()[3].text.find("\nneu: \"Kieswerk Süd\"\n"), std::string::npos);
  EXPECT_NE(ui.shown()[3].text.find("Speichern speichert beide"), std::string::npos);
  std::vector<std::string> saved;
  for (const Customer& c : LoadCustomerFile(file).customers) saved.push_back(c.name);
  EXPECT_EQ(saved, both);
}

// An editor renamed and deleted customers meanwhile (and saved the list as
// UTF-8). Those the dialog left alone take the file's change; where both
// changed one, the dialog's change wins and the message names it.
TEST(CustomerDialog, RenamesAndDeletionsMeanwhileMeetTheDialogsByIdAndTheDialogsWin) {
  TempFolder dir;
  const fs::path file = CopyOfFixture(dir.path());
  CustomerList customers(file, "12", "7");
  const std::string theirs =
      "VERSION=001\nDATA_START\n"
      "~240305141516-12-7$~Bau AG$\n"              // renamed here too
      "~190730080000-12-7$~Meier Tiefbau GmbH$\n"  // renamed there only
      "~210101000000-3-1$~Müller Bau$\n"           // deleted here
      "DATA_STOP\n";                               // Autobahnmeisterei gone, Zementwerk gone (renamed here)

  platform::TestUi ui;
  ui.ExpectDialog(592, [&](DialogDriver& d) {
    DoubleClickRow(d, "Bauunternehmung Groß & Söhne, Köln");
    SelectRow(d, "Müller Straßenbau GmbH");
    d.Click(1068);
    DoubleClickRow(d, "Zementwerk Nord € 100");
    ASSERT_TRUE(platform::WriteFileAtomic(file, theirs));
    d.Click(1179);
    EXPECT_EQ(Bytes(file), theirs);
    EXPECT_EQ(ListNames(d), (std::vector<std::string>{"Bau GmbH", "Meier Tiefbau GmbH", "Zementwerk Nord"}));
    d.Click(1179);
  });
  ui.ExpectDialog(533, TypeName("Kundenbezeichung ändern", "Bauunternehmung Groß & Söhne, Köln", "Bau GmbH"));
  ui.ExpectMessageBox(IDYES, "wirklich löschen?");
  ui.ExpectDialog(533, TypeName("Kundenbezeichung ändern", "Zementwerk Nord € 100", "Zementwerk Nord"));
  ui.ExpectMessageBox(IDOK, "wurde geändert, während die Kundenverwaltung offen war");
  CKundenVerwaltungDlg dlg(customers);
  dlg.DoModal();
  ui.VerifyAllShown();
  ASSERT_EQ(ui.shown().size(), 5u);
  const std::string& told = ui.shown()[4].text;
  for (const char* line : {"\numbenannt: \"meier Tiefbau\" in \"Meier Tiefbau GmbH\"\n",
                           "\ngelöscht: \"Autobahnmeisterei Süd\"\n",
                           "\nhier geändert in \"Bau GmbH\", in der Datei in \"Bau AG\": es gilt \"Bau GmbH\"\n",
                           "\nhier gelöscht, in der Datei geändert in \"Müller Bau\": er bleibt gelöscht\n",
                           "\nhier geändert in \"Zementwerk Nord\", in der Datei gelöscht: er bleibt als \"Zementwerk "
                           "Nord\"\n"})
    EXPECT_NE(told.find(line), std::string::npos) << line << " in\n" << told;
  EXPECT_EQ(Bytes(file),
            "VERSION=001\r\nDATA_START\r\n"
            "~240305141516-12-7$~Bau GmbH$\r\n"
            "~190730080000-12-7$~Meier Tiefbau GmbH$\r\n"
            "~220202020202-12-7$~Zementwerk Nord$\r\n"
            "DATA_STOP\r\n");
}

// Nothing changed meanwhile, also when the list was written again with the
// same bytes (another file, another time): each save writes without a word.
TEST(CustomerDialog, AListTheSameAsReadIsWrittenWithoutAMessage) {
  TempFolder dir;
  const fs::path file = CopyOfFixture(dir.path());
  CustomerList customers(file, "12", "7");

  platform::TestUi ui;
  ui.ExpectDialog(592, [&](DialogDriver& d) {
    d.Click(1174);
    ASSERT_TRUE(platform::WriteFileAtomic(file, Bytes(file)));
    d.Click(1179);
    EXPECT_EQ(LoadCustomerFile(file).customers.size(), 6u);
    d.Click(1174);
    d.Click(1179);
  });
  ui.ExpectDialog(533, TypeName("neuer Kunde", "", "Neu A"));
  ui.ExpectDialog(533, TypeName("neuer Kunde", "", "Neu B"));
  CKundenVerwaltungDlg dlg(customers);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  ui.VerifyAllShown();
  EXPECT_EQ(ui.shown().size(), 3u);
  EXPECT_EQ(LoadCustomerFile(file).customers.size(), 7u);
}

// A list that cannot be read at the save (damaged meanwhile) is not written
// over: told as at the start, the dialog keeps its changes.
TEST(CustomerDialog, AListThatTurnedUnreadableMeanwhileIsToldAndNotWritten) {
  TempFolder dir;
  const fs::path file = CopyOfFixture(dir.path());
  CustomerList customers(file, "12", "7");
  const std::string damaged = "VERSION=001\r\n~1$~Meier$\r\n";

  platform::TestUi ui;
  ui.ExpectDialog(592, [&](DialogDriver& d) {
    d.Click(1174);
    ASSERT_TRUE(platform::WriteFileAtomic(file, damaged));
    d.Click(1179);
    EXPECT_EQ(Bytes(file), damaged);
    EXPECT_EQ(ListNames(d).size(), 6u);
  }, IDCANCEL);
  ui.ExpectDialog(533, TypeName("neuer Kunde", "", "Neu"));
  ui.ExpectMessageBox(IDOK, kCannotRead);
  ui.ExpectMessageBox(IDNO, kSaveQuestion);
  CKundenVerwaltungDlg dlg(customers);
  dlg.DoModal();
  ui.VerifyAllShown();
}

// A list of another form: the dialog reads it, and its save names the lines
// it would drop and asks first. No keeps the file and the changes.
TEST(CustomerDialog, SavingAListOfAnotherFormAsksFirstNamingWhatItDrops) {
  TempFolder dir;
  const fs::path file = dir.path() / kCustomerFileName;
  const std::string bytes = "VERSION=002\r\nDATA_START\r\n~1$~Meier$~K\xf6ln$\r\n~2$~Schulz$\r\nDATA_STOP\r\n";
  ASSERT_TRUE(platform::WriteFileBytes(file, bytes));
  CustomerList customers(file, "12", "7");

  platform::TestUi ui;
  ui.ExpectDialog(592, [&](DialogDriver& d) {
    EXPECT_EQ(ListNames(d), (std::vector<std::string>{"Meier", "Schulz"}));
    SelectRow(d, "Schulz");
    d.Click(1175);
    d.Click(1179);  // No
    EXPECT_EQ(Bytes(file), bytes);
    d.Click(1179);  // Yes
  });
  ui.ExpectDialog(533, TypeName("Kundenbezeichung ändern", "Schulz", "Schulz Tiefbau"));
  ui.ExpectMessageBox(IDNO, "Zeile 1: VERSION=002\nZeile 3: ~1$~Meier$~Köln$\nTrotzdem speichern?");
  ui.ExpectMessageBox(IDYES, "Zeile 1: VERSION=002");
  CKundenVerwaltungDlg dlg(customers);
  dlg.DoModal();
  ui.VerifyAllShown();
  EXPECT_NE(ui.shown()[2].text.find(file.string()), std::string::npos);
  EXPECT_EQ(Bytes(file), "VERSION=001\r\nDATA_START\r\n~1$~Meier$\r\n~2$~Schulz Tiefbau$\r\nDATA_STOP\r\n");
}

// A list shared among plants by a symbolic link: the save makes a file of the
// plant's own in its place and says so; the shared file stays as it was.
TEST(CustomerDialog, ALinkedListIsToldWhenAFileOfThePlantsOwnTakesItsPlace) {
  TempFolder dir;
  const fs::path shared = CopyOfFixture(dir.path());
  fs::create_directory(dir.path() / "werk");
  const fs::path file = dir.path() / "werk" / kCustomerFileName;
  fs::create_symlink(shared, file);
  CustomerList customers(file, "12", "7");

  platform::TestUi ui;
  ui.ExpectDialog(592, [&](DialogDriver& d) {
    SelectRow(d, "meier Tiefbau");
    d.Click(1068);
    d.Click(1179);
  });
  ui.ExpectMessageBox(IDYES, "wirklich löschen?");
  ui.ExpectMessageBox(IDOK, "war eine Verknüpfung auf\n" + shared.string());
  CKundenVerwaltungDlg dlg(customers);
  dlg.DoModal();
  ui.VerifyAllShown();
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_EQ(Bytes(file).find("meier"), std::string::npos);
  EXPECT_EQ(Bytes(shared), Bytes(kFixture));
}

TEST(CustomerCommand, ManagesTheDataFoldersListAndRereadsItIntoTheMap) {
  TempFolder dir;
  const fs::path file = CopyOfFixture(dir.path());
  PinnedClock clock(2025, 2, 3, 14, 5, 9);
  CPravikWinApp app;
  app.m_Settings.m_DataFolder = dir.path();
  app.PlantIdentity.operatorNumber = "12";
  app.PlantIdentity.plantNumber = "7";
  // Made in this second elsewhere: the new customer must not take its ID.
  app.CustomerNameMap = {{"250203140509-12-7", "Aus einem Datensatz"}};
  MergeCustomerList(app);
  ASSERT_EQ(app.CustomerNameMap.size(), 6u);

  platform::TestUi ui;
  ui.ExpectDialog(592, [&](DialogDriver& d) {
    d.Click(1174);
    SelectRow(d, "meier Tiefbau");
    d.Click(1068);
  });
  ui.ExpectDialog(533, TypeName("neuer Kunde", "", "Kieswerk Nord"));
  ui.ExpectMessageBox(IDYES, "Kunde 'meier Tiefbau' wirklich löschen?");
  ui.ExpectMessageBox(IDYES, kSaveQuestion);
  RunCustomerManagement(app);

  EXPECT_EQ(app.CustomerNameMap.at("250203140510-12-7"), "Kieswerk Nord");
  EXPECT_EQ(app.CustomerNameMap.at("250203140509-12-7"), "Aus einem Datensatz");
  // Gone from the file, still known for the rest of the run.
  EXPECT_EQ(Bytes(file).find("meier"), std::string::npos);
  EXPECT_EQ(app.CustomerNameMap.at("190730080000-12-7"), "meier Tiefbau");
}

TEST(CustomerCommand, StartUpMergeReportsWhatItCannotReadOrWrite) {
  TempFolder dir;
  CPravikWinApp app;
  app.CustomerNameMap = {{"1", "Eins"}};

  app.m_Settings.m_DataFolder = dir.path();
  const fs::path file = dir.path() / kCustomerFileName;
  std::ofstream(file, std::ios::binary) << "kaputt\r\n";
  {
    platform::TestUi ui;
    ui.ExpectMessageBox(IDOK, kCannotRead);
    MergeCustomerList(app);
    EXPECT_EQ(ui.shown().at(0).flags, platform::MB_OK | platform::MB_ICONSTOP);
  }
  EXPECT_EQ(Bytes(file), "kaputt\r\n");

  app.m_Settings.m_DataFolder = dir.path() / "locked";
  {
    const ReadOnlyFolder locked(app.m_Settings.m_DataFolder);
    platform::TestUi ui;
    ui.ExpectMessageBox(IDOK, kCannotSave);
    MergeCustomerList(app);
  }

  fs::remove(file);
  app.m_Settings.m_DataFolder = dir.path();
  {
    platform::TestUi ui;  // a sound merge says nothing
    MergeCustomerList(app);
  }
  EXPECT_EQ(Bytes(file), "VERSION=001\r\nDATA_START\r\n~1$~Eins$\r\nDATA_STOP\r\n");
}

// The start tells once what it could not read of the list and what it kept
// (the file named), and that a file of the plant's own took a link's place.
TEST(CustomerCommand, TheStartTellsWhatItCouldNotReadAndWhatItKept) {
  TempFolder dir;
  CPravikWinApp app;
  app.m_Settings.m_DataFolder = dir.path();
  const fs::path file = dir.path() / kCustomerFileName;
  ASSERT_TRUE(platform::WriteFileBytes(file, "VERSION=001\r\nDATA_START\r\n~1$~Meier$\r\n~2$~Stra\xdf"));
  app.CustomerNameMap = {{"2", "Straßenbau Südwest GmbH"}};
  {
    platform::TestUi ui;
    ui.ExpectMessageBox(IDOK, "Die Kundenliste\n" + file.string() +
                                  "\nkonnte nicht ganz gelesen werden:\n"
                                  "Zeile 4 ist unvollständig: \"~2$~Straß\"\n"
                                  "    behalten: \"Straßenbau Südwest GmbH\", der Name, den die Prüfungen tragen\n"
                                  "Die Datei endet ohne DATA_STOP: Was dahinter stand, fehlt.\n"
                                  "Die Kundenliste wurde so neu geschrieben.");
    MergeCustomerList(app);
    ui.VerifyAllShown();
    EXPECT_EQ(ui.shown().at(0).flags, platform::MB_OK | platform::MB_ICONWARNING);
  }
  EXPECT_EQ(app.CustomerNameMap.at("2"), "Straßenbau Südwest GmbH");
  {
    platform::TestUi ui;  // once: the list is whole now
    MergeCustomerList(app);
  }

  const fs::path shared = dir.path() / "alle_werke.dat";
  fs::rename(file, shared);
  fs::create_symlink(shared, file);
  const std::string before = Bytes(shared);
  app.CustomerNameMap["3"] = "Neu aus einem Datensatz";
  {
    platform::TestUi ui;
    ui.ExpectMessageBox(IDOK, "war eine Verknüpfung auf\n" + shared.string());
    MergeCustomerList(app);
  }
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_EQ(Bytes(shared), before);
}
