#include "formats/file_io.h"

#include "platform/i18n/translation.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kradin {

namespace {

using WriteOutcome = Outcome<WriteFileError>;

// Made where they are returned, so that they read in the language chosen by then.
Failure<WriteFileError> CannotOpenForWriting() {
    return Failure{WriteFileError::CannotOpen, Translate("cannot open it for writing")};
}

Failure<WriteFileError> CannotWriteWhole() {
    return Failure{WriteFileError::CannotWrite, Translate("cannot write it whole")};
}

class SystemSteps final : public WriteSteps {
public:
    int OpenInPlace(const char* path) override {
        // Non-blocking, so that a pipe put in a file's place cannot hold the write up.
        return ::open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    }
    int CreateTemporary(char* pattern) override { return ::mkstemp(pattern); }
    int MakeFolder(char* pattern) override { return ::mkdtemp(pattern) != nullptr ? 0 : -1; }
    ssize_t Write(int fd, const std::uint8_t* bytes, std::size_t size) override {
        return ::write(fd, bytes, size);
    }
    int SetMode(int fd, mode_t mode) override { return ::fchmod(fd, mode); }
    int Sync(int fd) override { return ::fsync(fd); }
    int Close(int fd) override { return ::close(fd); }
    int Rename(const char* from, const char* to) override { return std::rename(from, to); }
    int Exchange(const char* from, const char* to) override {
        return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_EXCHANGE);
    }
    int Remove(const char* path) override { return std::remove(path); }
    int SyncFolder(const char* folder) override {
        const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            return -1;
        }
        const int synced = ::fsync(fd);
        ::close(fd);
        return synced;
    }
};

// Null stands for the system calls. The object pointed to is not owned here and must outlive its
// use.
WriteSteps* currentSteps = nullptr;

WriteSteps& Steps() {
    return currentSteps != nullptr ? *currentSteps : SystemWriteSteps();
}

// A descriptor closed when it goes: a file being read, or the lock on a write's hidden entry.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// A file being written, closed through the write steps.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            Steps().Close(fd_);
        }
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // The descriptor is forgotten before the call, because close releases it even when it reports
    // an error; a second close from the destructor could hit an unrelated file that got the same
    // number. The result matters, as some file systems report a failed write only here.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return Steps().Close(fd) == 0;
    }

private:
    int fd_;
};

// The six letters and digits mkstemp and mkdtemp fill in.
constexpr std::string_view uniquePart = "XXXXXX";
// A write's hidden file or folder beside the one it replaces: ".scores.kds.kradin-Ab12Cd".
std::string HiddenPattern(const std::string& name) {
    return "." + name + ".kradin-" + std::string(uniquePart);
}
// The folder, inside a folder that holds other things, where files written together wait.
constexpr std::string_view journalPattern = ".kradin-files-XXXXXX";
// Added to a journal's name once every file in it is complete: from then on the move is finished,
// by the write or, when it died, by the next one.
constexpr std::string_view readySuffix = ".ready";
// Inside a journal: where the old files go.
constexpr const char* asideFolder = "old";
// Links followed before a chain counts as a loop, as the system counts.
constexpr int maxLinkHops = 40;
// Tries at making a hidden entry that another write's clean-up removes before it is locked.
constexpr int lockTries = 3;

// Whether `entry` is `pattern` with its unique part filled in by mkstemp or mkdtemp.
bool FillsPattern(std::string_view entry, std::string_view pattern) {
    const std::size_t fixed = pattern.size() - uniquePart.size();
    const auto isLetterOrDigit = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    };
    return entry.size() == pattern.size() && entry.substr(0, fixed) == pattern.substr(0, fixed) &&
           std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(fixed), entry.end(),
                       isLetterOrDigit);
}

// Locks a hidden entry just made, through `fd` (which the lock keeps); nullopt when a clean-up
// that found it unlocked removed it meanwhile. Where the file system has no locks, nothing is
// locked and no clean-up can lock a leftover either, so nothing is removed.
std::optional<Descriptor> LockNewEntry(int fd) {
    Descriptor lock(fd);
    struct stat info {};
    if (fd >= 0 && ::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &info) == 0 && info.st_nlink == 0) {
        return std::nullopt;
    }
    return lock;
}

// The lock on a hidden entry no running write holds (a killed one's locks went with it), when it
// is this user's own file or folder; held while it is removed.
std::optional<Descriptor> LockLeftover(const std::filesystem::path& entry) {
    Descriptor lock(::open(entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (lock.get() < 0 || ::fstat(lock.get(), &info) != 0 || info.st_uid != ::geteuid() ||
        !(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) ||
        ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
        return std::nullopt;
    }
    return lock;
}

bool IsPlainFile(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Whether an entry is known to be missing, not only unreadable.
bool IsMissing(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) != 0 && errno == ENOENT;
}

// The names in a folder; nullopt when it cannot be listed whole.
std::optional<std::vector<std::string>> EntryNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; it != end;
         it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    if (error) {
        return std::nullopt;
    }
    return names;
}

// Whether a write of `names` puts a file called `entry` into its own folders: one of the names
// or the hidden file one of them is written to first.
bool IsWrittenAs(const std::string& entry, std::span<const std::string> names) {
    return std::any_of(names.begin(), names.end(), [&entry](const std::string& name) {
        return entry == name || FillsPattern(entry, HiddenPattern(name));
    });
}

// Removes a folder a write made, with the files of `names` it put there; anything else in it
// keeps it standing, so nothing but the write's own files is ever removed.
void RemoveWorkFolder(const std::filesystem::path& folder, std::span<const std::string> names) {
    for (const std::filesystem::path& inner : {folder / asideFolder, folder}) {
        for (const std::string& entry : EntryNames(inner).value_or(std::vector<std::string>())) {
            if (IsWrittenAs(entry, names) && IsPlainFile(inner / entry)) {
                Steps().Remove((inner / entry).c_str());
            }
        }
        Steps().Remove(inner.c_str());
    }
}

// Removes what killed writes left in `folder` under names that fill `pattern`: hidden files, or
// folders with the files of `names` in them.
void RemoveLeftovers(const std::filesystem::path& folder, std::string_view pattern,
                     std::span<const std::string> names) {
    for (const std::string& entry : EntryNames(folder).value_or(std::vector<std::string>())) {
        if (!FillsPattern(entry, pattern)) {
            continue;
        }
        const std::filesystem::path path = folder / entry;
        if (const auto lock = LockLeftover(path)) {
            if (IsPlainFile(path)) {
                Steps().Remove(path.c_str());
            } else {
                RemoveWorkFolder(path, names);
            }
        }
    }
}

// One write may take fewer bytes than asked: if 4 of 10 are taken, the next call starts at the
// fifth byte with 6 left. A call interrupted by a signal is repeated from the same place. With a
// size of 0 nothing is called and the result is true.
bool WriteAll(int fd, const std::uint8_t* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = Steps().Write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The mode a new file or folder gets.
mode_t CreationMode(mode_t requested) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return requested & ~mask;
}

// The mode the replacement takes: the old file's, or what a newly created file would get.
mode_t ReplacementMode(const std::optional<struct stat>& existing) {
    return existing ? existing->st_mode & 07777 : CreationMode(0666);
}

// True when a file that is there could be opened for writing where it is, as a plain writer
// would.
bool CanOpenForWriting(const std::filesystem::path& path) {
    FileDescriptor probe(Steps().OpenInPlace(path.c_str()));
    return probe.valid() && probe.Close();
}

// A bare name such as "config.ini" has no parent part; "." gives it a folder that can be opened
// and flushed.
std::filesystem::path FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// The file a path names once its symbolic links are followed: the path itself when it is no
// link, the name a dangling link gives when it names nothing yet; nullopt for a loop.
std::optional<std::filesystem::path> FollowLinks(std::filesystem::path path) {
    for (int hop = 0; hop < maxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return path;
        }
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error) {
            return std::nullopt;
        }
        path = target.is_absolute() ? target : FolderOf(path) / target;
    }
    return std::nullopt;
}

// The old file at `path`, when there is one.
std::optional<struct stat> Existing(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return info;
}

// A hidden file made for a write, complete and flushed, and the lock that marks it in use.
struct Staged {
    std::string path;
    Descriptor lock;
};

// Writes the bytes to a new hidden file in `folder`, named after `name`, with `mode`, and flushes
// it to disk.
WriteOutcome Stage(const std::filesystem::path& folder, const std::string& name,
                   std::span<const std::uint8_t> bytes, mode_t mode, Staged& staged) {
    for (int attempt = 0; attempt < lockTries; ++attempt) {
        std::string path = (folder / HiddenPattern(name)).string();
        FileDescriptor temp(Steps().CreateTemporary(path.data()));
        if (!temp.valid()) {
            return CannotOpenForWriting();
        }
        std::optional<Descriptor> lock = LockNewEntry(::fcntl(temp.get(), F_DUPFD_CLOEXEC, 0));
        if (!lock) {
            continue;
        }
        const bool complete = WriteAll(temp.get(), bytes.data(), bytes.size()) &&
                              Steps().SetMode(temp.get(), mode) == 0 &&
                              Steps().Sync(temp.get()) == 0 && temp.Close();
        if (!complete) {
            ::unlink(path.c_str());
            return CannotWriteWhole();
        }
        staged = {std::move(path), std::move(*lock)};
        return Done{};
    }
    return CannotOpenForWriting();
}

// A hidden folder a write fills, and the lock that marks it in use.
struct WorkFolder {
    std::filesystem::path path;
    Descriptor lock;
};

bool MakeWorkFolder(const std::filesystem::path& pattern, WorkFolder& work) {
    for (int attempt = 0; attempt < lockTries; ++attempt) {
        std::string path = pattern.string();
        if (Steps().MakeFolder(path.data()) != 0) {
            return false;
        }
        if (std::optional<Descriptor> lock =
                LockNewEntry(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))) {
            work = {std::move(path), std::move(*lock)};
            return true;
        }
    }
    return false;
}

std::vector<std::string> NamesOf(std::span<const FolderFile> files) {
    std::vector<std::string> names;
    for (const FolderFile& file : files) {
        names.push_back(file.name);
    }
    return names;
}

// Writes every file into a work folder under its own name and flushes the folder; `failed`
// names the file that could not be written.
WriteOutcome FillWorkFolder(const std::filesystem::path& work, std::span<const FolderFile> files,
                            std::span<const std::optional<struct stat>> old, std::size_t& failed) {
    for (failed = 0; failed < files.size(); ++failed) {
        const FolderFile& file = files[failed];
        Staged staged;
        const WriteOutcome written =
            Stage(work, file.name, file.bytes, ReplacementMode(old[failed]), staged);
        if (!written) {
            return written;
        }
        if (Steps().Rename(staged.path.c_str(), (work / file.name).c_str()) != 0) {
            ::unlink(staged.path.c_str());
            return CannotWriteWhole();
        }
    }
    failed = files.size();
    if (Steps().SyncFolder(work.c_str()) != 0) {
        return CannotWriteWhole();
    }
    return Done{};
}

// The folder's own name, for the work folder beside it; empty when it has none to rename by.
std::string RenamableName(const std::filesystem::path& folder) {
    const std::string name = folder.filename().string();
    return name == "." || name == ".." ? std::string() : name;
}

// A missing folder: written whole beside where it goes, then renamed into place.
WriteOutcome WriteNewFolder(const std::filesystem::path& folder, std::span<const FolderFile> files,
                            std::size_t& failed) {
    const std::vector<std::string> names = NamesOf(files);
    const std::string name = RenamableName(folder);
    WorkFolder work;
    if (name.empty() || !MakeWorkFolder(FolderOf(folder) / HiddenPattern(name), work)) {
        return CannotOpenForWriting();
    }
    const std::vector<std::optional<struct stat>> old(files.size());
    const WriteOutcome filled = FillWorkFolder(work.path, files, old, failed);
    if (!filled) {
        RemoveWorkFolder(work.path, names);
        return filled;
    }
    if (::chmod(work.path.c_str(), CreationMode(0777)) != 0 ||
        Steps().Rename(work.path.c_str(), folder.c_str()) != 0) {
        RemoveWorkFolder(work.path, names);
        return CannotWriteWhole();
    }
    Steps().SyncFolder(FolderOf(folder).c_str());
    return Done{};
}

// Whether a folder can be swapped with a new one beside it: it holds nothing but files of
// `names`, it has a name to rename by, it is on the same file system as the folder it sits in (no
// mount point), and it is not the working folder, which would be left removed.
bool CanSwap(const std::filesystem::path& folder, const struct stat& info,
             std::span<const std::string> names) {
    const std::optional<std::vector<std::string>> entries = EntryNames(folder);
    const bool onlyOurs =
        entries && std::all_of(entries->begin(), entries->end(), [&](const std::string& e) {
            return std::find(names.begin(), names.end(), e) != names.end() &&
                   IsPlainFile(folder / e);
        });
    struct stat parent {};
    struct stat working {};
    return onlyOurs && !RenamableName(folder).empty() &&
           ::stat(FolderOf(folder).c_str(), &parent) == 0 && parent.st_dev == info.st_dev &&
           (::stat(".", &working) != 0 || working.st_dev != info.st_dev ||
            working.st_ino != info.st_ino);
}

// Errors of a swap the file system cannot make, where the files go in one by one instead.
bool CannotSwapHere(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EXDEV ||
           error == EBUSY;
}

// A folder that holds only these files: a new one is written beside it and the two swapped in
// one step. nullopt when the swap cannot be made here.
std::optional<WriteOutcome> SwapFolder(const std::filesystem::path& folder, const struct stat& info,
                                       std::span<const FolderFile> files,
                                       std::span<const std::optional<struct stat>> old,
                                       std::size_t& failed) {
    const std::vector<std::string> names = NamesOf(files);
    WorkFolder work;
    if (!MakeWorkFolder(FolderOf(folder) / HiddenPattern(RenamableName(folder)), work)) {
        return std::nullopt; // no room beside it, as in a folder only this one is writable
    }
    const WriteOutcome filled = FillWorkFolder(work.path, files, old, failed);
    if (!filled) {
        RemoveWorkFolder(work.path, names);
        return filled;
    }
    if (::chmod(work.path.c_str(), info.st_mode & 07777) != 0) {
        RemoveWorkFolder(work.path, names);
        return CannotWriteWhole();
    }
    if (Steps().Exchange(work.path.c_str(), folder.c_str()) != 0) {
        const int why = errno;
        RemoveWorkFolder(work.path, names);
        if (CannotSwapHere(why)) {
            return std::nullopt;
        }
        return CannotWriteWhole();
    }
    Steps().SyncFolder(FolderOf(folder).c_str());
    RemoveWorkFolder(work.path, names); // the old files now
    return Done{};
}

// Moves a ready journal's new files into the folder, each old file into the journal first, and
// removes the journal: from any point a move that died reached, the folder ends all new.
bool FinishJournal(const std::filesystem::path& folder, const std::filesystem::path& journal,
                   std::span<const std::string> names) {
    bool moved = true;
    for (const std::string& name : names) {
        const std::filesystem::path staged = journal / name;
        const std::filesystem::path placed = folder / name;
        const std::filesystem::path aside = journal / asideFolder / name;
        if (IsMissing(staged)) {
            continue;
        }
        if (IsPlainFile(placed) && !IsPlainFile(aside) &&
            Steps().Rename(placed.c_str(), aside.c_str()) != 0) {
            moved = false;
            continue;
        }
        moved = Steps().Rename(staged.c_str(), placed.c_str()) == 0 && moved;
    }
    if (moved) {
        Steps().SyncFolder(folder.c_str());
        RemoveWorkFolder(journal, names);
    }
    return moved;
}

// What writes into `folder` that died left there: journals not yet ready are removed, ready ones
// finished.
void RecoverJournals(const std::filesystem::path& folder, std::span<const std::string> names) {
    for (const std::string& entry : EntryNames(folder).value_or(std::vector<std::string>())) {
        const bool ready = entry.ends_with(readySuffix);
        const std::string_view unmarked =
            std::string_view(entry).substr(0, entry.size() - (ready ? readySuffix.size() : 0));
        if (!FillsPattern(unmarked, journalPattern)) {
            continue;
        }
        const std::filesystem::path journal = folder / entry;
        if (const auto lock = LockLeftover(journal); lock && !IsPlainFile(journal)) {
            if (ready) {
                FinishJournal(folder, journal, names);
            } else {
                RemoveWorkFolder(journal, names);
            }
        }
    }
}

// One file's way through a journal: whether its old file went aside and its new one in.
struct JournalMove {
    bool asideDone = false;
    bool inDone = false;
};

// Puts back what the moves did, the last first; false when a step of that fails too, and the
// journal is left for the next write to finish.
bool UndoMoves(const std::filesystem::path& folder, const std::filesystem::path& journal,
               std::span<const FolderFile> files, std::span<const JournalMove> moves) {
    for (std::size_t i = moves.size(); i-- > 0;) {
        const std::filesystem::path placed = folder / files[i].name;
        if (moves[i].inDone &&
            Steps().Rename(placed.c_str(), (journal / files[i].name).c_str()) != 0) {
            return false;
        }
        if (moves[i].asideDone &&
            Steps().Rename((journal / asideFolder / files[i].name).c_str(), placed.c_str()) != 0) {
            return false;
        }
    }
    return true;
}

// A folder that holds other things too: the files are written into a journal inside it, which is
// marked ready once complete; then each old file goes into the journal and each new one out.
WriteOutcome MoveThroughJournal(const std::filesystem::path& folder,
                                std::span<const FolderFile> files,
                                std::span<const std::optional<struct stat>> old,
                                std::size_t& failed) {
    const std::vector<std::string> names = NamesOf(files);
    WorkFolder work;
    if (!MakeWorkFolder(folder / journalPattern, work)) {
        return CannotOpenForWriting();
    }
    WriteOutcome ready = FillWorkFolder(work.path, files, old, failed);
    if (ready && ::mkdir((work.path / asideFolder).c_str(), 0700) != 0) {
        ready = CannotWriteWhole();
    }
    const std::filesystem::path journal = work.path.string() + std::string(readySuffix);
    if (ready && Steps().Rename(work.path.c_str(), journal.c_str()) != 0) {
        ready = CannotWriteWhole();
    }
    if (!ready) {
        RemoveWorkFolder(work.path, names);
        return ready;
    }
    Steps().SyncFolder(folder.c_str());

    std::vector<JournalMove> moves;
    for (failed = 0; failed < files.size(); ++failed) {
        const std::filesystem::path placed = folder / files[failed].name;
        JournalMove& move = moves.emplace_back();
        move.asideDone = old[failed] &&
                         Steps().Rename(placed.c_str(),
                                        (journal / asideFolder / files[failed].name).c_str()) == 0;
        move.inDone = (move.asideDone || !old[failed]) &&
                      Steps().Rename((journal / files[failed].name).c_str(), placed.c_str()) == 0;
        if (!move.inDone) {
            if (UndoMoves(folder, journal, files, moves)) {
                RemoveWorkFolder(journal, names);
                return CannotWriteWhole();
            }
            // Neither way back: forward then, or the next write finishes it.
            if (!FinishJournal(folder, journal, names)) {
                return CannotWriteWhole();
            }
            return Done{};
        }
    }
    failed = files.size();
    Steps().SyncFolder(folder.c_str());
    RemoveWorkFolder(journal, names); // the old files now
    return Done{};
}

} // namespace

WriteSteps& SystemWriteSteps() {
    static SystemSteps steps;
    return steps;
}

void UseWriteSteps(WriteSteps* steps) {
    currentSteps = steps;
}

Result<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path,
                                                std::size_t maxBytes) {
    const std::string unreadable = Filled(Translate("cannot read %s"), {path.string()});
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return Failure{Fault::CannotOpen, unreadable};
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(std::min(static_cast<std::size_t>(info.st_size), maxBytes));
    std::uint8_t buffer[65536];
    while (bytes.size() < maxBytes) {
        const std::size_t want = std::min(sizeof buffer, maxBytes - bytes.size());
        const ssize_t got = ::read(file.get(), buffer, want);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Failure{Fault::CannotRead, unreadable};
        }
        if (got == 0) {
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
}

Outcome<WriteFileError> WriteFileReplacing(const std::filesystem::path& path,
                                           const std::uint8_t* bytes, std::size_t size) {
    const std::optional<std::filesystem::path> target = FollowLinks(path);
    if (!target || !target->has_filename()) {
        return CannotOpenForWriting();
    }
    const std::optional<struct stat> existing = Existing(*target);
    if (existing && (!S_ISREG(existing->st_mode) || !CanOpenForWriting(*target))) {
        return CannotOpenForWriting();
    }
    const std::filesystem::path folder = FolderOf(*target);
    const std::string name = target->filename().string();
    RemoveLeftovers(folder, HiddenPattern(name), {});
    Staged staged;
    const WriteOutcome written =
        Stage(folder, name, {bytes, size}, ReplacementMode(existing), staged);
    if (!written) {
        return written;
    }
    if (Steps().Rename(staged.path.c_str(), target->c_str()) != 0) {
        ::unlink(staged.path.c_str());
        return CannotWriteWhole();
    }
    Steps().SyncFolder(folder.c_str());
    return Done{};
}

Outcome<WriteFileError> WriteFolderFiles(const std::filesystem::path& path,
                                         std::span<const FolderFile> files, std::size_t& failed) {
    failed = files.size();
    const std::optional<std::filesystem::path> folder =
        FollowLinks(path.has_filename() ? path : path.parent_path());
    if (!folder) {
        return CannotOpenForWriting();
    }
    const std::vector<std::string> names = NamesOf(files);
    if (const std::string name = RenamableName(*folder); !name.empty()) {
        RemoveLeftovers(FolderOf(*folder), HiddenPattern(name), names);
    }
    const std::optional<struct stat> info = Existing(*folder);
    if (!info) {
        if (errno != ENOENT) {
            return CannotOpenForWriting();
        }
        return WriteNewFolder(*folder, files, failed);
    }
    if (!S_ISDIR(info->st_mode)) {
        return CannotOpenForWriting();
    }
    RecoverJournals(*folder, names);
    std::vector<std::optional<struct stat>> old(files.size());
    for (failed = 0; failed < files.size(); ++failed) {
        const std::filesystem::path placed = *folder / files[failed].name;
        old[failed] = Existing(placed);
        if (old[failed] ? !IsPlainFile(placed) || !CanOpenForWriting(placed) : errno != ENOENT) {
            return CannotOpenForWriting();
        }
    }
    failed = files.size();
    if (CanSwap(*folder, *info, names)) {
        if (const auto swapped = SwapFolder(*folder, *info, files, old, failed)) {
            return *swapped;
        }
    }
    return MoveThroughJournal(*folder, files, old, failed);
}

} // namespace kradin
