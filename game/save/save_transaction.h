#pragma once
// Replacing a set of save files together. A save touches several files (the coins are in
// player.dat, the clear ranks in stage.dat); a kill between two of them would leave a clear
// without its coins. So a save is a commit:
//   1. every new file is written beside its old one as "<name>.new" and synced;
//   2. a commit record ("save.commit") naming them is written atomically: from here on the save
//      has happened;
//   3. each "<name>.new" is renamed over "<name>"; the record is removed.
// Loading first finishes a commit that a kill interrupted after step 2, or throws away the new
// files of one interrupted before it, so a load always sees one save or the other, whole.
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace game {

struct SaveResult;

struct FileUpdate {
    const char* name;  // file name inside the folder
    std::vector<uint8_t> bytes;
};

class SaveTransaction {
  public:
    static constexpr const char* CommitName = "save.commit";
    static constexpr const char* NewSuffix = ".new";

    // `folder` ends with '/' (or is empty for the working folder); `known` are the only file
    // names a commit record may name.
    SaveTransaction(std::string folder, std::vector<std::string> known);

    // All of `files` or none of them: on an error before the commit nothing has changed.
    SaveResult Commit(const std::vector<FileUpdate>& files) const;
    // Finishes or discards an interrupted commit; logs what it did. Call before reading.
    void Recover(engine::Log& log) const;

  private:
    std::string PathOf(const std::string& name) const { return mFolder + name; }
    bool IsKnown(const std::string& name) const;
    void SyncFolder() const;

    std::string mFolder;
    std::vector<std::string> mKnown;
};

}  // namespace game
