/*
 * Feeds MuPDF from a shared file descriptor in aligned blocks. MuPDF calls nextBlock when the
 * bytes between its read and write pointers run out, and seekBlock to move; both work on the
 * CountingFile of that one stream. The blocks are read with pread at explicit offsets, so streams
 * on the same descriptor never disturb each other's position. The first load of each block is
 * reported to the stream's ReadProgress, if it has one.
 */
#include "pdf/engine/counting_file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace vv::mupdf {
namespace {

// Small enough that a seek for one object reads little more than MuPDF's own buffer would.
constexpr int64_t kBlockBytes = 16 * 1024;

struct CountingFile {
  std::shared_ptr<SharedFile> file;
  int64_t block = -1;  // the block in `buffer`
  int64_t blockBytes = 0;
  // One flag per block when there is a progress object, otherwise empty, which makes loadBlock
  // skip the accounting.
  std::vector<bool> seen;
  std::shared_ptr<ReadProgress> progress;
  unsigned char buffer[kBlockBytes];
};

// Reads block `index` into the buffer: its byte count, or -1 with errno set.
int64_t loadBlock(CountingFile& file, int64_t index) {
  if (file.block == index) return file.blockBytes;
  const int64_t start = index * kBlockBytes;
  int64_t filled = 0;
  // pread may deliver less than asked, hence the loop. The file's end cuts the last block short:
  // of 40000 bytes, blocks 0 and 1 hold 16384 each and block 2 holds 7232.
  while (filled < kBlockBytes && start + filled < file.file->size()) {
    const ssize_t n =
        pread(file.file->fd(), file.buffer + filled, static_cast<size_t>(kBlockBytes - filled),
              static_cast<off_t>(start + filled));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // The buffer may be partly overwritten by now, so it no longer counts as holding the earlier
      // block.
      file.block = -1;
      return -1;
    }
    // The file has become shorter since its size was taken; what was read so far is kept.
    if (n == 0) break;
    filled += n;
  }
  file.block = index;
  file.blockBytes = filled;
  if (index < static_cast<int64_t>(file.seen.size()) && !file.seen[index]) {
    file.seen[index] = true;
    if (file.progress) {
      try {
        file.progress->add(filled);
      } catch (...) {
        // A progress report that fails must not unwind through MuPDF.
      }
    }
  }
  return filled;
}

// Position 20000 lies in block 1 at offset 3616: the window runs from there to the block's end and
// pos becomes 32768, since MuPDF expects pos to match the write pointer.
int nextBlock(fz_context* ctx, fz_stream* stm, size_t) {
  auto* file = static_cast<CountingFile*>(stm->state);
  const int64_t position = stm->pos;
  if (position >= file->file->size()) return EOF;
  const int64_t index = position / kBlockBytes;
  const int64_t bytes = loadBlock(*file, index);
  if (bytes < 0) fz_throw(ctx, FZ_ERROR_GENERIC, "read error: %s", std::strerror(errno));
  const int64_t offset = position - index * kBlockBytes;
  if (bytes <= offset) return EOF;
  stm->rp = file->buffer + offset;
  stm->wp = file->buffer + bytes;
  stm->pos = index * kBlockBytes + bytes;
  return *stm->rp++;
}

void seekBlock(fz_context* ctx, fz_stream* stm, int64_t offset, int whence) {
  auto* file = static_cast<CountingFile*>(stm->state);
  // fz_seek has turned SEEK_CUR into SEEK_SET already.
  const int64_t target = whence == SEEK_END ? file->file->size() + offset : offset;
  if (target < 0) fz_throw(ctx, FZ_ERROR_GENERIC, "cannot seek before the start of the file");
  stm->pos = target;
  // An empty window makes the next read call nextBlock. The loaded block stays known, so a seek
  // within it costs no new read.
  stm->rp = stm->wp = file->buffer;
}

void dropFile(fz_context*, void* state) {
  delete static_cast<CountingFile*>(state);
}

}  // namespace

std::shared_ptr<SharedFile> SharedFile::open(const char* path, CallError* error) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (fd < 0 || fstat(fd, &info) != 0) {
    error->code = FZ_ERROR_GENERIC;
    std::snprintf(error->message, sizeof error->message, "cannot open %s: %s", path,
                  std::strerror(errno));
    // Closed only after the message is built, as close may change errno.
    if (fd >= 0) close(fd);
    return nullptr;
  }
  return std::shared_ptr<SharedFile>(new SharedFile(fd, info.st_size));
}

SharedFile::~SharedFile() {
  close(fd_);
}

fz_stream* openCountingFileStream(fz_context* ctx, std::shared_ptr<SharedFile> shared,
                                  std::shared_ptr<ReadProgress> progress, CallError* error) {
  auto* file = new CountingFile;
  if (progress) {
    // Rounded up so that a partial last block has a flag too: 40000 bytes give 3. This needs the
    // size before `shared` is moved away below.
    file->seen.assign(static_cast<size_t>((shared->size() + kBlockBytes - 1) / kBlockBytes), false);
  }
  file->file = std::move(shared);
  file->progress = std::move(progress);
  return newStream(ctx, file, nextBlock, seekBlock, dropFile, error);
}

}  // namespace vv::mupdf
