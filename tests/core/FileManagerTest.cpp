/*
 * Checks the file helpers against real files in a temporary folder that is made for each case and
 * deleted after it. Contents are prepared and read back with plain streams, so a helper is not
 * checked by its own counterpart. The cases pin down how each helper reports failure, which
 * differs between them: a false result, an empty optional, a fixed text, a log entry or an
 * exception. The last case also replaces PATH for the process while it starts an external program.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>
#include <unistd.h>

#include "core/FileManager.h"
#include "engine/Log.h"

namespace {

namespace fs = std::filesystem;

class FileManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep cases and parallel runs out of each other's
        // files.
        dir = fs::temp_directory_path() / ("skimball-files-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was aborted may have left a folder of the same name, and its files would
        // upset the listings and counts.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string At(const std::string& name) const { return (dir / name).string(); }
    // An output stream does not create folders, so the parents are made first. A name such as
    // "withFile/a.txt" therefore sets up its folder too.
    void Write(const std::string& name, const std::string& content) const {
        fs::create_directories((dir / name).parent_path());
        std::ofstream(dir / name, std::ios::binary) << content;
    }
    // Gives the raw bytes, with no decoding, and an empty string if the file cannot be opened.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The order in which a file system lists a folder is unspecified, so listings are reduced to
    // bare names and sorted before they are compared.
    static std::vector<std::string> Names(std::vector<std::string> paths) {
        for (auto& p : paths) p = fs::path(p).filename().string();
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    fs::path dir;
};

TEST_F(FileManagerTest, QueriesOfMissingThingsAreQuiet) {
    // Deleting a file that is not there counts as success, since the wanted state already holds.
    EXPECT_TRUE(FileManager::DeleteFile(At("missing.txt")));
    EXPECT_FALSE(FileManager::CheckFileExist(At("missing.txt")));
    EXPECT_FALSE(FileManager::CheckDirExist(At("missing")));
    EXPECT_FALSE(FileManager::CheckFileExist(dir.string()));  // a folder is not a file
    // Absence comes back as a text in place of the content, while GetFileBytes returns an empty
    // optional that a caller can test.
    EXPECT_EQ(FileManager::GetFileContent(At("missing.txt")), "The File not exists");
    EXPECT_FALSE(FileManager::GetFileBytes(At("missing.txt")).has_value());
    EXPECT_EQ(FileManager::GetFileCount(At("missing")), 0);
    EXPECT_FALSE(FileManager::MoveFileByName(dir.string(), "missing.txt", "b.txt"));
    EXPECT_FALSE(FileManager::DeleteNouseDirectory(At("missing")));
}

TEST_F(FileManagerTest, DeleteNouseDirectoryOnlyDeletesAnEmptyFolder) {
    fs::create_directories(dir / "withSub" / "sub");
    // A sub-folder is enough to keep the folder, even when that sub-folder is itself empty.
    EXPECT_FALSE(FileManager::DeleteNouseDirectory(At("withSub")));
    EXPECT_TRUE(fs::is_directory(dir / "withSub" / "sub"));

    Write("withFile/a.txt", "x");
    EXPECT_FALSE(FileManager::DeleteNouseDirectory(At("withFile")));
    EXPECT_TRUE(fs::exists(dir / "withFile" / "a.txt"));

    fs::create_directories(dir / "empty");
    EXPECT_TRUE(FileManager::DeleteNouseDirectory(At("empty")));
    EXPECT_FALSE(fs::exists(dir / "empty"));
}

TEST_F(FileManagerTest, ContentRoundTripsAsUtf8WithoutBom) {
    EXPECT_TRUE(FileManager::CreateDirectory(At("a/b/c")));
    // The second call finds the folder in place and still reports success.
    EXPECT_TRUE(FileManager::CreateDirectory(At("a/b/c")));
    EXPECT_TRUE(FileManager::CheckDirExist(At("a/b/c")));
    Write("blocker", "");
    // blocker is a file, so nothing can be created beneath it. The failure comes back as false,
    // not as an exception.
    EXPECT_FALSE(FileManager::CreateDirectory(At("blocker/sub")));

    // The old content is longer than the new one, so a write that did not truncate would leave a
    // tail behind.
    Write("a/b/c/old.txt", "a much longer old content");
    EXPECT_TRUE(FileManager::CreateContentFile(At("a/b/c"), "old.txt", "贴地飞球"));
    EXPECT_EQ(Read(dir / "a/b/c/old.txt"), "贴地飞球");
    EXPECT_EQ(FileManager::GetFileContent(At("a/b/c/old.txt")), "贴地飞球");
    const auto bytes = FileManager::GetFileBytes(At("a/b/c/old.txt"));
    ASSERT_TRUE(bytes.has_value());
    // Each of the four characters takes three bytes in UTF-8, 12 in all; a byte order mark would
    // make it 15.
    EXPECT_EQ(bytes->size(), std::string("贴地飞球").size());
    EXPECT_FALSE(FileManager::CreateContentFile(At("no/such/folder/x.txt"), "x"));

    // A byte order mark, "ok", and 0xFF, which cannot occur in UTF-8. Reading drops the mark and
    // replaces the bad byte with U+FFFD, encoded as EF BF BD.
    Write("bom.txt", "\xEF\xBB\xBFok\xFF");
    EXPECT_EQ(FileManager::GetFileContent(At("bom.txt")), "ok\xEF\xBF\xBD");
}

TEST_F(FileManagerTest, WriteToTxtReplacesTheWholeFile) {
    Write("log.txt", "a long line that was here before\nand another\n");
    FileManager::WriteToTxt("short", At("log.txt"));
    // The text gets one newline appended, and nothing of the two old lines remains.
    EXPECT_EQ(Read(dir / "log.txt"), "short\n");
    FileManager::WriteToTxt("new", At("fresh.txt"));
    EXPECT_EQ(Read(dir / "fresh.txt"), "new\n");
    FileManager::WriteToTxt("lost", At("no/such/folder/x.txt"));  // nothing written, nothing thrown
    EXPECT_FALSE(fs::exists(dir / "no"));
}

TEST_F(FileManagerTest, TimeNamesUseTheOldPatternLiterally) {
    std::tm t{};
    // std::tm counts years from 1900 and months from zero, so this is 5 March 2024, 14:07:09.
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 14;
    t.tm_min = 7;
    t.tm_sec = 9;
    // The stamp goes between stem and extension, and the folders are dropped. Its groups are 2024,
    // 07, 05, 02, 07, 09: year, minute, day, hour on a twelve-hour clock, minute, second. The
    // month, 03, does not appear.
    EXPECT_EQ(FileManager::GetFileTimeName("a/b/photo.png", t), "photo20240705020709.png");
    // On a twelve-hour clock midnight and noon are both written as 12, so the next two stamps are
    // equal.
    t.tm_hour = 0;
    EXPECT_EQ(FileManager::GetFileTimeName("notes", t), "notes20240705120709");
    t.tm_hour = 12;
    // Only the last extension is split off, so ".tar" stays in front of the stamp.
    EXPECT_EQ(FileManager::GetFileTimeName("/x/archive.tar.gz", t), "archive.tar20240705120709.gz");

    const std::string now = FileManager::GetFileTimeName("dir/clip.mp4");
    // Fourteen digits of stamp plus the four characters of ".mp4". The digits depend on the clock,
    // so only length and ends are checked.
    EXPECT_EQ(now.size(), std::string("clip").size() + 14 + 4);
    EXPECT_TRUE(now.starts_with("clip") && now.ends_with(".mp4")) << now;
}

TEST_F(FileManagerTest, ExtensionsCompareExactly) {
    // The near misses are an upper-case extension, "jpeg" for "jpg", and a file called "png" that
    // has no extension at all.
    for (const char* name : {"a.jpg", "b.png", "c.bmp", "x.JPG", "y.jpeg", "z.mp4", "png"}) Write(name, "");
    // A folder whose name ends like a texture must stay out of the file listings and survive the
    // clearing.
    fs::create_directories(dir / "folder.png");
    EXPECT_EQ(Names(FileManager::GetTextureExtensionFiles(dir.string())),
              (std::vector<std::string>{"a.jpg", "b.png", "c.bmp"}));
    EXPECT_EQ(Names(FileManager::GetMediaExtensionFiles(dir.string())), std::vector<std::string>{"z.mp4"});
    EXPECT_EQ(Names(FileManager::GetExtensionFileName(dir.string(), FileManager::MediaExtension)),
              std::vector<std::string>{"z.mp4"});

    FileManager::ClearTextureExtensionFiles(dir.string());
    EXPECT_EQ(Names(FileManager::GetFiles(dir.string())),
              (std::vector<std::string>{"png", "x.JPG", "y.jpeg", "z.mp4"}));
    EXPECT_EQ(FileManager::GetFileCount(dir.string()), 4);
    EXPECT_EQ(Names(FileManager::GetDirectorys(dir.string())), std::vector<std::string>{"folder.png"});
    // GetFileCount answers 0 for a missing folder, but listing one throws.
    EXPECT_THROW(FileManager::GetFiles(At("missing")), fs::filesystem_error);
}

TEST_F(FileManagerTest, FindFilesInSubListsAFolderBeforeItsSubFoldersAndIgnoresLinkLoops) {
    Write("top.txt", "");
    Write("sub/inner.txt", "");
    Write("sub/deeper/deep.txt", "");
    // The link leads back to the top folder, so a walk that followed it would find top.txt again
    // and again.
    fs::create_directory_symlink(dir, dir / "sub" / "loop");
    // The result list is static and outlives a call; the stale entry shows that a walk clears it
    // before filling it.
    FileManager::fileNames = {"stale"};

    const auto names = FileManager::FindFilesInSub(dir.string());
    EXPECT_EQ(names, (std::vector<std::string>{"top.txt", "inner.txt", "deep.txt"}));
    EXPECT_EQ(FileManager::fileNames, names);
    // fullFileName runs parallel to fileNames, so index 2 is deep.txt in both.
    ASSERT_EQ(FileManager::fullFileName.size(), 3u);
    EXPECT_EQ(fs::path(FileManager::fullFileName[2]), dir / "sub" / "deeper" / "deep.txt");
}

// Depth first with siblings: each sub-folder's whole tree comes before the next sibling's.
TEST_F(FileManagerTest, FindFilesInSubFinishesOneSubFolderBeforeTheNext) {
    for (const char* f : {"a/a1.txt", "a/deep/a2.txt", "b/b1.txt", "b/deep/b2.txt", "c/c1.txt"}) Write(f, "");
    const auto names = FileManager::FindFilesInSub(dir.string());
    ASSERT_EQ(names.size(), 5u);
    for (size_t i = 0; i + 1 < names.size(); ++i) {
        // Within a and b, the file ending in 1 must be followed at once by the 2 of the same
        // letter; a breadth-first walk would put another folder's file there. c has no deeper
        // folder, so it is left out. The order of the siblings themselves is left open.
        if (names[i][1] == '1' && names[i][0] != 'c') {
            EXPECT_EQ(names[i + 1], std::string(1, names[i][0]) + "2.txt");
        }
    }
}

// A phone's game thread may have a small stack; a deep tree must not take a frame per level.
TEST_F(FileManagerTest, FindFilesInSubWalksADeepTreeOnASmallStack) {
    fs::path deep = dir;
    for (int level = 0; level < 1000; ++level) deep /= "d";
    fs::create_directories(deep);
    // Write joins its argument to dir, so that prefix is taken off first.
    Write((deep / "bottom.txt").lexically_relative(dir).string(), "");
    struct Walk {
        std::string top;
        std::vector<std::string> names;
    } walk{dir.string(), {}};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // 256 KiB spread over 1000 levels is about 262 bytes a level, too little for a recursive walk.
    // The folders still to be visited have to be kept off the stack.
    pthread_attr_setstacksize(&attr, 256 * 1024);
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, &attr,
                  [](void* arg) -> void* {
                      auto* w = static_cast<Walk*>(arg);
                      w->names = FileManager::FindFilesInSub(w->top);
                      return nullptr;
                  },
                  &walk),
              0);
    // The thread writes into walk, which lives in this function's frame, so it must have finished
    // before the names are read.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_EQ(walk.names, std::vector<std::string>{"bottom.txt"});
}

TEST_F(FileManagerTest, MoveFileByNameReplacesTheTarget) {
    Write("a.txt", "new");
    Write("b.txt", "old");
    EXPECT_TRUE(FileManager::MoveFileByName(dir.string(), "a.txt", "b.txt"));
    EXPECT_FALSE(fs::exists(dir / "a.txt"));
    EXPECT_EQ(Read(dir / "b.txt"), "new");
}

TEST_F(FileManagerTest, NamesThatLeaveTheFolderAreRefused) {
    Write("outside.txt", "keep");
    Write("box/a.txt", "a");
    const std::string box = At("box");
    // Covers steps out of the folder, directly or by way of a sub-folder, an absolute path, and
    // names that amount to the folder itself: empty, "." and "sub/..".
    const std::string refused[] = {"../outside.txt", "../x.txt", "sub/../../x.txt", At("abs.txt"), "", ".", "sub/.."};
    for (const std::string& name : refused) {
        // A new capture for each name lets the count below start from zero.
        eng::ScopedLogCapture log;
        EXPECT_FALSE(FileManager::CreateContentFile(box, name, "pwned")) << name;
        EXPECT_FALSE(FileManager::MoveFileByName(box, "a.txt", name)) << name;
        EXPECT_FALSE(FileManager::MoveFileByName(box, name, "b.txt")) << name;
        // One entry for each of the three calls: a move checks its source name as well as its
        // target name.
        EXPECT_EQ(log->Count("is not a name inside"), 3u) << name;
    }
    EXPECT_EQ(Read(dir / "outside.txt"), "keep");
    EXPECT_FALSE(fs::exists(dir / "x.txt"));
    EXPECT_FALSE(fs::exists(dir / "abs.txt"));
    EXPECT_EQ(Read(dir / "box/a.txt"), "a");
    // Names that only look odd stay inside.
    EXPECT_TRUE(FileManager::CreateContentFile(box, "sub/../c.txt", "c"));
    // Names are judged by where they end up, so "./c.txt" is accepted, as is "sub/../c.txt"
    // although no folder called sub exists.
    EXPECT_TRUE(FileManager::MoveFileByName(box, "./c.txt", "d.txt"));
    EXPECT_EQ(Read(dir / "box/d.txt"), "c");
}

TEST_F(FileManagerTest, ReadsRefuseFilesOverTheirLimit) {
    Write("ten.txt", "0123456789");
    // The limit is inclusive: ten bytes pass with a limit of 10 and are refused with 9.
    EXPECT_EQ(FileManager::GetFileContent(At("ten.txt"), 10), "0123456789");
    EXPECT_EQ(FileManager::GetFileBytes(At("ten.txt"), 10)->size(), 10u);
    eng::ScopedLogCapture log;
    EXPECT_NE(FileManager::GetFileContent(At("ten.txt"), 9).find("too large"), std::string::npos);
    EXPECT_FALSE(FileManager::GetFileBytes(At("ten.txt"), 9).has_value());
    // Sparse, so the test writes nothing: over the default limit all the same.
    Write("huge.bin", "");
    // One byte past the default limit is the smallest size that must be refused.
    fs::resize_file(dir / "huge.bin", FileManager::kReadLimit + 1);
    EXPECT_FALSE(FileManager::GetFileBytes(At("huge.bin")).has_value());
    EXPECT_EQ(log->Count("too large: " + At("ten.txt")), 2u);
    EXPECT_EQ(log->Count("too large: " + At("huge.bin")), 1u);
}

TEST_F(FileManagerTest, RootPathsDropTrailingComponents) {
    EXPECT_EQ(FileManager::Get1RootPath("/a/b/c.txt"), "/a/b");
    // A trailing slash is not a component of its own: b is dropped, whereas parent_path() of
    // std::filesystem would give "/a/b".
    EXPECT_EQ(FileManager::Get1RootPath("/a/b/"), "/a");
    EXPECT_EQ(FileManager::Get2RootPath("/a/b/c.txt"), "/a");
    EXPECT_EQ(FileManager::Get1RootPath("name"), "");
}

TEST_F(FileManagerTest, DriveSpaceNeedsADriveLetter) {
    std::string name = "stale";
    // Values that cannot be mistaken for the answer, so the checks prove that the outputs are
    // reset when the path has no drive letter.
    int64_t total = 7, free = 7;
    FileManager::GetDirEmptySpace("/home/player/games", name, total, free);
    EXPECT_EQ(name, "");
    EXPECT_EQ(total, 0);
    EXPECT_EQ(free, 0);

    // On Linux the drives are mount points; "/" is in every one of them.
    const auto drives = FileManager::GetComputerDrives();
    ASSERT_FALSE(drives.empty());
    // The text in front of the colon is taken as the drive, so this names "/" in drive-letter
    // form.
    FileManager::GetDirEmptySpace("/:\\games", name, total, free);
    EXPECT_EQ(name, "/");
    // The real sizes depend on the machine, so only their relation is checked.
    EXPECT_GE(total, free);
    EXPECT_GE(free, 0);
}

TEST_F(FileManagerTest, OpenPathFolderHandsThePathOverAsOneArgumentWithoutAShell) {
    // A stand-in for xdg-open that records its arguments.
    const fs::path bin = dir / "bin";
    const fs::path record = dir / "args.txt";
    fs::create_directories(bin);
    {
        std::ofstream script(bin / "xdg-open");
        // Records the argument count and the first argument as "count|argument". The record is
        // written under another name and then moved, so the polling loop cannot read half of it.
        script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << record.string() << ".tmp'\nmv '" << record.string()
               << ".tmp' '" << record.string() << "'\n";
    }
    // Without the execute permission the search along PATH would pass the script over.
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    // Copied before PATH changes, because setenv may invalidate the pointer from getenv. The
    // system folders stay on the new PATH since the script needs mv.
    const std::string saved = oldPath ? oldPath : "";
    ::setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);

    // A shell would split this at the spaces, run touch after the semicolon and substitute $(id).
    // Arriving whole as one argument shows that none of that happened.
    const std::string tricky = (dir / "a b; touch pwned $(id)").string();
    FileManager::OpenPathFolder(tricky);
    // The program may still be running when the call returns, so the record is awaited for up to
    // 1000 times 10 ms, ten seconds.
    for (int i = 0; i < 1000 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(Read(record), "1|" + tricky);
    EXPECT_FALSE(fs::exists("pwned"));
    // xdg-open reads anything that starts with "-" as an option; "./" keeps it a path.
    for (const std::string path : {"-x", "--help"}) {
        // The previous record must go first, or the loop would stop at once and the old argument
        // would be compared.
        fs::remove(record);
        FileManager::OpenPathFolder(path);
        for (int i = 0; i < 1000 && !fs::exists(record); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(Read(record), "1|./" + path);
    }

    ::setenv("PATH", bin.string().c_str(), 1);
    // PATH now consists of this one folder, so without the script no opener can be found and
    // starting it fails with an exception.
    fs::remove(bin / "xdg-open");
    EXPECT_THROW(FileManager::OpenPathFolder(dir.string()), std::system_error);
    ::setenv("PATH", saved.c_str(), 1);
}

}  // namespace
