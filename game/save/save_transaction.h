#pragma once
// Replacing several save files together. A save can touch several files (the coins are in
// player.dat, the clear ranks in stage.dat); a kill between two of them would leave a clear
// without its coins. So a save of more than one file is a commit:
//   1. every new file is written to its temporary file and synced;
//   2. a commit record ("save.commit") naming them is put in place atomically: from here on the
//      save has happened;
//   3. each temporary file is renamed over its file; the record is removed; the folder is
//      synced once.
// Loading first finishes a commit that a kill interrupted after step 2; the temporary files of
// one interrupted before it are then removed as any stale temporary file is.
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace game {

struct SaveResult;

class SaveTransaction {
  public:
    static constexpr const char* CommitName = "save.commit";

    struct File {
        std::string path;
        const std::vector<uint8_t>* bytes;
    };

    // `folder` ends with '/' (or is empty for the working folder); `known` are the only file
    // names a commit record may name.
    SaveTransaction(std::string folder, std::vector<std::string> known);

    // All of `files` or none of them. `moved` gets how many reached their place: all of them
    // on success, none on an error before the commit, the ones before a failed rename after it
    // (the record then stays, and the next load moves the rest).
    SaveResult Commit(const std::vector<File>& files, size_t& moved) const;
    // Finishes an interrupted commit; logs what it did. Call before reading the files.
    void Recover(engine::Log& log) const;

  private:
    std::string PathOf(const std::string& name) const { return mFolder + name; }
    bool IsKnown(const std::string& name) const;

    std::string mFolder;
    std::vector<std::string> mKnown;
};

}  // namespace game
