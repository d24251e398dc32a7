/*
 * Sorts libcurl result codes into the few error kinds with a single switch that keeps no state.
 */
#include "app/platform/http/curl_errors.h"

namespace vv {

HttpErrorKind classifyCurlCode(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_INTERFACE_FAILED:
      return HttpErrorKind::socket;

    // Covers failed verification of the peer as well as local trouble with certificates, ciphers
    // or the TLS engine.
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
    case CURLE_USE_SSL_FAILED:
      return HttpErrorKind::tls;

    case CURLE_OPERATION_TIMEDOUT:
      return HttpErrorKind::timeout;

    // An empty or truncated reply counts here and not as a socket error, since the connection
    // itself had worked.
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP_RETURNED_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_TOO_MANY_REDIRECTS:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_HTTP3:
    case CURLE_QUIC_CONNECT_ERROR:
      return HttpErrorKind::protocol;

    case CURLE_ABORTED_BY_CALLBACK:
      return HttpErrorKind::aborted;

    // Codes not listed above end here, for example CURLE_OUT_OF_MEMORY and CURLE_WRITE_ERROR, and
    // so does CURLE_OK, so rule out success before calling.
    default:
      return HttpErrorKind::other;
  }
}

}  // namespace vv
