// Strike Isles: the executable. Everything happens in the engine's app shell; the game's scene
// scripts are linked in whole and register themselves.
#include <string>
#include <vector>

#include "engine/platform/app.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return engine::RunApp(args);
}
