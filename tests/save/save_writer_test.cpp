// Saves written on the save writer's thread: the jobs run in order, a newer save of the same
// files stands for a queued one only where that shows no mix the saves in order would not have
// shown, the last state is what ends on disk, and nothing queued is lost when the writer goes.
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "save_test_support.h"
#include "support/writer_gate.h"

namespace savetest {
namespace {

using game::SaveData;
using game::SaveWriter;

struct Submission {
    const char* label;
    std::vector<std::string> files;  // empty: a folder sync
};

struct OrderCase {
    const char* what;
    std::vector<Submission> queued;  // behind a held job
    std::vector<std::string> ran;
};

TEST(SaveWriterOrder, ANewerWriteStandsForAQueuedOneOnlyWhereNoMixCanShow) {
    const std::vector<std::string> p{"p"}, s{"s"}, ps{"p", "s"};
    const OrderCase cases[] = {
        {"a throw's save and its folder sync, twice", {{"p1", p}, {"sync1", {}}, {"p2", p}, {"sync2", {}}},
         {"p2", "sync2"}},
        {"a commit of both files in between rewrites the older save's file", {{"p1", p}, {"c1", ps}, {"p2", p}},
         {"c1", "p2"}},
        {"another file in between: p1 is kept, or s1 would be on disk beside the p before it",
         {{"p1", p}, {"s1", s}, {"p2", p}}, {"p1", "s1", "p2"}},
        {"a commit is kept when a later save writes only part of it (a clear without its coins)",
         {{"c1", ps}, {"p1", p}, {"c2", ps}}, {"c1", "p1", "c2"}},
    };
    for (const auto& c : cases) {
        std::mutex m;
        std::vector<std::string> ran;
        size_t replaced = 0;
        {
            auto writer = std::make_unique<SaveWriter>();
            ASSERT_TRUE(writer->Threaded());
            testsupport::WriterGate gate(*writer);
            for (const Submission& sub : c.queued) {
                SaveWriter::Job job = [&, label = std::string(sub.label)](std::string&, std::string&) {
                    std::lock_guard lock(m);
                    ran.push_back(label);
                    return true;
                };
                if (sub.files.empty())
                    writer->SubmitFolderSync("folder/", job);
                else
                    writer->SubmitWrite(sub.files, job);
            }
            EXPECT_TRUE(ran.empty()) << c.what;
            const size_t runBefore = writer->stats().run;
            replaced = writer->stats().replaced;
            writer.reset();  // the end of the writer runs what is queued
            EXPECT_EQ(runBefore, 0u) << c.what << ": the held job has not finished";
        }
        EXPECT_EQ(ran, c.ran) << c.what;
        EXPECT_EQ(replaced, c.queued.size() - c.ran.size()) << c.what;
    }
}

struct WriterSave {
    ScratchDir dir;
    QuietLog q;
    SaveWriter writer;
    SaveData save{q.log, At(dir)};
    WriterSave() {
        save.SetWriter(&writer);
        save.Load();
        writer.Drain();
    }
};

TEST(SaveWriterFiles, TheLastQueuedSaveIsWhatEndsOnDiskWholeAndAlone) {
    WriterSave w;
    std::map<std::string, Bytes> created;
    for (const auto& f : kFiles) created[f] = ReadBytes(w.dir.Path(f));
    {
        testsupport::WriterGate gate(w.writer);
        Distinctive(w.save, 1);  // every file changes: one commit
        ASSERT_TRUE(w.save.Save());
        for (const auto& f : kFiles) EXPECT_EQ(ReadBytes(w.dir.Path(f)), created[f]) << f << ": still queued";
        Distinctive(w.save, 2);  // every file again: this commit stands for the queued one
        ASSERT_TRUE(w.save.Save());
        w.save.playerData.money = 77;  // then player.dat alone, twice
        ASSERT_TRUE(w.save.Save());
        w.save.playerData.money = 78;
        ASSERT_TRUE(w.save.Save());
        ASSERT_TRUE(w.save.Save()) << "unchanged bytes still queued are not queued again";
        w.save.Flush();
    }
    EXPECT_EQ(w.writer.stats().replaced, 3u) << "the first commit, the save of 77 and its folder sync";
    QuietLog q2;
    SaveData loaded(q2.log, At(w.dir));
    loaded.Load();
    EXPECT_EQ(loaded.playerData.money, 78);
    for (const auto& f : kFiles) EXPECT_EQ(ReadBytes(w.dir.Path(f)), BytesOf(w.save, f)) << f;
    EXPECT_EQ(q2.log.ErrorCount(), 0);
    std::vector<std::string> entries;
    for (const auto& e : std::filesystem::directory_iterator(w.dir.dir())) entries.push_back(e.path().filename().string());
    std::sort(entries.begin(), entries.end());
    std::vector<std::string> expected = kFiles;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries, expected) << "no temporary file or commit record is left";
}

}  // namespace
}  // namespace savetest
