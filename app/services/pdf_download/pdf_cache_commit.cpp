/*
 * Keeps the cached book and its manifest in step across crashes. The manifest is recorded twice,
 * in a preference and in a sidecar beside the PDF, and a pending sidecar marks an update under
 * way. `placeVerifiedCopy` must come first: it writes the pending sidecar and replaces the PDF;
 * `commit` then stores the preference and renames the pending sidecar. `readLocalCopy` accepts a
 * book when both records and the file agree, or finishes an update that was cut short. File work
 * runs in background jobs.
 */
#include "app/services/pdf_download/pdf_cache_commit.h"

#include <filesystem>

#include "app/platform/background.h"
#include "app/platform/bounded_json.h"
#include "app/services/pdf_download/pdf_cache_files.h"
#include "app/services/pdf_download/pdf_download_exception.h"
#include "app/services/pdf_download/pdf_download_log.h"
#include "base/error_text.h"

namespace vv {

namespace fs = std::filesystem;

namespace {
// What the worker finds in the cache.
struct CacheCheck {
  // Left at its default when no usable book was found.
  PdfLocalCopy copy;
  // The book is the one of an interrupted commit's pending manifest: the commit's last steps
  // (preference, sidecar) are still to be done.
  bool commitInterrupted = false;
};
}  // namespace

PdfCacheCommit::PdfCacheCommit(const PdfDocumentConfig& config,
                               const PdfDownloadCollaborators& collaborators,
                               PreferencesStore& preferences, Scheduler& scheduler)
    : config_(config),
      collaborators_(collaborators),
      preferences_(preferences),
      scheduler_(scheduler) {}

std::string PdfCacheCommit::supportDirectoryPath() const {
  return collaborators_.applicationSupportDirectoryProvider();
}

std::string PdfCacheCommit::pdfPathIn(const std::string& cacheDirectory) const {
  return (fs::path(cacheDirectory) / config_.pdfFileName).string();
}

std::string PdfCacheCommit::pendingManifestPathIn(const std::string& cacheDirectory) const {
  return pendingSidecarPath((fs::path(cacheDirectory) / config_.manifestFileName).string());
}

std::optional<PdfDownloadManifest> PdfCacheCommit::_readPersistedManifest() const {
  const auto text = preferences_.getString(config_.manifestPreferenceKey);
  // Only a manifest's worth of text is worth parsing here, on the UI thread.
  if (!text || text->size() > PdfDownloadManifest::kMaxJsonBytes) return std::nullopt;
  // Malformed or too deeply nested text counts as no manifest, so a damaged preference leads to a
  // new download instead of an error, unless a pending manifest still vouches for the book.
  try {
    const auto json = parseBoundedJson(*text, PdfDownloadManifest::kMaxJsonDepth);
    if (!json || !json->is_object()) return std::nullopt;
    return PdfDownloadManifest::fromJson(*json);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

Future<Unit> PdfCacheCommit::removeStaleTemporaryFiles() {
  std::string supportDirectory;
  try {
    supportDirectory = supportDirectoryPath();
  } catch (...) {
    return readyUnit();  // the cache check that follows reports it
  }
  const std::string pdfFileName = config_.pdfFileName;
  // A promise of its own hides a failed clean-up, so `PdfBookTransfer::download` can chain on this
  // without losing its result.
  Promise<Unit> done;
  runInBackground(
      [supportDirectory, pdfFileName] {
        const std::string directory = (fs::path(supportDirectory) / "pdf").string();
        // The `vv::` prefix selects the free function; the bare name would find this member
        // instead.
        for (const auto& name : vv::removeStaleTemporaryFiles(directory, pdfFileName))
          logPdfDownloadEvent("Removed stale temporary file " + name);
      },
      scheduler_)
      .whenDone([done](const Future<Unit>&) { done.resolve(Unit{}); });
  return done.future();
}

Future<PdfLocalCopy> PdfCacheCommit::readLocalCopy() {
  return attempt<PdfLocalCopy>([this] {
    // Preference and settings are read before the job starts; the worker uses only copies and
    // touches no member.
    const auto persisted = _readPersistedManifest();
    const std::string supportDirectory = supportDirectoryPath();
    const std::string pdfFileName = config_.pdfFileName;
    const std::string manifestFileName = config_.manifestFileName;
    auto checking = runInBackground(
        [=]() -> CacheCheck {
          const fs::path directory = ensurePdfCacheDirectory(supportDirectory);
          const std::string candidate = (directory / pdfFileName).string();
          const std::string absolute = fs::absolute(candidate).string();
          const std::string pending = pendingSidecarPath((directory / manifestFileName).string());
          // A commit writes its pending manifest before the PDF is replaced: the PDF that matches
          // it is the new one; otherwise the commit never got that far and the old files stand.
          std::optional<PdfDownloadManifest> interrupted;
          // An unreadable pending manifest is treated as absent and deleted below, leaving the
          // committed records to decide.
          try {
            interrupted = readManifestSidecar(pending);
          } catch (const FileSystemException&) {
          }
          // The preference is not consulted here, as it may still describe the old book. After a
          // crash before the PDF was replaced, the old PDF does not match, the pending file goes
          // and the old records stand. After a crash later on, the new PDF matches and the commit
          // is finished.
          if (interrupted && fileMatchesManifest(candidate, *interrupted))
            return {{true, absolute, interrupted}, /*commitInterrupted=*/true};
          deleteFileQuietly(pending);

          const auto sidecar = readManifestSidecar((directory / manifestFileName).string());
          // Both records must exist and be equal; the PDF is compared only after that. A missing
          // preference, a missing sidecar or a difference between them yields an empty copy.
          if (!persisted || !sidecar || *persisted != *sidecar) return {};
          if (!fileMatchesManifest(candidate, *persisted)) return {};
          return {{true, absolute, persisted}};
        },
        scheduler_);
    return checking.chain([this, persisted](const CacheCheck& found) {
      if (!found.commitInterrupted) return Future<PdfLocalCopy>::ready(found.copy);
      // The book is reported only after its records are complete; if that fails, an empty copy is
      // returned although the PDF itself matched.
      return attempt<Unit>([&] {
               return completeInterruptedCommit(*found.copy.manifest, persisted);
             })
          .chain([copy = found.copy](const Unit&) { return Future<PdfLocalCopy>::ready(copy); },
                 [](std::exception_ptr error) {
                   logPdfDownloadError("completing an interrupted update failed: " +
                                       errorText(error));
                   // Downloaded and committed again.
                   return Future<PdfLocalCopy>::ready(PdfLocalCopy{});
                 });
    });
  });
}

Future<Unit> PdfCacheCommit::completeInterruptedCommit(
    PdfDownloadManifest manifest, std::optional<PdfDownloadManifest> persisted) {
  logPdfDownloadEvent("Completing the interrupted update of " + config_.pdfFileName);
  // A missing or older preference differs from the manifest and is written. If the crash came
  // after the preference was stored, they are equal and only the rename remains.
  auto persisting = persisted != manifest ? _persistManifest(manifest) : readyUnit();
  return persisting.chain([this](const Unit&) {
    const std::string sidecar =
        (fs::path(supportDirectoryPath()) / "pdf" / config_.manifestFileName).string();
    return runInBackground([sidecar] { renameFile(pendingSidecarPath(sidecar), sidecar); },
                           scheduler_);
  });
}

Future<std::string> PdfCacheCommit::ensureDirectory() {
  return attempt<std::string>([this] {
    const std::string supportDirectory = supportDirectoryPath();
    return runInBackground([supportDirectory] { return ensurePdfCacheDirectory(supportDirectory); },
                           scheduler_);
  });
}

Future<Unit> PdfCacheCommit::placeVerifiedCopy(std::string temporaryPath,
                                               std::string cacheDirectory,
                                               PdfDownloadManifest manifest) {
  // The new manifest goes down first, under its pending name: whatever moment a crash picks, the
  // next start finds a PDF that matches either it or the committed manifest.
  logPdfDownloadEvent("Saving " + config_.pdfFileName + " into " + cacheDirectory);
  const std::string target = pdfPathIn(cacheDirectory);
  const std::string pending = pendingManifestPathIn(cacheDirectory);
  // Copied so that the worker does not reach through `this` for it.
  const auto observe = collaborators_.commitStepObserver;  // called on the worker
  return runInBackground(
      [observe, temporaryPath, target, pending, manifest] {
        // If this write throws, the rename below is not reached and the old PDF stays in place.
        writeManifestSidecar(pending, manifest);
        observe(PdfCommitStep::pendingSidecarWritten);
        // From here on the old book is gone, and the pending manifest is the only record that
        // describes the file on disk.
        renameFile(temporaryPath, target);
        observe(PdfCommitStep::pdfReplaced);
      },
      scheduler_);
}

Future<Unit> PdfCacheCommit::_persistManifest(const PdfDownloadManifest& manifest) {
  return attempt<Unit>([&] {
           return collaborators_.preferenceStringWriter(config_.manifestPreferenceKey,
                                                        manifest.toJsonText());
         })
      .chain([](const Unit&) { return readyUnit(); },
             [](std::exception_ptr) {
               // Whatever the writer failed with becomes this one error type, which `commit` then
               // hands on inside a ManifestPersistenceException.
               return Future<Unit>::failed(
                   std::make_exception_ptr(FileSystemException("Could not persist PDF manifest.")));
             });
}

Future<Unit> PdfCacheCommit::commit(PdfDownloadManifest manifest, std::string pdfPath) {
  const std::string sidecar = (fs::path(pdfPath).parent_path() / config_.manifestFileName).string();
  // Needs the pending sidecar from `placeVerifiedCopy`, since the rename below consumes it.
  // Storing the preference first is recoverable: a crash between the two steps leaves a pending
  // manifest that matches the PDF, and `readLocalCopy` finishes the job.
  return _persistManifest(manifest)
      .chain([this, sidecar](const Unit&) {
        collaborators_.commitStepObserver(PdfCommitStep::preferenceStored);
        // The pending manifest, written before the PDF was replaced, becomes the sidecar in one
        // step.
        return runInBackground([sidecar] { renameFile(pendingSidecarPath(sidecar), sidecar); },
                               scheduler_);
      })
      .chain([this](const Unit&) {
        collaborators_.commitStepObserver(PdfCommitStep::committed);
        return readyUnit();
      })
      .chain([](const Unit&) { return readyUnit(); },
             [this, pdfPath](std::exception_ptr error) {
               // A failure in any step above ends here. The copy is discarded before the error is
               // reported, so the caller does not act while a half-committed book is still being
               // removed.
               return discardUncommittedCopy(pdfPath).chain([this, error](const Unit&) {
                 return Future<Unit>::failed(std::make_exception_ptr(
                     ManifestPersistenceException(config_.manifestNotPersistedMessage, error)));
               });
             });
}

Future<Unit> PdfCacheCommit::discardUncommittedCopy(std::string pdfPath) {
  const std::string supportDirectory = supportDirectoryPath();
  const std::string manifestFileName = config_.manifestFileName;
  auto deleting = runInBackground(
      [pdfPath, supportDirectory, manifestFileName] {
        // The previous PDF was already replaced, so there is nothing to go back to; the book and
        // its records are all removed.
        deleteFileQuietly(pdfPath);
        const fs::path besideFile = fs::path(pdfPath).parent_path() / manifestFileName;
        deleteFileQuietly(besideFile.string());
        deleteFileQuietly(pendingSidecarPath(besideFile.string()));
        const fs::path inCache = fs::path(supportDirectory) / "pdf" / manifestFileName;
        // Normalizing first makes "/a/./pdf/m.json" and "/a/pdf/m.json" count as one file. The
        // second deletion matters only when the PDF lay outside the cache folder.
        if (inCache.lexically_normal() != besideFile.lexically_normal()) {
          deleteFileQuietly(inCache.string());
        }
      },
      scheduler_);
  // Clean-up errors are swallowed: the cache is already invalid without its manifest.
  return deleting
      .chain([this](const Unit&) { return preferences_.remove(config_.manifestPreferenceKey); })
      .chain([](const Unit&) { return readyUnit(); },
             [](std::exception_ptr) { return readyUnit(); });
}

}  // namespace vv
