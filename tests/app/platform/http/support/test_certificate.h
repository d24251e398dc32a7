/*
 * Generates a P-256 key, builds a certificate around it and signs it with that same key, so a
 * client can be given the certificate as its own trust anchor. A server takes the key and
 * certificate pointers, while writePem() hands the certificate to the client side as a file. The
 * order in the constructor matters: the public key goes in before the extension that hashes it,
 * and the signature comes last because it covers everything else.
 */
#pragma once
// Self-signed certificates for loopback HTTPS servers in tests, made on the spot with OpenSSL.

#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace vv::testing {

// A key and a certificate for 127.0.0.1 and localhost, valid from an hour ago for a day.
class TestCertificate {
 public:
  explicit TestCertificate(const std::string& commonName = "Velvarine Test") {
    key_.reset(EVP_EC_gen("P-256"));
    if (!key_) throw std::runtime_error("EC key generation failed");
    cert_.reset(X509_new());
    X509* cert = cert_.get();
    // Version numbers count from zero, so 2 means X.509 v3, which extensions require.
    X509_set_version(cert, 2);
    // Shared by all instances, so certificates with the same issuer name still differ in serial
    // number; the first gets 1001.
    static long serial = 1000;
    ASN1_INTEGER_set(X509_get_serialNumber(cert), ++serial);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key_.get());
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1,
                               0);
    X509_set_issuer_name(cert, name);
    // CA:TRUE together with keyCertSign lets the certificate act as the issuer of itself.
    addExtension(NID_basic_constraints, "critical,CA:TRUE");
    addExtension(NID_key_usage, "critical,digitalSignature,keyCertSign");
    addExtension(NID_ext_key_usage, "serverAuth");
    addExtension(NID_subject_key_identifier, "hash");
    // Clients match the host against these entries, and an address in a URL needs an IP entry
    // rather than a DNS one.
    addExtension(NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    if (!X509_sign(cert, key_.get(), EVP_sha256())) throw std::runtime_error("signing failed");
  }

  // Both pointers stay owned by this object and must not be freed by the caller.
  X509* certificate() const { return cert_.get(); }
  EVP_PKEY* key() const { return key_.get(); }

  // Writes the certificate as PEM (for CURLOPT_CAINFO) and returns the path.
  std::string writePem(const std::string& path) const {
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) throw std::runtime_error("cannot write " + path);
    PEM_write_X509(file, cert_.get());
    std::fclose(file);
    return path;
  }

 private:
  void addExtension(int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Issuer and subject are the same certificate; "hash" takes the subject's public key from this
    // context.
    X509V3_set_ctx(&ctx, cert_.get(), cert_.get(), nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) throw std::runtime_error("bad extension");
    // X509_add_ext() stores a copy, so the extension made here still has to be freed.
    X509_add_ext(cert_.get(), ext, -1);
    X509_EXTENSION_free(ext);
  }

  struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
  };
  struct CertFree {
    void operator()(X509* c) const { X509_free(c); }
  };
  std::unique_ptr<EVP_PKEY, KeyFree> key_;
  std::unique_ptr<X509, CertFree> cert_;
};

}  // namespace vv::testing
