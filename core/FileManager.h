#pragma once
// Static file-system helpers of the toolbox. The queries and single-file reads and writes turn
// every failure into false, "", 0 or nullopt; the listings, the deletes by extension, the drive
// queries and OpenPathFolder let a failure (std::filesystem::filesystem_error, std::system_error)
// reach the caller. Text is UTF-8 without a byte-order mark. Extensions compare exactly and
// case-sensitively, dot included.
#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <vector>

class FileManager {
public:
    static const std::array<std::string, 3> TextureExtension;
    static const std::array<std::string, 3> MediaExtension;
    static const std::string TextureFilter;  // file-dialog filters; nothing reads them
    static const std::string MediaFilter;
    static std::vector<std::string> fileNames;     // filled by FindFilesInSub
    static std::vector<std::string> fullFileName;  // filled by FindFilesInSub
    // The most GetFileContent and GetFileBytes read unless told otherwise; larger files are
    // refused with an error line naming them.
    static constexpr size_t kReadLimit = 16 * 1024 * 1024;

    static bool CreateDirectory(const std::string& dirPath);  // with missing parents
    static bool CheckFileExist(const std::string& file);
    static bool CheckDirExist(const std::string& dirPath);
    // Deletes the folder when it holds no files directly and no sub-folders.
    static bool DeleteNouseDirectory(const std::string& dirPath);
    static std::string Get1RootPath(const std::string& dirPath);  // without the last component
    static std::string Get2RootPath(const std::string& dirPath);  // without the last two
    // "The File not exists" for a missing file, the failure's text when reading fails or the file
    // holds more than limit bytes.
    static std::string GetFileContent(const std::string& filepath, size_t limit = kReadLimit);
    static bool CreateContentFile(const std::string& fileFullName, const std::string& content);
    static bool CreateContentFile(const std::string& dirPath, const std::string& fileName, const std::string& content);
    static bool DeleteFile(const std::string& filepath);  // true also when there was none
    // The first drive whose name contains the drive letter of a "D:\..." path; "", 0, 0 otherwise.
    static void GetDirEmptySpace(const std::string& dirPath, std::string& driveName, int64_t& maxsize,
                                 int64_t& freesize);
    static int GetFileCount(const std::string& dirPath);  // files directly inside
    // nullopt for a missing, unreadable or too large file.
    static std::optional<std::vector<uint8_t>> GetFileBytes(const std::string& filePath, size_t limit = kReadLimit);
    // "a/b/photo.png" -> "photo" + stamp + ".png"; the stamp is year, minute, day, 12-hour hour,
    // minute, second (the old "yyyymmddhhmmssss" pattern read literally).
    static std::string GetFileTimeName(const std::string& srcName);
    static std::string GetFileTimeName(const std::string& srcName, const std::tm& localTime);
    static bool MoveFileByName(const std::string& dirPath, const std::string& srcName, const std::string& destName);

    static std::vector<std::string> GetDirectorys(const std::string& dirPath);
    static std::vector<std::string> GetFiles(const std::string& _directorypath);
    // Every file below the folder, the files of a folder before its sub-folders; fills fileNames
    // and fullFileName and returns fileNames. Linked folders are not entered, so a link loop ends.
    static std::vector<std::string> FindFilesInSub(const std::string& _directorypath);
    static std::vector<std::string> GetExtensionFileFullName(const std::string& dirPath,
                                                             std::span<const std::string> exts);
    static std::vector<std::string> GetExtensionFileName(const std::string& dirPath, std::span<const std::string> exts);
    static void ClearExtensionFile(const std::string& dirPath, std::span<const std::string> exts);
    static void ClearTextureExtensionFiles(const std::string& dirName);
    static std::vector<std::string> GetTextureExtensionFiles(const std::string& dirName);
    static std::vector<std::string> GetMediaExtensionFiles(const std::string& dirPath);

    // Shows the folder in the desktop's file browser ("xdg-open"), started directly, no shell.
    static void OpenPathFolder(const std::string& path);
    // The whole file becomes txt and one line end; nothing happens when it cannot be written.
    static void WriteToTxt(const std::string& txt, const std::string& path);
    // The mount points of /proc/mounts, in its order ("/" when it cannot be read).
    static std::vector<std::string> GetComputerDrives();
};
