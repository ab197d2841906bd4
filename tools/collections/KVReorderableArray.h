#pragma once
// A list wrapper that the editor shows as a list the designer can reorder. Element lists of the
// framework (the AI brain's actions and transitions) derive from it.

#include <algorithm>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/scene/FieldVisitor.h"

namespace Korvane::Tools {

template <class T>
class KVReorderableArray {
 public:
  using value_type = T;
  using iterator = typename std::vector<T>::iterator;
  using const_iterator = typename std::vector<T>::const_iterator;

  /// An empty array.
  KVReorderableArray() = default;
  /// An empty array with room for `length` elements reserved; Length stays 0.
  explicit KVReorderableArray(std::size_t length) { array.reserve(length); }
  virtual ~KVReorderableArray() = default;

  /// Element at `index`; throws std::out_of_range outside 0..Count()-1.
  T& operator[](std::size_t index) { return array.at(index); }
  const T& operator[](std::size_t index) const { return array.at(index); }

  /// Number of elements (Length and Count are the same).
  std::size_t Length() const { return array.size(); }
  std::size_t Count() const { return array.size(); }
  /// Always false: the array can be changed.
  bool IsReadOnly() const { return false; }

  /// A new plain list with the same elements in the same order (elements copied as values of T).
  std::vector<T> Clone() const { return array; }
  /// Replaces the contents with the elements of `value`, in order. Copying an array onto itself keeps
  /// its contents.
  void CopyFrom(const std::vector<T>& value) {
    if (&value == &array) return;
    array.clear();
    array.insert(array.end(), value.begin(), value.end());
  }
  void CopyFrom(const KVReorderableArray& value) { CopyFrom(value.array); }

  bool Contains(const T& value) const { return std::find(array.begin(), array.end(), value) != array.end(); }
  /// Index of the first element equal to `value`, or -1.
  std::ptrdiff_t IndexOf(const T& value) const {
    auto it = std::find(array.begin(), array.end(), value);
    return it == array.end() ? -1 : it - array.begin();
  }
  /// Inserts before `index` (0..Count()); throws std::out_of_range otherwise.
  void Insert(std::size_t index, T item) {
    if (index > array.size()) throw std::out_of_range("KVReorderableArray::Insert: index out of range");
    array.insert(array.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
  }
  /// Removes the element at `index`; throws std::out_of_range outside 0..Count()-1.
  void RemoveAt(std::size_t index) {
    if (index >= array.size()) throw std::out_of_range("KVReorderableArray::RemoveAt: index out of range");
    array.erase(array.begin() + static_cast<std::ptrdiff_t>(index));
  }
  void Add(T item) { array.push_back(std::move(item)); }
  void Clear() { array.clear(); }
  /// Removes the first element equal to `item`; returns whether one was removed.
  bool Remove(const T& item) {
    auto it = std::find(array.begin(), array.end(), item);
    if (it == array.end()) return false;
    array.erase(it);
    return true;
  }
  /// Copies every element into `destination` from `arrayIndex` on; throws std::out_of_range when
  /// they do not fit.
  void CopyTo(std::span<T> destination, std::size_t arrayIndex) const {
    if (arrayIndex > destination.size() || destination.size() - arrayIndex < array.size()) {
      throw std::out_of_range("KVReorderableArray::CopyTo: destination too small");
    }
    std::copy(array.begin(), array.end(), destination.begin() + static_cast<std::ptrdiff_t>(arrayIndex));
  }
  /// A new array of the elements in order.
  std::vector<T> ToArray() const { return array; }

  iterator begin() { return array.begin(); }
  iterator end() { return array.end(); }
  const_iterator begin() const { return array.begin(); }
  const_iterator end() const { return array.end(); }

  /// Lists the one field, "array", so element lists load from and save to data files.
  void Describe(Platform::FieldVisitor& visitor) {
    visitor.Field("array", array, {.description = "the entries, in order"});
  }

  /// The underlying list, the only state.
  std::vector<T> array;
};

}  // namespace Korvane::Tools
