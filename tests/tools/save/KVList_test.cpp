// The list keeps the capacity and modification counter a .NET List<int> has after the same operations.

#include "tools/save/KVList.h"

#include <gtest/gtest.h>

#include <functional>

using Korvane::Tools::KVList;

namespace {

// A set of operations run on an empty list, with the state expected afterwards. The storage
// includes the slots past the count, which shows whether freed slots were zeroed.
struct Sequence {
  const char* what;
  std::function<void(KVList<int>&)> run;
  int capacity;
  int version;
  std::vector<int> storage;  // the whole backing array
};

TEST(KVList, GrowsAndCountsModificationsLikeTheDotNetList) {
  const Sequence sequences[] = {
      {"nothing", [](KVList<int>&) {}, 0, 0, {}},
      {"one add", [](KVList<int>& l) { l.Add(2); }, 4, 1, {2, 0, 0, 0}},
      {"five adds double the capacity",
       [](KVList<int>& l) {
         // The first add allocates four slots and the fifth doubles them to eight.
         for (int i = 1; i <= 5; ++i) l.Add(i);
       },
       8,
       5,
       {1, 2, 3, 4, 5, 0, 0, 0}},
      {"nine adds",
       [](KVList<int>& l) {
         // Capacity goes 4, 8, 16: the ninth add is the one that finds eight slots full.
         for (int i = 1; i <= 9; ++i) l.Add(i);
       },
       16,
       9,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0, 0, 0, 0}},
      {"remove clears the freed slot",
       [](KVList<int>& l) {
         l.Add(1);
         l.Add(2);
         l.Add(3);
         // The 3 moves down to index 1 and its old slot becomes 0. Three adds and one removal make
         // version 4.
         l.Remove(2);
       },
       4,
       4,
       {1, 3, 0, 0}},
      {"removing a missing value changes nothing",
       [](KVList<int>& l) {
         l.Add(1);
         l.Remove(9);
       },
       4,
       1,
       {1, 0, 0, 0}},
      {"clear keeps the capacity and always counts",
       [](KVList<int>& l) {
         l.Add(1);
         l.Clear();
         // Clearing an already empty list still counts, so one add and two clears give version 3.
         l.Clear();
       },
       4,
       3,
       {0, 0, 0, 0}},
      {"set by index counts",
       [](KVList<int>& l) {
         l.Add(1);
         l.Set(0, 7);
       },
       4,
       2,
       {7, 0, 0, 0}},
      {"insert at the front",
       [](KVList<int>& l) {
         l.Add(1);
         l.Insert(0, 5);
       },
       4,
       2,
       {5, 1, 0, 0}},
      {"insert into a full list grows it",
       [](KVList<int>& l) {
         for (int i = 0; i < 4; ++i) l.Add(i);
         // Four adds fill the four slots, so the insert must grow to eight and also shift 2 and 3
         // up by one. It counts once: 4 + 1 = 5.
         l.Insert(2, 9);
       },
       8,
       5,
       {0, 1, 9, 2, 3, 0, 0, 0}},
      {"remove all only counts when something went",
       [](KVList<int>& l) {
         l.Add(1);
         l.Add(2);
         l.Add(1);
         // No element is 5, so this leaves the version at 3. The next call removes two elements
         // but counts once, giving 4.
         l.RemoveAll([](int v) { return v == 5; });
         l.RemoveAll([](int v) { return v == 1; });
       },
       4,
       4,
       {2, 0, 0, 0}},
  };
  for (const Sequence& s : sequences) {
    SCOPED_TRACE(s.what);
    KVList<int> list;
    s.run(list);
    EXPECT_EQ(list.Capacity(), s.capacity);
    EXPECT_EQ(list.Version(), s.version);
    EXPECT_EQ(std::vector<int>(list.Storage().begin(), list.Storage().end()), s.storage);
  }
}

TEST(KVList, CollectionInitialiserIsOneAddPerElement) {
  // The braces hold an element, not a size or a capacity.
  const KVList<int> list{2};
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Capacity(), 4);
  EXPECT_EQ(list.Version(), 1);
}

TEST(KVList, RebuiltFromStorageKeepsCapacityAndVersionAndClearsSlotsPastTheSize) {
  // Size 2 keeps 4 and 2, and the leftover 7s beyond it must be cleared.
  const auto list = KVList<int>::FromStorage({4, 2, 7, 7}, 2, 41);
  EXPECT_EQ(list.ToVector(), (std::vector<int>{4, 2}));
  EXPECT_EQ(list.Capacity(), 4);
  EXPECT_EQ(list.Version(), 41);
  EXPECT_EQ(list.Storage()[2], 0);
  // A size larger than the storage is refused, since the second element would have no slot.
  EXPECT_THROW(KVList<int>::FromStorage({1}, 2, 0), std::invalid_argument);
}

TEST(KVList, OutOfRangeIndicesThrowInsteadOfTouchingStorage) {
  KVList<int> list{1, 2};
  // The index equal to the count is already out of range, although slots 2 and 3 exist in the
  // storage.
  EXPECT_THROW(list[2], std::out_of_range);
  EXPECT_THROW(list.Set(-1, 0), std::out_of_range);
  EXPECT_THROW(list.RemoveAt(2), std::out_of_range);
  EXPECT_THROW(list.Insert(3, 0), std::out_of_range);
  // Two adds made version 2, so the refused calls counted nothing.
  EXPECT_EQ(list.Version(), 2);
}

TEST(KVList, ListsCompareByElementsOnly) {
  KVList<int> grown;
  // Five adds grow this list to eight slots, and removing three leaves two elements. It must still
  // equal a list built with two, whose capacity is 4.
  for (int i = 0; i < 5; ++i) grown.Add(1);
  for (int i = 0; i < 3; ++i) grown.RemoveAt(0);
  EXPECT_EQ(grown, (KVList<int>{1, 1}));
  EXPECT_NE(grown, (KVList<int>{1}));
}

}  // namespace
