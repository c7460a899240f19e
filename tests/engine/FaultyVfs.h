/*
 * Puts a layer between SQLite and its default file system that passes calls on, counting file
 * accesses and refusing some by switches a test can flip while files are open. Opening a file
 * fills a small header in front of the real layer's file data, and later calls find the owning
 * object and the real file through it. Create the object before the database is opened and close
 * every connection before it goes, since SQLite keeps pointers into it.
 */
#pragma once
// A SQLite file layer over the default one that can refuse what a real disk or folder refuses
// (we run as root, so permissions do not), and counts every file access. Installed as the default
// for as long as it lives.
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

namespace test {

class FaultyVfs {
public:
    std::atomic<bool> readOnly{false};    // files open as a read-only folder would let them
    std::atomic<bool> cannotOpen{false};  // no file opens at all
    std::atomic<bool> diskFull{false};    // every write fails as on a full disk
    std::atomic<long> accesses{0};        // reads, writes, syncs, locks, size queries
    // A small disk: the open files together may hold this many bytes (negative: no limit); a
    // write that would grow them further fails as on a full disk. Truncating gives space back.
    std::atomic<long long> capacity{-1};

    // What the open files hold now, each file counted once.
    long long Used() {
        std::lock_guard lock(mutex_);
        std::set<std::string> seen;
        long long used = 0;
        for (File* f : open_)
            if (seen.insert(f->name).second) used += SizeOf(&f->base);
        return used;
    }

    FaultyVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        // Starts from a copy so that what is not replaced below, such as deleting files, stays the
        // real layer's.
        vfs_ = *real_;
        vfs_.zName = "faulty";
        // SQLite allocates this many bytes per open file: our header, then the real layer's own
        // data. With 8-byte pointers the header takes 24 bytes, so the real file starts at byte
        // 24.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        vfs_.xAccess = &Access;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultyVfs() {
        // Unregistering the default leaves SQLite to pick another, so the real layer is made the
        // default again explicitly.
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

private:
    struct File {
        // Must stay first: SQLite hands back a sqlite3_file pointer, which is cast to File.
        sqlite3_file base;
        FaultyVfs* owner;
        const char* name;  // SQLite keeps it alive until the close
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    // Goes straight to the real layer, so that measuring for the capacity does not add to
    // accesses.
    static long long SizeOf(sqlite3_file* f) {
        sqlite3_int64 size = 0;
        RealIo(f)->xFileSize(Real(f), &size);
        return size;
    }

    static FaultyVfs& Of(sqlite3_file* f) { return *reinterpret_cast<File*>(f)->owner; }
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real(); }
    static const sqlite3_io_methods* RealIo(sqlite3_file* f) { return Real(f)->pMethods; }
    static int Count(sqlite3_file* f) {
        ++Of(f).accesses;
        return 0;
    }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto& self = *static_cast<FaultyVfs*>(vfs->pAppData);
        auto* f = reinterpret_cast<File*>(file);
        // SQLite calls xClose only if pMethods is set, so null keeps it from closing a file that a
        // refusal below never opened.
        f->base.pMethods = nullptr;
        if (self.cannotOpen) return SQLITE_CANTOPEN;
        if (self.readOnly && (flags & SQLITE_OPEN_MAIN_DB)) {
            if ((flags & SQLITE_OPEN_CREATE) && self.real_->xAccess) {
                int exists = 0;
                self.real_->xAccess(self.real_, name, SQLITE_ACCESS_EXISTS, &exists);
                if (!exists) return SQLITE_CANTOPEN;
            }
            // READWRITE, CREATE and MAIN_DB together (0x106) go on as READONLY and MAIN_DB
            // (0x101). Journals and temporary files never get here and open as asked.
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        f->owner = &self;
        // Temporary files come with a null name, from which Used could not build a std::string.
        f->name = name ? name : "";
        const int rc = self.real_->xOpen(self.real_, name, f->real(), flags, outFlags);
        if (rc == SQLITE_OK && f->real()->pMethods) {
            f->base.pMethods = &kIo;
            std::lock_guard lock(self.mutex_);
            self.open_.insert(f);
        }
        return rc;
    }
    static int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
        auto& self = *static_cast<FaultyVfs*>(vfs->pAppData);
        const int rc = self.real_->xAccess(self.real_, name, flags, out);
        if (self.readOnly && flags == SQLITE_ACCESS_READWRITE) *out = 0;
        return rc;
    }

    static int Close(sqlite3_file* f) {
        {
            // The file leaves the set before the real close, so that Used cannot ask a closed file
            // for its size.
            std::lock_guard lock(Of(f).mutex_);
            Of(f).open_.erase(reinterpret_cast<File*>(f));
        }
        return RealIo(f)->xClose(Real(f));
    }
    static int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
        return Count(f), RealIo(f)->xRead(Real(f), b, n, o);
    }
    static int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        // Counted before the checks, so refused writes are accesses too.
        Count(f);
        FaultyVfs& self = Of(f);
        if (self.diskFull) return SQLITE_FULL;
        if (const long long cap = self.capacity; cap >= 0) {
            // Only bytes past the end count; overwriting is free. With 4096 bytes held and a
            // capacity of 8192, writing 4096 at offset 4096 makes 8192 and passes; another 4096 at
            // offset 8192 would make 12288 and fails.
            const long long growth = std::max(0LL, o + n - SizeOf(f));
            if (growth > 0 && self.Used() + growth > cap) return SQLITE_FULL;
        }
        return RealIo(f)->xWrite(Real(f), b, n, o);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 n) { return Count(f), RealIo(f)->xTruncate(Real(f), n); }
    static int Sync(sqlite3_file* f, int flags) { return Count(f), RealIo(f)->xSync(Real(f), flags); }
    static int FileSize(sqlite3_file* f, sqlite3_int64* n) { return Count(f), RealIo(f)->xFileSize(Real(f), n); }
    static int Lock(sqlite3_file* f, int l) { return Count(f), RealIo(f)->xLock(Real(f), l); }
    static int Unlock(sqlite3_file* f, int l) { return Count(f), RealIo(f)->xUnlock(Real(f), l); }
    static int CheckReserved(sqlite3_file* f, int* r) { return Count(f), RealIo(f)->xCheckReservedLock(Real(f), r); }
    static int Control(sqlite3_file* f, int op, void* arg) { return RealIo(f)->xFileControl(Real(f), op, arg); }
    static int SectorSize(sqlite3_file* f) { return RealIo(f)->xSectorSize(Real(f)); }
    static int Characteristics(sqlite3_file* f) { return RealIo(f)->xDeviceCharacteristics(Real(f)); }
    static int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** p) {
        return Count(f), RealIo(f)->xShmMap(Real(f), page, size, extend, p);
    }
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
        return Count(f), RealIo(f)->xShmLock(Real(f), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* f) { RealIo(f)->xShmBarrier(Real(f)); }
    static int ShmUnmap(sqlite3_file* f, int del) { return RealIo(f)->xShmUnmap(Real(f), del); }
    static int Fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
        return Count(f), RealIo(f)->xFetch(Real(f), o, n, p);
    }
    static int Unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return RealIo(f)->xUnfetch(Real(f), o, p); }

    // Entries follow the order of sqlite3_io_methods. The leading 3 is the interface version,
    // which tells SQLite that the shared-memory and fetch entries exist, so the real layer has to
    // offer them as well.
    static constexpr sqlite3_io_methods kIo = {
        3,         &Close,         &Read,    &Write,      &Truncate,        &Sync,   &FileSize, &Lock,
        &Unlock,   &CheckReserved, &Control, &SectorSize, &Characteristics, &ShmMap, &ShmLock,  &ShmBarrier,
        &ShmUnmap, &Fetch,         &Unfetch};

    sqlite3_vfs* real_;
    sqlite3_vfs vfs_;
    std::mutex mutex_;
    std::set<File*> open_;
};

}  // namespace test
