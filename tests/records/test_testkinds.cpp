// The one list of test kinds is sound in itself: every key once, every list
// a run of places from 0 without a gap or a place taken twice, every
// command id once, and every kind of the panel named and stored somewhere.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "records/testkinds.h"

TEST(TestKinds, KeysOnceAndEveryListARunOfPlaces) {
  std::set<std::string> keys;
  std::set<int> commands;
  for (const TestKind& kind : TestKinds()) {
    EXPECT_TRUE(keys.insert(kind.key).second) << kind.key;
    EXPECT_EQ(FindTestKind(kind.key), &kind);
    if (kind.command.id) {
      EXPECT_TRUE(commands.insert(kind.command.id).second) << kind.command.id;
    }
  }
  EXPECT_EQ(FindTestKind("VA_KRIST"), nullptr);  // an enabling key, no kind
  for (KindList list : {KindList::kPanel, KindList::kOrdinaryMarks, KindList::kBallastMarks, KindList::kMixturePanel,
                        KindList::kOrdinaryStatistics, KindList::kBuiltinStatistics, KindList::kBallastSummary,
                        KindList::kRequirementTable}) {
    SCOPED_TRACE(static_cast<int>(list));
    const std::vector<const TestKind*> kinds = KindsIn(list);
    EXPECT_FALSE(kinds.empty());
    for (size_t place = 0; place < kinds.size(); ++place)
      EXPECT_EQ(kinds[place]->PlaceIn(list), static_cast<int>(place)) << kinds[place]->key;
  }
}

TEST(TestKinds, EveryPanelKindIsNamedAndApplies) {
  for (const TestKind* kind : KindsIn(KindList::kPanel)) {
    SCOPED_TRACE(kind->key);
    EXPECT_NE(kind->name.id, 0);
    EXPECT_NE(kind->applies, KindApplies::kNever);
    EXPECT_TRUE(kind->entry.resultField >= 0 || kind->entry.dialogWrites);
    // A kind with a statistics column stores its value where the column reads it.
    if (kind->places.statistics >= 0) {
      EXPECT_GE(kind->statistics.value.field, 0);
    }
    if (kind->places.ballastSummary >= 0) {
      EXPECT_NE(kind->report.summaryName.id, 0);
    }
  }
}
