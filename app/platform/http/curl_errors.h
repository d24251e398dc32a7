#pragma once
// How libcurl's result codes map onto the error kinds callers react to.

#include <curl/curl.h>

#include "app/platform/http/http_error.h"

namespace vv {

HttpErrorKind classifyCurlCode(CURLcode code);

}  // namespace vv
