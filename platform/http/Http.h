// The HTTP service: one GET of an http:// or https:// address, its body handed to a sink as it
// arrives. https always verifies the server's certificate and its name against the system's
// certificate authorities, and asks no one for anything. Redirects are followed within the
// schemes: an http address may be redirected to https, an https address only to https (never
// down to plain http), and another scheme is refused. Connect and idle times are bounded, and so
// is the body. Failures carry the handheld Internet library's error numbers, which the engine
// shows.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

// Error numbers of a failed GET.
constexpr int kHttpErrorTimeout = 12002;        // no answer, or no byte for the idle time
constexpr int kHttpErrorScheme = 12006;         // not http or https, or redirected out of them
constexpr int kHttpErrorNameNotResolved = 12007;
constexpr int kHttpErrorCannotConnect = 12029;
constexpr int kHttpErrorConnectionAborted = 12030;  // the transfer broke off
constexpr int kHttpErrorTooLarge = 12031;       // the body or the headers passed their size limit
constexpr int kHttpErrorSink = 12032;           // the sink refused bytes
constexpr int kHttpErrorCancelled = 12017;      // the progress callback asked to stop
constexpr int kHttpErrorCertificateDate = 12037;       // https: the certificate expired or is not yet valid
constexpr int kHttpErrorCertificateName = 12038;       // https: the certificate names another host
constexpr int kHttpErrorCertificateAuthority = 12045;  // https: no trusted authority signed the certificate
constexpr int kHttpErrorSecureFailure = 12157;         // https: no secure channel could be made

// Limits of one GET.
struct HttpLimits {
    long connectTimeoutMs = 20000;  // to have a connection
    long idleTimeoutMs = 30000;     // with no byte received
    uint64_t maxBytes = uint64_t(64) << 20;  // of the body
    uint64_t maxHeaderBytes = 16 * 1024;     // of the header lines of all the answers
    long maxRedirects = 5;
};

// Takes n bytes of the body; false stops the transfer.
using HttpSink = bool (*)(void* context, const void* data, size_t n);
// Told the bytes received and the announced length (0 when none); false cancels.
using HttpProgress = bool (*)(void* context, uint64_t received, uint64_t total);

// Told each header line of each answer (a redirect's too), with its line end; the status line
// begins each answer's lines. false stops the transfer.
using HttpHeaderLine = bool (*)(void* context, const char* line, size_t n);

// What a GET says of itself and whom it tells the headers.
struct HttpOptions {
    const char* userAgent = nullptr;  // the User-Agent header; null or empty: none
    HttpHeaderLine header = nullptr;  // may be null
    void* headerContext = nullptr;
};

// The outcome of a GET.
struct HttpResult {
    bool ok = false;          // the body arrived whole (whatever the status code)
    bool answered = false;    // a response began: a failure happened while reading it
    int error = 0;            // one of kHttpError*, 0 on success
    long status = 0;          // the response's status code
    uint64_t bytes = 0;       // body bytes handed to the sink
};

// GETs url (which must start with "http://" or "https://") directly, through no proxy, handing
// the body to sink; progress may be null.
HttpResult HttpGet(const char* url, const HttpLimits& limits, HttpSink sink, void* sinkContext,
                   HttpProgress progress, void* progressContext, const HttpOptions& options = HttpOptions());

// A transport that stands in for the network (tests); null in the program.
using HttpTransport = HttpResult (*)(const char* url, const HttpLimits& limits, HttpSink sink, void* sinkContext,
                                     HttpProgress progress, void* progressContext, const HttpOptions& options);
// Installs a transport (null: the network again); returns the previous one.
HttpTransport InstallHttpTransport(HttpTransport transport);

// Makes https trust only the certificate authorities of one PEM file in place of the system's
// store (tests that serve https with an authority of their own); null or empty: the system's
// store again. Verification stays on either way.
void SetHttpsTrustFile(const char* pemFile);

}  // namespace plat
