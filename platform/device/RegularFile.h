#pragma once
// Reading a data file named by a user or a mod (a scene, a key file) without trusting what the name
// holds: only a regular file is read (links are followed to it), nothing waits (a FIFO opens at once
// and is refused), and a file larger than the caller's cap is refused unread (a link to /dev/zero
// cannot make the reader take all memory).

#include <cstddef>
#include <string>

namespace Platform::RegularFile {

/// Reads the whole file at `path` into `out`. False, with a one-line reason naming the path in
/// `error`, when it is missing, not a regular file, larger than `maxSize` bytes or cannot be read.
bool Read(const std::string& path, std::size_t maxSize, std::string& out, std::string& error);

}  // namespace Platform::RegularFile
