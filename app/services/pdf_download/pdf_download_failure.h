#pragma once
// Kinds of download failure. Declaration order matters: the status page maps the index to a text.

namespace vv {

enum class PdfDownloadFailure { noConnection, certificate, server, invalidFile, storage, unknown };

}  // namespace vv
