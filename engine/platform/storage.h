#pragma once
// Making saved files last. The game writes its files with ordinary file calls (a temporary file,
// then a rename); this is the step after each complete save.
#include <string>

namespace engine {

// Puts what was just written in `folder` beyond loss. Desktop: the folder's entries are synced to
// disk, so a power cut after a rename keeps the rename. Browser: the files live in memory and
// are copied to the page's persistent store (IndexedDB); the copy finishes after this returns,
// and a call while one is under way runs again once it is done, so the last save always lands.
void SyncStorageFolder(const std::string& folder);

}  // namespace engine
