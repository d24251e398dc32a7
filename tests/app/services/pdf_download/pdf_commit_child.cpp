// A program that refreshes the handbook's cache and kills itself (SIGKILL, as a crash or a power
// cut would end it) when the commit reaches a given step. Used by pdf_download_crash_test.cpp.
//
//   pdf_commit_child <support directory> <preferences file> <download host> <step number>
//
// Exits with 0 when the refresh ended without reaching the step, 2 on wrong arguments.

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "app/services/pdf_download/pdf_download_service.h"
#include "base/manual_scheduler.h"

int main(int argc, char** argv) {
  using namespace vv;
  if (argc != 5) return 2;
  const std::string supportDirectory = argv[1];
  const int stopAt = std::atoi(argv[4]);

  ManualScheduler scheduler;
  Scheduler::setInstance(&scheduler);
  auto preferences = FilePreferencesStore::open(argv[2]);
  PdfDownloadCollaborators collaborators;
  collaborators.applicationSupportDirectoryProvider = [supportDirectory] {
    return supportDirectory;
  };
  collaborators.bookOpenCheck = [](const std::string&) {};  // the served book is stand-in bytes
  collaborators.commitStepObserver = [stopAt](PdfCommitStep step) {
    if (static_cast<int>(step) == stopAt) ::raise(SIGKILL);
  };
  PdfDownloadService service(*preferences, PdfDocumentConfig::handbook(argv[3]), scheduler,
                             collaborators);
  auto refreshed = service.refreshInBackground();
  if (!scheduler.runUntil([&] { return refreshed.isDone(); }, std::chrono::seconds(60))) return 3;
  return 0;
}
