#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>

#include "platform/controlstyle.h"
#include "platform/messagebox.h"
#include "platform/userfolder.h"
#include "support/temp_folder.h"

namespace {
// No test may block on a real box: one that is not scripted answers with its
// default button and is recorded here.
platform::ScriptedMessageBoxes* g_unscripted = nullptr;
}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  // The program's look, over the style Qt offers without a desktop.
  platform::UseControlStyle();
  std::setlocale(LC_NUMERIC, "C");
  g_unscripted = new platform::ScriptedMessageBoxes();
  // What the program keeps for the user goes to a folder of the run, never
  // into the home folder of whoever runs the tests.
  TempFolder userFolder;
  platform::SetUserFolder(userFolder / "pravik");
  ::testing::InitGoogleTest(&argc, argv);
  int rc = RUN_ALL_TESTS();
  delete g_unscripted;
  return rc;
}
