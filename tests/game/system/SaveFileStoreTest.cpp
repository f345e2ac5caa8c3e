/*
 * Tests the save store from `CreateSaveFileStore` over a directory file system rooted at a fresh
 * temporary folder per test. Backslash paths map to subfolders, `Replace` writes through a ".tmp"
 * file beside the target, and `Read` refuses files over its size limit. `KeepAside` moves a file
 * to the first free ".damaged" name and gives up after the 99th copy. A forked child that saves in
 * a loop and is killed at random must leave each file whole.
 */
#include "game/system/SaveFileStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/platform/FileSystem.h"
#include "engine/platform/posix/DirectoryFileSystem.h"
#include "game/system/ConfigFile.h"
#include "game/system/RankingFile.h"

namespace mareldon {
namespace {

class SaveFileStoreTest : public testing::Test {
  protected:
    void SetUp() override {
        // The pid and the test name keep parallel runs and separate tests from sharing a folder;
        // `remove_all` clears anything a killed earlier run left behind.
        root = std::filesystem::temp_directory_path() /
               ("mareldon_save_" + std::to_string(getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        fileSystem.reset(CreateFileSystem(root.string().c_str()));
        // `store` is declared after `fileSystem`, so it is destroyed first and never outlives the
        // file system it was built on.
        store = CreateSaveFileStore(*fileSystem);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    std::filesystem::path root;
    std::unique_ptr<FileSystem> fileSystem;
    std::unique_ptr<SaveFileStore> store;
};

TEST_F(SaveFileStoreTest, CreatesTheSaveFolderAndReadsBack) {
    const uint8_t bytes[] = {1, 2, 3};
    // The folder "sv" does not exist yet; `Replace` creates it, and no ".tmp" file is left
    // afterwards.
    ASSERT_TRUE(store->Replace("sv\\A.bin", bytes, 3));
    EXPECT_TRUE(std::filesystem::exists(root / "sv" / "A.bin"));
    EXPECT_FALSE(std::filesystem::exists(root / "sv" / "A.bin.tmp"));
    std::vector<uint8_t> read;
    ASSERT_TRUE(store->Read("sv\\A.bin", 16, read));
    EXPECT_EQ(read, std::vector<uint8_t>(bytes, bytes + 3));
    // Three bytes against a limit of 2 makes `Read` fail.
    EXPECT_FALSE(store->Read("sv\\A.bin", 2, read)) << "over the limit";
    EXPECT_FALSE(store->Read("sv\\missing", 16, read));
}

TEST_F(SaveFileStoreTest, FailedReplaceKeepsTheOldFile) {
    const uint8_t old[] = {7};
    ASSERT_TRUE(store->Replace("sv\\A.bin", old, 1));
    // A folder in the way of the temporary file makes the write fail.
    std::filesystem::create_directories(root / "sv" / "A.bin.tmp" / "x");
    const uint8_t fresh[] = {8, 8};
    EXPECT_FALSE(store->Replace("sv\\A.bin", fresh, 2));
    std::vector<uint8_t> read;
    ASSERT_TRUE(store->Read("sv\\A.bin", 16, read));
    EXPECT_EQ(read, std::vector<uint8_t>{7});
}

TEST_F(SaveFileStoreTest, KeepAsideRenamesToTheFirstFreeName) {
    // Preset so the test can see `KeepAside` clear it when there is no file to move.
    std::string keptAs = "x";
    EXPECT_TRUE(store->KeepAside("sv\\A.bin", keptAs)) << "no file, nothing in the way";
    EXPECT_EQ(keptAs, "");
    const uint8_t first[] = {1};
    const uint8_t second[] = {2, 2};
    ASSERT_TRUE(store->Replace("sv\\A.bin", first, 1));
    ASSERT_TRUE(store->KeepAside("sv\\A.bin", keptAs));
    EXPECT_EQ(keptAs, "sv\\A.bin.damaged");
    ASSERT_TRUE(store->Replace("sv\\A.bin", second, 2));
    ASSERT_TRUE(store->KeepAside("sv\\A.bin", keptAs));
    // The first copy takes the bare ".damaged" name; numbering starts at 2, so the second copy
    // becomes ".damaged.2".
    EXPECT_EQ(keptAs, "sv\\A.bin.damaged.2");
    EXPECT_FALSE(std::filesystem::exists(root / "sv" / "A.bin"));
    std::vector<uint8_t> read;
    ASSERT_TRUE(store->Read("sv\\A.bin.damaged", 16, read));
    EXPECT_EQ(read, std::vector<uint8_t>{1});
    ASSERT_TRUE(store->Read("sv\\A.bin.damaged.2", 16, read));
    EXPECT_EQ(read, (std::vector<uint8_t>{2, 2}));
}

// Copies are numbered up to 99; with every name taken the file stays where it
// is, no copy is overwritten and the caller hears of it.
TEST_F(SaveFileStoreTest, KeepAsideStopsAtTheNinetyNinthCopy) {
    const std::filesystem::path folder = root / "sv";
    std::filesystem::create_directories(folder);
    auto write = [](const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    };
    auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    auto copyName = [](int copy) {
        return std::string("A.bin.damaged") + (copy > 1 ? "." + std::to_string(copy) : "");
    };
    // Creates the copies directly on disk, leaving ".damaged.99" as the only free name.
    for (int copy = 1; copy <= 98; ++copy) {
        write(folder / copyName(copy), "copy " + std::to_string(copy));
    }
    write(folder / "A.bin", "last");
    std::string keptAs;
    ASSERT_TRUE(store->KeepAside("sv\\A.bin", keptAs));
    EXPECT_EQ(keptAs, "sv\\A.bin.damaged.99");
    EXPECT_EQ(read(folder / "A.bin.damaged.99"), "last");
    EXPECT_FALSE(std::filesystem::exists(folder / "A.bin.damaged.100"));

    write(folder / "A.bin", "one too many");
    keptAs = "x";
    // With every name from ".damaged" to ".damaged.99" taken, it fails, clears `keptAs` and leaves
    // the file untouched.
    EXPECT_FALSE(store->KeepAside("sv\\A.bin", keptAs));
    EXPECT_EQ(keptAs, "");
    EXPECT_EQ(read(folder / "A.bin"), "one too many");
    EXPECT_FALSE(std::filesystem::exists(folder / "A.bin.damaged.100"));
    EXPECT_EQ(read(folder / "A.bin.damaged.99"), "last");
    for (int copy = 1; copy <= 98; ++copy) {
        EXPECT_EQ(read(folder / copyName(copy)), "copy " + std::to_string(copy)) << copy;
    }

    // A freed name in the middle is taken again.
    std::filesystem::remove(folder / copyName(50));
    // The search runs from the lowest name, so the gap at 50 is found before any higher one.
    ASSERT_TRUE(store->KeepAside("sv\\A.bin", keptAs));
    EXPECT_EQ(keptAs, "sv\\A.bin.damaged.50");
    EXPECT_EQ(read(folder / "A.bin.damaged.50"), "one too many");
}

// A process killed at a random moment while it saves over and over leaves a
// whole settings file and a whole ranking file, the old or the new.
TEST_F(SaveFileStoreTest, KilledWhileSavingLeavesAWholeFile) {
    ConfigBlocks a;
    ConfigBlocks b;
    b.sound.balance = -40;
    b.operating.coins = 3;
    Rankings ranksA;
    ranksA.ResetRanking();
    ranksA.ResetPairRanking();
    Rankings ranksB = ranksA;
    // The second ranking differs from the first only in one name, so the two encodings are
    // distinct.
    ranksB.single[0].name = "LONGER NAME";
    const auto configA = ConfigFile::Encode(a);
    const auto configB = ConfigFile::Encode(b);
    const auto rankA = RankingFile::Encode(ranksA);
    const auto rankB = RankingFile::Encode(ranksB);
    ASSERT_TRUE(store->Replace(ConfigFile::kPath, configA.data(), configA.size()));
    ASSERT_TRUE(store->Replace(RankingFile::kPath, rankA.data(), rankA.size()));

    // A fixed seed makes the kill times repeat from run to run.
    std::mt19937 random(1234);
    for (int round = 0; round < 25; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child alternates the A and B encodings of both files forever and never leaves the
        // loop; only SIGKILL ends it.
        if (child == 0) {
            for (int i = 0;; ++i) {
                const auto& config = (i & 1) ? configB : configA;
                const auto& rank = (i & 1) ? rankB : rankA;
                store->Replace(ConfigFile::kPath, config.data(), config.size());
                store->Replace(RankingFile::kPath, rank.data(), rank.size());
            }
        }
        // Lets the child run for 200 to 20000 microseconds before it is killed.
        usleep(std::uniform_int_distribution<int>(200, 20000)(random));
        kill(child, SIGKILL);
        // Reaps the child, so its writes have stopped before the parent reads the files.
        waitpid(child, nullptr, 0);

        std::vector<uint8_t> bytes;
        ASSERT_TRUE(store->Read(ConfigFile::kPath, 4096, bytes));
        ConfigBlocks read;
        read.game.difficulty = 1;
        ASSERT_TRUE(ConfigFile::Decode(bytes.data(), bytes.size(), read)) << "round " << round;
        // The settings file is checked by decoding it, while the ranking file is compared byte for
        // byte below.
        EXPECT_TRUE(read == a || read == b);
        ASSERT_TRUE(store->Read(RankingFile::kPath, 4096, bytes));
        EXPECT_TRUE(bytes == rankA || bytes == rankB) << "round " << round;
    }
}

}  // namespace
}  // namespace mareldon
