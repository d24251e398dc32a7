/*
 * Rethrows the stored exception to find its type. Thrown strings are returned as they are, and a
 * null `const char*` gets the fallback text.
 */
#include "base/error_text.h"

namespace vv {

std::string errorText(std::exception_ptr error) {
  if (!error) return "Unknown error";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (const std::string& s) {
    return s;
  } catch (const char* s) {
    return s ? s : "Unknown error";
  } catch (...) {
    return "Unknown error";
  }
}

std::string errorText(const std::exception& error) {
  return error.what();
}

}  // namespace vv
