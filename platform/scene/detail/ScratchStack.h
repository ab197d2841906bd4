#pragma once
// Internal: reusable scratch vectors for code that may be re-entered (destruction runs hooks, and
// hooks may destroy more). Each nesting depth gets its own vector, kept with its capacity once the
// call returns, so a warmed-up call allocates nothing and an inner call never touches the vector an
// outer one is still using.
//
//   ScratchStack<SceneObject*> trees;
//   ScratchStack<SceneObject*>::Lease tree(trees);   // empty, with what capacity it had last time
//   tree->push_back(root);

#include <cstddef>
#include <memory>
#include <vector>

namespace Platform::detail {

template <class T>
class ScratchStack {
 public:
  /// Each depth's vector starts with room for `capacity` elements.
  explicit ScratchStack(std::size_t capacity = 0) : _capacity(capacity) {}

  /// The vector of the next depth, for the lease's scope; leases end in reverse order of start.
  class Lease {
   public:
    explicit Lease(ScratchStack& stack) : _stack(stack), _vector(stack.Acquire()) {}
    ~Lease() { _stack.Release(_vector); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    std::vector<T>& operator*() const { return _vector; }
    std::vector<T>* operator->() const { return &_vector; }

   private:
    ScratchStack& _stack;
    std::vector<T>& _vector;
  };

 private:
  std::vector<T>& Acquire() {
    // Vectors live behind pointers: a deeper lease growing the list must not move an outer one's.
    if (_depth == _vectors.size()) {
      _vectors.push_back(std::make_unique<std::vector<T>>());
      _vectors.back()->reserve(_capacity);
    }
    std::vector<T>& v = *_vectors[_depth++];
    v.clear();
    return v;
  }
  void Release(std::vector<T>& v) {
    v.clear();  // drops what the elements hold now, not at the next use
    --_depth;
  }

  std::vector<std::unique_ptr<std::vector<T>>> _vectors;
  std::size_t _depth = 0;
  std::size_t _capacity;
};

}  // namespace Platform::detail
