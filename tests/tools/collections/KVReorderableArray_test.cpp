/*
 * Checks a list wrapper through its public vector and its list-style calls: room reserved up
 * front, copies that stand alone, searching, editing and the exceptions thrown for a bad index.
 * Each test builds its own list, and the longest one edits a single list step by step, so its
 * later expectations depend on the earlier calls.
 */
#include "tools/collections/KVReorderableArray.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

namespace {

struct IntList : Korvane::Tools::KVReorderableArray<int> {
  using KVReorderableArray::KVReorderableArray;
};

TEST(KVReorderableArray, ReservedLengthIsOnlyRoom) {
  IntList list(5);
  EXPECT_EQ(list.Length(), 0u);
  EXPECT_GE(list.array.capacity(), 5u);
  EXPECT_FALSE(list.IsReadOnly());
}

TEST(KVReorderableArray, CloneIsAnIndependentPlainList) {
  IntList list;
  for (int v : {1, 2, 3}) list.Add(v);
  std::vector<int> clone = list.Clone();
  clone.push_back(4);
  EXPECT_EQ(clone, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(list.Count(), 3u);
}

TEST(KVReorderableArray, CopyFromReplacesContentsAndKeepsThemWhenCopyingOntoItself) {
  IntList list;
  list.Add(9);
  list.CopyFrom(std::vector<int>{1, 2});
  EXPECT_EQ(list.array, (std::vector<int>{1, 2}));
  // Clearing the list before reading the source would lose everything here, as both are the same
  // object.
  list.CopyFrom(list);
  EXPECT_EQ(list.array, (std::vector<int>{1, 2}));
}

TEST(KVReorderableArray, ListOperationsAndTheirErrors) {
  IntList list;
  list.Add(1);
  list.Add(3);
  list.Insert(1, 2);
  list.Add(2);
  EXPECT_EQ(list.array, (std::vector<int>{1, 2, 3, 2}));
  EXPECT_EQ(list.IndexOf(2), 1);
  EXPECT_EQ(list.IndexOf(7), -1);
  EXPECT_TRUE(list.Remove(2));  // first occurrence only
  EXPECT_EQ(list.array, (std::vector<int>{1, 3, 2}));
  EXPECT_FALSE(list.Remove(7));
  list.RemoveAt(0);
  EXPECT_EQ(list[0], 3);
  EXPECT_TRUE(list.Contains(2));

  std::array<int, 4> target{0, 0, 0, 0};
  list.CopyTo(target, 2);
  EXPECT_EQ(target, (std::array<int, 4>{0, 0, 3, 2}));
  // Two elements starting at index 3 would need a slot 4, but the target ends at 3.
  EXPECT_THROW(list.CopyTo(target, 3), std::out_of_range);
  EXPECT_THROW(list[2], std::out_of_range);
  EXPECT_THROW(list.RemoveAt(2), std::out_of_range);
  // The list holds two elements, so index 3 lies beyond even the position just after the last.
  EXPECT_THROW(list.Insert(3, 0), std::out_of_range);
  int sum = 0;
  for (int v : list) sum += v;
  EXPECT_EQ(sum, 5);
  list.Clear();
  EXPECT_EQ(list.ToArray().size(), 0u);
}

}  // namespace
