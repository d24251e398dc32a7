#pragma once
// The About dialog's texts from the installed data: the terms of use and the program's licence,
// and the licences of the linked libraries (licenses/index.json, collected at build time),
// read and tidied on a worker. Results arrive on the UI thread.

#include <string>
#include <utility>
#include <vector>

#include "app/widgets/about/about_texts.h"
#include "base/future.h"
#include "base/scheduler.h"

namespace vv {

// (terms of use, licence); fails when either cannot be read.
Future<std::pair<std::string, std::string>> loadLegalTexts(
    Scheduler& scheduler = Scheduler::instance());

// Every entry of the collected licences, in their order, tidied (tidyLicenseEntry). A listed
// file that cannot be read is left out; a missing or unreadable index fails.
Future<std::vector<LicenseEntry>> loadAppLicenses(Scheduler& scheduler = Scheduler::instance());

}  // namespace vv
