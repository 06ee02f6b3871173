// While the old tables of test kinds still stand beside the one list, the
// list gives back each of them: the public ones compared as they are, the
// private ones as copied here from their files. Goes with the last of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "records/matdef.h"
#include "records/testkinds.h"
#include "records/versuch.h"

namespace {

// shell/mainview/form1view.cpp: kTestCommands (id, the opener's key, the enabling key).
TEST(OldKindTables, Commands) {
  std::vector<std::tuple<int, std::string, std::string>> commands;
  for (const TestKind& kind : TestKinds())
    if (kind.command.id)
      commands.emplace_back(kind.command.id, kind.command.opens ? kind.key : "",
                            kind.command.enablingKey ? kind.command.enablingKey : kind.key);
  std::sort(commands.begin(), commands.end());
  EXPECT_EQ(commands, (std::vector<std::tuple<int, std::string, std::string>>{
                          {9201, "VA_100MM", "VA_100MM"},
                          {9202, "VA_RCZUS", "VA_RCZUS"},
                          {9203, "VA_WASSERG", "VA_WASSERG"},
                          {9204, "VA_BRUCH", "VA_BRUCH"},
                          {9205, "VA_GS_KRISTALL", "VA_KRIST"},
                          {9206, "VA_PETRO", "VA_PETRO"},
                          {9207, "VA_GS_REINHEIT", "VA_REINH"},
                          {9208, "VA_ORGAN", "VA_ORGAN"},
                          {9209, "VA_GS_UMWELT", "VA_UMWEL"},
                          {9210, "", "VA_FLIESSK"},
                          {9211, "VA_SIEBL", "VA_SIEBL"},
                          {9212, "VA_GRUND", "VA_GRUND"},
                          {9214, "VA_KORNF", "VA_KORNF"},
                          {9215, "VA_PLATT", "VA_PLATT"},
                      }));
}

}  // namespace
