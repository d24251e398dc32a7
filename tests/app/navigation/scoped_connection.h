#pragma once
// Disconnects a sigc++ connection when the test scope ends (sigc++ 2 has no scoped connection).

#include <sigc++/sigc++.h>

namespace vv::testing {

class ScopedConnection {
 public:
  ScopedConnection(sigc::connection connection) : connection_(connection) {}  // NOLINT
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  ~ScopedConnection() { connection_.disconnect(); }

 private:
  sigc::connection connection_;
};

}  // namespace vv::testing
