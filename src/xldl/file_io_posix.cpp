/*
 * POSIX versions of the engine's file operations. A DataFile wraps a file descriptor and writes
 * with pwrite at explicit offsets, so threads writing at the same time share no file position. The
 * whole-file helpers write or rename, then fsync the containing directory so that the new name
 * survives a crash. Calls that loop are retried on EINTR, and failures come back as false or
 * nullopt rather than exceptions.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "file_io.h"

namespace xldl {
namespace {

// Best effort: a directory that cannot be opened is skipped, and the caller still reports success.
void sync_parent(const std::filesystem::path& path) {
  // An empty parent means a bare file name, which lives in the current directory.
  const int dir = ::open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace

std::unique_ptr<DataFile> DataFile::open(const std::filesystem::path& path, bool truncate) {
  // O_CLOEXEC keeps the descriptor out of child processes started by other threads; new files get
  // mode 0644.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : 0), 0644);
  if (fd < 0) return nullptr;
  return std::unique_ptr<DataFile>(new DataFile(fd));
}

DataFile::~DataFile() { ::close(static_cast<int>(handle_)); }

bool DataFile::write_at(int64_t offset, const uint8_t* data, size_t size) {
  while (size > 0) {
    // pwrite may write less than asked, so the loop advances data, size and offset by what was
    // actually written.
    const ssize_t n = ::pwrite(static_cast<int>(handle_), data, size, offset);
    if (n < 0 && errno == EINTR) continue;
    // A zero return counts as failure, so the loop cannot spin without making progress.
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
    offset += n;
  }
  return true;
}

bool DataFile::reserve(int64_t size) {
  const int fd = static_cast<int>(handle_);
#ifdef __linux__
  // Claims the blocks without writing them; file systems without the call
  // fall back to a sparse length below.
  if (::fallocate(fd, 0, 0, size) == 0) return true;
  // Any other error, such as no space, is a real failure and is not hidden by the ftruncate
  // fallback.
  if (errno != EOPNOTSUPP && errno != ENOSYS) return false;
#endif
  return ::ftruncate(fd, size) == 0;
}

// fdatasync skips metadata that is not needed to read the data back.
bool DataFile::flush() { return ::fdatasync(static_cast<int>(handle_)) == 0; }

int64_t DataFile::size() const {
  struct stat st {};
  if (::fstat(static_cast<int>(handle_), &st) != 0) return -1;
  return st.st_size;
}

bool write_file_atomically(const std::filesystem::path& path, std::string_view content) {
  std::filesystem::path temp = path;
  // The temporary sits in the same directory, so the rename stays within one file system and
  // replaces the file in one step.
  temp += ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = true;
  const char* p = content.data();
  size_t left = content.size();
  while (ok && left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) {
      p += n;
      left -= static_cast<size_t>(n);
    }
  }
  ok = ok && ::fsync(fd) == 0;
  // close runs even after a failed write so the descriptor is released, and a failed close also
  // fails the whole call.
  ok = (::close(fd) == 0) && ok;
  if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  sync_parent(path);
  return true;
}

bool replace_file(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return false;
  sync_parent(to);
  return true;
}

std::optional<std::string> read_small_file(const std::filesystem::path& path, size_t max_size) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string out;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // The size is checked before appending, so out never grows past max_size; a file one byte too
    // large is rejected.
    if (n < 0 || out.size() + static_cast<size_t>(n) > max_size) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

}  // namespace xldl
