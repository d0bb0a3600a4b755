#include "engine/platform/storage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
void SyncStorageFolder(const std::string&) {
    // The page's script (web/storage.js) mounts the store and knows what is in flight.
    EM_ASM({
        if (Module.syncPersistentStorage) Module.syncPersistentStorage();
    });
}
#else
void SyncStorageFolder(const std::string& folder) {
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}
#endif

}  // namespace engine
