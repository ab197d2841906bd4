#pragma once
// The browser's side of the persistent data folder: the page mounts it from IndexedDB before the
// game starts (zentrovan-pre.js) and writes it back when told that files changed (debounced, so
// a change is stored within a second) and whenever the page is hidden or closed.

namespace Platform::BrowserStorage {

/// Files under the data folder changed: the page stores them soon. Cheap; call after every write.
void Changed();

}  // namespace Platform::BrowserStorage
