/*
 * Checks that integer preferences written through PreferenceStore are kept in an SQLite file, and
 * what happens when that file cannot be used. Most tests write in an inner scope, so the store is
 * closed before the file is inspected or opened by a second store. A damaged file is moved aside
 * and replaced, a write-protected one is left alone, and without a usable folder values live in
 * memory. Two tests fork, one to kill a writer part way and one to drop root, and learn the
 * outcome through a pipe or an exit code.
 */
#include "platform/persistence/PreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

class PreferenceStoreTest : public ::testing::Test {
protected:
    // The files in the folder that a bad store file was moved to.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(m_dir)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(std::string(PreferenceStore::kFileName) + ".corrupt-", 0) == 0)
                found.push_back(entry);
        }
        return found;
    }

    static std::string ReadBytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a store opens it. Opening truncates what was there before.
    void WriteBytes(const std::string& bytes) const { std::ofstream(m_file, std::ios::binary) << bytes; }

    test::ScratchFolder m_scratch{"skyline-prefs"};
    fs::path m_dir = m_scratch.Path();
    fs::path m_file = m_dir / PreferenceStore::kFileName;
    test::LogCapture m_log;

    std::vector<std::string> Warnings() const { return m_log.Messages(LogLevel::Warning); }
};

// Keys as the game writes them, extreme values, and a key that would break SQL built by pasting text.
const std::vector<std::pair<std::string, int32_t>> kSampleValues = {
    {"Total_Currency", 1000},
    {"car3", 1},
    {"RateSeen", -2},
    {"lowest", INT32_MIN},
    {"highest", INT32_MAX},
    {"", 5},
    {"x'); DROP TABLE preferences; --", 7},
    {"Ünïcødé key", 9},
};

TEST_F(PreferenceStoreTest, MissingKeysReadAsTheirDefault) {
    PreferenceStore inMemory;
    PreferenceStore onDisk(m_file);
    for (PreferenceStore* store : {&inMemory, &onDisk}) {
        EXPECT_EQ(store->GetInt("Total_Currency"), 0);
        EXPECT_EQ(store->GetInt("CurrentMission", 1), 1);
        EXPECT_FALSE(store->HasKey("CurrentMission"));
    }
    EXPECT_TRUE(onDisk.IsPersistent());
    EXPECT_FALSE(inMemory.IsPersistent());
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(PreferenceStoreTest, WrittenValuesReadBackAndSurviveReopening) {
    {
        PreferenceStore store(m_file);
        for (const auto& [key, value] : kSampleValues)
            store.SetInt(key, value);
        store.SetInt("Total_Currency", 2000);  // an overwrite replaces, it does not add a row
        for (const auto& [key, value] : kSampleValues) {
            EXPECT_TRUE(store.HasKey(key)) << key;
            // 12345 is not among the samples, so a lost key would show up as a mismatch.
            EXPECT_EQ(store.GetInt(key, 12345), key == "Total_Currency" ? 2000 : value) << key;
        }
    }
    PreferenceStore reopened(m_file);
    for (const auto& [key, value] : kSampleValues) {
        EXPECT_EQ(reopened.GetInt(key, 12345), key == "Total_Currency" ? 2000 : value) << key;
    }
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(PreferenceStoreTest, DeletionsTakeEffectAndSurviveReopening) {
    {
        PreferenceStore store(m_file);
        store.SetInt("Rated", 1);
        store.SetInt("Buyed", 2);
        store.DeleteKey("Rated");
        store.DeleteKey("never written");
        EXPECT_FALSE(store.HasKey("Rated"));
        EXPECT_EQ(store.GetInt("Rated", -1), -1);
        EXPECT_EQ(store.GetInt("Buyed"), 2);
    }
    {
        PreferenceStore store(m_file);
        EXPECT_FALSE(store.HasKey("Rated"));
        EXPECT_TRUE(store.HasKey("Buyed"));
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("Buyed"));
        // The write after DeleteAll checks that the store stays usable and that the deletion does
        // not swallow later values on reopening.
        store.SetInt("GDPRConsentAd", 1);
    }
    PreferenceStore store(m_file);
    EXPECT_FALSE(store.HasKey("Buyed"));
    EXPECT_EQ(store.GetInt("GDPRConsentAd"), 1);
}

// A child process writes keys one by one and reports each write once SetInt has returned; the parent kills
// it with SIGKILL part way through. Every reported write must be in the file afterwards.
TEST_F(PreferenceStoreTest, WritesThatReturnedSurviveSigkill) {
    constexpr int kWrites = 400;
    constexpr int kKillAfter = 150;
    int pipeEnds[2];
    // The pipe must exist before the fork so that both processes share it; each then closes the
    // end it does not use.
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        PreferenceStore store(m_file);
        for (int i = 0; i < kWrites; ++i) {
            store.SetInt("key" + std::to_string(i), i * 7);
            const char done = 1;
            // _exit leaves without running the test framework's or the fixture's cleanup, which
            // belongs to the parent.
            if (write(pipeEnds[1], &done, 1) != 1)
                _exit(2);
        }
        // Keeps a child that has finished its writes alive until the signal, so the parent sees
        // death by SIGKILL and not a normal exit.
        pause();
        _exit(0);
    }
    // With the parent's copy of the write end open, read would block forever after an early child
    // death; closed, it returns 0 and the assertion fails with the count.
    close(pipeEnds[1]);
    for (int received = 0; received < kKillAfter;) {
        char done = 0;
        ASSERT_EQ(read(pipeEnds[0], &done, 1), 1) << "child stopped after " << received << " writes";
        ++received;
    }
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(pipeEnds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    PreferenceStore store(m_file);
    // One byte follows each SetInt, so 150 bytes prove that key0 to key149 were written, key149
    // with 149 * 7 = 1043. The child may have got further, and those keys are not judged.
    for (int i = 0; i < kKillAfter; ++i)
        EXPECT_EQ(store.GetInt("key" + std::to_string(i), -1), i * 7) << i;
    EXPECT_TRUE(Warnings().empty());
}

// An SQLite file of another program that happens to have a table of the same name but another layout.
std::string ForeignDatabase(const fs::path& scratch) {
    sqlite3* db = nullptr;
    sqlite3_open(scratch.c_str(), &db);
    sqlite3_exec(
        db, "CREATE TABLE preferences (name TEXT, data BLOB); INSERT INTO preferences VALUES ('a', x'00')",
        nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::ifstream in(scratch, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(PreferenceStoreTest, CorruptFileIsMovedAsideWithAWarning) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The explicit length 16 keeps the NUL that ends the SQLite header, which a plain C string
    // would drop. The foreign file is valid SQLite, so its table layout is what has to be
    // rejected.
    const std::vector<Case> cases = {
        {"plain text", "this is not a database\n"},
        {"SQLite header over garbage", std::string("SQLite format 3\0", 16) + std::string(8192, '\xAB')},
        {"foreign table layout", ForeignDatabase(m_dir / "scratch.sqlite")},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.what);
        WriteBytes(bad.bytes);
        m_log.Clear();
        {
            PreferenceStore store(m_file);
            EXPECT_TRUE(store.IsPersistent());
            EXPECT_FALSE(store.HasKey("a"));
            store.SetInt("Unlocked", 3);
        }
        ASSERT_EQ(Warnings().size(), 1u);
        EXPECT_EQ(Warnings()[0].rfind("persistence: ", 0), 0u) << Warnings()[0];
        EXPECT_NE(Warnings()[0].find(m_file.string()), std::string::npos) << Warnings()[0];
        const std::vector<fs::path> aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(ReadBytes(aside[0]) == bad.bytes) << "the moved file differs from the bad one";
        EXPECT_EQ(PreferenceStore(m_file).GetInt("Unlocked"), 3);
        // Both files go, so the next case starts without a store and again finds exactly one moved
        // file.
        fs::remove(aside[0]);
        fs::remove(m_file);
    }
}

TEST_F(PreferenceStoreTest, UnreadableFileIsMovedAsideWithAWarning) {
    // A folder where the file should be cannot be read as a database by anyone, root included.
    fs::create_directory(m_file);
    // The file inside shows later that the folder was moved whole and not emptied or replaced.
    std::ofstream(m_file / "inside.txt") << "kept";
    {
        PreferenceStore store(m_file);
        EXPECT_TRUE(store.IsPersistent());
        store.SetInt("Tank1", 2);
    }
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_EQ(Warnings()[0].rfind("persistence: ", 0), 0u) << Warnings()[0];
    const std::vector<fs::path> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0] / "inside.txt"), "kept");
    EXPECT_EQ(PreferenceStore(m_file).GetInt("Tank1"), 2);
}

// Runs `check` in a child process that has given up root (root may write any file), with the player's
// folder writable but the store file not; returns the child's exit code.
int RunAsAnotherUser(const fs::path& folder, const fs::path& file, const std::function<int()>& check) {
    // Moving a file aside needs write permission on its folder, not on the file. An open folder
    // makes the move possible, so its absence means the store chose not to do it.
    fs::permissions(folder, fs::perms::all);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const pid_t child = fork();
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        // The group goes first: after setuid the process no longer has the right to change it.
        // Exit code 100 stands apart from the codes of the check, and is what a run without the
        // right to switch users gives.
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0)
            _exit(100);
        // Ends the child here; returning would let it run the remaining tests a second time.
        _exit(check());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit code and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(PreferenceStoreTest, AWriteProtectedFileIsReadButNeverMovedAside) {
    {
        PreferenceStore store(m_file);
        store.SetInt("Total_Currency", 1200);
    }
    // Read after the store's scope has closed it; these bytes serve as the intact case and as the
    // reference that the file was not touched.
    const std::string intact = ReadBytes(m_file);
    const struct {
        const char* what;
        std::string bytes;
        int32_t expected;  // what the run reads for the key
        const char* warning;
    } cases[] = {
        {"intact", intact, 1200, "is read-only; its values are used, but progress made in this run will not"},
        {"damaged", "this is not a database\n", -1, "kept in memory for this run and not saved"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(c.bytes);
        // Failed expectations inside the child would not reach the parent's results, so each check
        // has its own code: 1 for the value read, 2 for the write that lasts for the run, 3 for
        // the warning, 4 for a logged error.
        const int result = RunAsAnotherUser(m_dir, m_file, [&] {
            // The child's log lines stay in its own memory, so it needs a capture of its own.
            test::LogCapture log;
            PreferenceStore store(m_file);
            if (store.GetInt("Total_Currency", -1) != c.expected)
                return 1;
            store.SetInt("Total_Currency", 5);  // lasts for the run
            if (store.IsPersistent() || store.GetInt("Total_Currency") != 5)
                return 2;
            const auto warnings = log.Messages(LogLevel::Warning);
            if (warnings.size() != 1 || warnings[0].find(c.warning) == std::string::npos ||
                warnings[0].find(m_file.string()) == std::string::npos)
                return 3;
            return log.Count(LogLevel::Error) == 0 ? 0 : 4;
        });
        EXPECT_EQ(0, result);
        EXPECT_TRUE(ReadBytes(m_file) == c.bytes) << "the player's file was changed";
        EXPECT_TRUE(AsideFiles().empty());
        // Restores write permission so that the next WriteBytes can open the file.
        fs::permissions(m_file, fs::perms::owner_read | fs::perms::owner_write);
    }
}

TEST_F(PreferenceStoreTest, StoreWithNoUsableFolderKeepsValuesInMemory) {
    std::ofstream(m_dir / "blocker") << "a file where a folder should be";
    PreferenceStore store(m_dir / "blocker" / PreferenceStore::kFileName);
    EXPECT_FALSE(store.IsPersistent());
    store.SetInt("MyPlayers", 2);
    EXPECT_EQ(store.GetInt("MyPlayers"), 2);
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("kept in memory"), std::string::npos) << Warnings()[0];
}

TEST_F(PreferenceStoreTest, DefaultIsTheInstalledStore) {
    PreferenceStore::InstallDefault(std::make_unique<PreferenceStore>(m_file));
    PreferenceStore::Default().SetInt("InventoryStoredToLoad", 1);
    // Takes the store out again, so that the Default call below has none to return.
    PreferenceStore::InstallDefault(nullptr);
    EXPECT_EQ(PreferenceStore(m_file).GetInt("InventoryStoredToLoad"), 1);

    // With none installed, game code still gets a working (memory-only) store and a warning says so.
    PreferenceStore& fallback = PreferenceStore::Default();
    EXPECT_FALSE(fallback.IsPersistent());
    EXPECT_FALSE(fallback.HasKey("InventoryStoredToLoad"));
    EXPECT_EQ(Warnings().size(), 1u);
    // Default is shared by the whole process; clearing it keeps the fallback from reaching later
    // tests.
    PreferenceStore::InstallDefault(nullptr);
}

}  // namespace
}  // namespace sky
