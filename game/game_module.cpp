// Anchor of the game library; the scene scripts live in the subsystem folders.
namespace game {
const char* ModuleName() { return "strike-isles"; }
}  // namespace game
