#pragma once
// Stands in for the desktop's URL launcher plug-in: records what it is asked and answers as told.

#include <stdexcept>
#include <string>
#include <vector>

#include "base/future.h"
#include "plugins/api/url_launcher.h"

namespace vv::test {

class TestUrlLauncher : public UrlLauncher {
 public:
  Future<bool> canLaunch(const std::string& url) override {
    asked.push_back(url);
    if (failCanLaunch)
      return Future<bool>::failed(std::make_exception_ptr(std::runtime_error("no portal")));
    return Future<bool>::ready(canLaunchAnswer);
  }
  Future<bool> launch(const std::string& url) override {
    launched.push_back(url);
    if (failLaunch)
      return Future<bool>::failed(std::make_exception_ptr(std::runtime_error("no portal")));
    return Future<bool>::ready(launchAnswer);
  }
  bool canLaunchAnswer = true;
  bool launchAnswer = true;
  bool failCanLaunch = false;
  bool failLaunch = false;
  std::vector<std::string> asked, launched;
};

}  // namespace vv::test
