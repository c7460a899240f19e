/*
 * Wraps file-system work for the game: checking, reading, writing, moving and listing files,
 * finding mount points and opening a folder on the desktop. Path helpers at the top cut names and
 * extensions apart and confine a given name to its folder; the public methods build on them and on
 * each other, as the texture and media calls do on the general extension search. Many methods
 * report failure by their return value, while the folder listings let file-system exceptions
 * through. The recursive search leaves its results in two static lists, which the next search
 * replaces.
 */
#include "core/FileManager.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

#include "core/Utf16.h"
#include "engine/Log.h"
#include "engine/Resources.h"

// Handed to posix_spawnp, so the started program inherits this process's environment.
extern char** environ;

namespace fs = std::filesystem;

const std::array<std::string, 3> FileManager::TextureExtension = {".jpg", ".png", ".bmp"};
const std::array<std::string, 3> FileManager::MediaExtension = {".mp4", ".rmvb", ".mkv"};
const std::string FileManager::TextureFilter = "图片文件|*.bmp;*.jpg;*.jpeg;*.png";
const std::string FileManager::MediaFilter = "视频文件|*.rmvb;*.mp4;*.mkv";
// Filled side by side by SearchFolder, so one index gives a file's name here and its full path in
// fullFileName.
std::vector<std::string> FileManager::fileNames;
std::vector<std::string> FileManager::fullFileName;

namespace {

// The name after the last separator.
std::string FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// From the last dot of the name on; "" when there is none or the dot ends the name.
std::string ExtensionOf(const std::string& name) {
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot + 1 == name.size()) return "";
    return name.substr(dot);
}

// "clip.mp4" gives "clip" and "a.tar.gz" gives "a.tar". For a name ending in a dot, such as "a.",
// the dot is in neither the stem nor the extension.
std::string StemOf(const std::string& name) {
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The extension is compared whole, with its dot and with case: ".png" matches "a.png" but not
// "a.PNG".
bool HasExtension(const std::string& name, std::span<const std::string> exts) {
    const std::string ext = ExtensionOf(name);
    for (const std::string& e : exts)
        if (e == ext) return true;
    return false;
}

// Trailing slashes go first, because parent_path of "/a/b/" is "/a/b" rather than "/a". The size
// test keeps a lone "/" intact, and its parent is "/" again.
std::string WithoutLastComponent(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return fs::path(p).parent_path().string();
}

// Anything that exists and is not a folder counts, after following links; a link whose target is
// gone does not. Errors read as "no file" instead of throwing.
bool IsFile(const fs::path& p) {
    std::error_code ec;
    const fs::file_status s = fs::status(p, ec);
    return !ec && fs::exists(s) && !fs::is_directory(s);
}

// The whole file, or empty with *why set and one error line.
std::optional<std::string> ReadAll(const std::string& p, size_t limit, std::string* why) {
    try {
        return eng::Resources::ReadFile(p, limit);
    } catch (const eng::ResourceError& e) {
        eng::Log::Error(std::string("FileManager: ") + e.what());
        if (why) *why = e.what();
        return std::nullopt;
    }
}

// Files of a folder, then its sub-folders depth first; a stack of folders to visit rather than a
// call per level, so a deep tree cannot exhaust a small thread stack.
void SearchFolder(const fs::path& top) {
    std::vector<fs::path> pending{top};
    while (!pending.empty()) {
        const fs::path folder = std::move(pending.back());
        pending.pop_back();
        std::vector<fs::path> subFolders;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            // Links to folders are neither entered nor listed, so a link back to a parent cannot
            // make the walk endless. Links to files are listed like files.
            if (entry.is_symlink() && entry.is_directory()) continue;
            if (entry.is_directory()) {
                subFolders.push_back(entry.path());
                continue;
            }
            FileManager::fileNames.push_back(entry.path().filename().string());
            FileManager::fullFileName.push_back(entry.path().string());
        }
        // Pushed in reverse because the stack is popped from the back: for sub-folders a and b, b
        // goes in first, then a, and a with everything below it is visited before b.
        pending.insert(pending.end(), std::make_move_iterator(subFolders.rbegin()),
                       std::make_move_iterator(subFolders.rend()));
    }
}

// dir / name when the name stays inside the folder: relative, not climbing out with "..", and
// naming something in it rather than the folder itself. Otherwise empty, with an error line.
std::optional<fs::path> Inside(const std::string& dirPath, const std::string& name) {
    // Normalising first judges the name by where it ends up: "a/../b" becomes "b" and passes,
    // "a/../../b" becomes "../b" and is refused. The test for an empty path must come before
    // begin() is dereferenced.
    const fs::path relative = fs::path(name).lexically_normal();
    const bool inside = !name.empty() && relative.is_relative() && !relative.has_root_name() && !relative.empty() &&
                        relative != "." && *relative.begin() != "..";
    if (inside) return fs::path(dirPath) / relative;
    eng::Log::Error("FileManager: \"" + name + "\" is not a name inside " + dirPath + "; nothing done");
    return std::nullopt;
}

// Children started by OpenPathFolder, reaped without waiting once they have ended.
std::vector<pid_t>& Started() {
    static std::vector<pid_t> pids;
    return pids;
}

void ReapFinished() {
    std::erase_if(Started(), [](pid_t pid) {
        int status = 0;
        // With WNOHANG the result is 0 while the child still runs. Its pid, once it has ended, or
        // -1, when there is no such child to wait for, both drop the entry.
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

// "\040" and the like stand for spaces and tabs in /proc/mounts.
std::string UnescapeMountField(const std::string& field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        // Four characters must remain, and a first digit of at most 3 keeps the value within a
        // byte: "\377" is 3*64 + 7*8 + 7 = 255. "\040" is 4*8 = 32, a space. Any other backslash
        // is copied as it stands.
        const bool octal = field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3' &&
                           field[i + 2] >= '0' && field[i + 2] <= '7' && field[i + 3] >= '0' && field[i + 3] <= '7';
        if (!octal) {
            out += field[i];
            continue;
        }
        out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
        // Skips the three digits; the loop's own step passes the backslash.
        i += 3;
    }
    return out;
}

}  // namespace

bool FileManager::CreateDirectory(const std::string& dirPath) {
    std::error_code ec;
    if (fs::is_directory(dirPath, ec)) return true;
    fs::create_directories(dirPath, ec);
    // The answer comes from looking again, since create_directories returns false when it had
    // nothing to create.
    return !ec && fs::is_directory(dirPath, ec);
}

bool FileManager::CheckFileExist(const std::string& file) { return !file.empty() && IsFile(file); }

bool FileManager::CheckDirExist(const std::string& dirPath) {
    std::error_code ec;
    return !dirPath.empty() && fs::is_directory(dirPath, ec);
}

// Removes a folder only when it is empty. The first entry that is not a folder ends the attempt
// with false, as does a path that cannot be opened.
bool FileManager::DeleteNouseDirectory(const std::string& dirPath) {
    std::error_code ec;
    fs::directory_iterator it(dirPath, ec), end;
    if (ec) return false;
    for (; it != end; it.increment(ec)) {
        if (ec) return false;
        if (!it->is_directory(ec)) return false;
    }
    // A failed increment turns the iterator into the end one, so the loop stops before its own
    // check and the error is caught here.
    if (ec) return false;
    // Plain remove refuses a folder that still holds sub-folders.
    return fs::remove(dirPath, ec) && !ec;
}

std::string FileManager::Get1RootPath(const std::string& dirPath) {
    try {
        return WithoutLastComponent(dirPath);
    } catch (...) {
        return "";
    }
}

// Two levels up: "/a/b/c" gives "/a", where Get1RootPath gives "/a/b".
std::string FileManager::Get2RootPath(const std::string& dirPath) {
    try {
        return WithoutLastComponent(WithoutLastComponent(dirPath));
    } catch (...) {
        return "";
    }
}

// Failures come back as text in place of the content: a fixed sentence for a missing file, the
// reader's message for a failed read, for which ReadAll has already logged a line.
std::string FileManager::GetFileContent(const std::string& filepath, size_t limit) {
    if (!CheckFileExist(filepath)) return "The File not exists";
    std::string why;
    std::optional<std::string> read = ReadAll(filepath, limit, &why);
    if (!read) return why;
    std::string& bytes = *read;
    // The UTF-8 byte order mark is three bytes long and is cut off here, or it would stay in the
    // text as an invisible first character.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
    // Decoding turns broken sequences into U+FFFD, as a text reader would.
    return Utf16ToUtf8(Utf8ToUtf16(bytes));
}

bool FileManager::CreateContentFile(const std::string& fileFullName, const std::string& content) {
    if (fileFullName.empty()) return false;
    // An existing file is removed rather than overwritten, so when the path is a link, the link is
    // replaced and its target keeps its content.
    if (CheckFileExist(fileFullName) && !DeleteFile(fileFullName)) return false;
    std::ofstream out(fileFullName, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << content;
    // Closed before the result is read, because buffered bytes may fail to reach the file only at
    // the flush.
    out.close();
    return !out.fail();
}

bool FileManager::CreateContentFile(const std::string& dirPath, const std::string& fileName,
                                    const std::string& content) {
    const std::optional<fs::path> file = Inside(dirPath, fileName);
    return file && CreateContentFile(file->string(), content);
}

// True means no file is left at the path, so a missing one counts as success. A folder there is
// left alone and also gives true.
bool FileManager::DeleteFile(const std::string& filepath) {
    if (!CheckFileExist(filepath)) return true;
    std::error_code ec;
    fs::remove(filepath, ec);
    return !ec;
}

void FileManager::GetDirEmptySpace(const std::string& dirPath, std::string& driveName, int64_t& maxsize,
                                   int64_t& freesize) {
    // Cleared up front, so a path without ":\" or without a matching drive returns an empty name
    // and two zeros.
    driveName.clear();
    maxsize = 0;
    freesize = 0;
    const size_t cut = dirPath.find(":\\");
    if (cut == std::string::npos) return;
    const std::string letter = dirPath.substr(0, cut);
    try {
        for (const std::string& drive : GetComputerDrives()) {
            // The text before ":\" is looked for anywhere in a mount point, and the first hit
            // wins: "data:\x" gives "data", which matches "/mnt/data".
            if (drive.find(letter) == std::string::npos) continue;
            const fs::space_info space = fs::space(drive);
            driveName = letter;
            maxsize = static_cast<int64_t>(space.capacity);
            freesize = static_cast<int64_t>(space.free);
            return;
        }
    } catch (...) {
        // fs::space throws when a mount cannot be queried; the outputs are reset so that no
        // half-filled answer gets out.
        driveName.clear();
        maxsize = 0;
        freesize = 0;
    }
}

int FileManager::GetFileCount(const std::string& dirPath) {
    std::error_code ec;
    if (!fs::is_directory(dirPath, ec)) return 0;
    int count = 0;
    fs::directory_iterator it(dirPath, ec), end;
    for (; !ec && it != end; it.increment(ec))
        if (!it->is_directory(ec)) ++count;
    // A walk that breaks off gives 0 rather than a partial count.
    return ec ? 0 : count;
}

// An empty file gives an empty vector; nullopt is kept for a missing or unreadable one.
std::optional<std::vector<uint8_t>> FileManager::GetFileBytes(const std::string& filePath, size_t limit) {
    if (!CheckFileExist(filePath)) return std::nullopt;
    const std::optional<std::string> bytes = ReadAll(filePath, limit, nullptr);
    if (!bytes) return std::nullopt;
    return std::vector<uint8_t>(bytes->begin(), bytes->end());
}

std::string FileManager::GetFileTimeName(const std::string& srcName) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Without a usable local time the name comes back unchanged, folder part included.
    if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &local)) return srcName;
    return GetFileTimeName(srcName, local);
}

std::string FileManager::GetFileTimeName(const std::string& srcName, const std::tm& localTime) {
    // Twelve-hour clock: 0 and 12 both give 12, and 13 gives 1.
    const int hour12 = localTime.tm_hour % 12 == 0 ? 12 : localTime.tm_hour % 12;
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", localTime.tm_year + 1900, localTime.tm_min,
                  localTime.tm_mday, hour12, localTime.tm_min, localTime.tm_sec);
    // Only the last part of the path is used: "a/pic.png" gives "pic", the stamp and ".png",
    // without the folder.
    const std::string name = FileNameOf(srcName);
    return StemOf(name) + stamp + ExtensionOf(name);
}

bool FileManager::MoveFileByName(const std::string& dirPath, const std::string& srcName, const std::string& destName) {
    const std::optional<fs::path> src = Inside(dirPath, srcName);
    if (!src) return false;
    const std::optional<fs::path> dest = Inside(dirPath, destName);
    if (!dest) return false;
    // Tested before the destination is deleted, so a missing source leaves the destination as it
    // was.
    if (!CheckFileExist(src->string())) return false;
    if (!DeleteFile(dest->string())) return false;
    std::error_code ec;
    fs::rename(*src, *dest, ec);
    return !ec;
}

// Throws when the folder cannot be opened, unlike GetFileCount, which gives 0. The order is
// whatever the file system yields, so a caller that needs one must sort.
std::vector<std::string> FileManager::GetDirectorys(const std::string& dirPath) {
    std::vector<std::string> out;
    for (const fs::directory_entry& entry : fs::directory_iterator(dirPath))
        if (entry.is_directory()) out.push_back(entry.path().string());
    return out;
}

std::vector<std::string> FileManager::GetFiles(const std::string& _directorypath) {
    std::vector<std::string> out;
    for (const fs::directory_entry& entry : fs::directory_iterator(_directorypath))
        if (!entry.is_directory()) out.push_back(entry.path().string());
    return out;
}

std::vector<std::string> FileManager::FindFilesInSub(const std::string& _directorypath) {
    // Both lists are emptied first, or results of an earlier search would stay in front. Only the
    // names are returned; the matching paths are read from fullFileName before the next search.
    fileNames = {};
    fullFileName = {};
    SearchFolder(_directorypath);
    return fileNames;
}

std::vector<std::string> FileManager::GetExtensionFileFullName(const std::string& dirPath,
                                                               std::span<const std::string> exts) {
    std::vector<std::string> out;
    for (const std::string& file : GetFiles(dirPath))
        if (HasExtension(FileNameOf(file), exts)) out.push_back(file);
    return out;
}

std::vector<std::string> FileManager::GetExtensionFileName(const std::string& dirPath,
                                                           std::span<const std::string> exts) {
    std::vector<std::string> out;
    for (const std::string& file : GetExtensionFileFullName(dirPath, exts)) out.push_back(FileNameOf(file));
    return out;
}

void FileManager::ClearExtensionFile(const std::string& dirPath, std::span<const std::string> exts) {
    // The list is complete before the first removal, so no folder is being walked while it
    // changes. This form of remove throws, so one failure leaves the later files in place.
    for (const std::string& file : GetExtensionFileFullName(dirPath, exts)) fs::remove(file);
}

void FileManager::ClearTextureExtensionFiles(const std::string& dirName) {
    ClearExtensionFile(dirName, TextureExtension);
}

std::vector<std::string> FileManager::GetTextureExtensionFiles(const std::string& dirName) {
    return GetExtensionFileFullName(dirName, TextureExtension);
}

std::vector<std::string> FileManager::GetMediaExtensionFiles(const std::string& dirPath) {
    return GetExtensionFileFullName(dirPath, MediaExtension);
}

void FileManager::OpenPathFolder(const std::string& path) {
    // Children that have ended stay in the process table until they are waited for, and this call
    // is where that happens.
    ReapFinished();
    // An argument vector, never a shell: the path is one argument whatever it holds.
    std::string program = "xdg-open";
    // xdg-open takes every argument that starts with "-" for an option, "--" included.
    std::string argument = path.starts_with('-') ? "./" + path : path;
    // The argument vector needs writable strings and a closing null, hence the two local strings,
    // which must live until the spawn returns.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error number itself instead of setting errno. Success means the
    // program was started, not that it opened the folder.
    if (error != 0) throw std::system_error(error, std::generic_category(), "cannot start xdg-open");
    Started().push_back(pid);
}

void FileManager::WriteToTxt(const std::string& txt, const std::string& path) {
    // Replaces earlier content, and a line break is added after the text. A path that cannot be
    // opened is passed over silently.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return;
    out << txt << '\n';
}

std::vector<std::string> FileManager::GetComputerDrives() {
    std::ifstream mounts("/proc/mounts");
    if (!mounts) return {"/"};
    std::vector<std::string> drives;
    std::string line;
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint;
        // The second field of a line is the mount point. Splitting at blanks works because blanks
        // inside a field are written as octal escapes, which are undone only afterwards.
        if (!(fields >> device >> mountPoint)) continue;
        drives.push_back(UnescapeMountField(mountPoint));
    }
    // Together with the early return above, this keeps the list from ever being empty.
    if (drives.empty()) drives.push_back("/");
    return drives;
}
