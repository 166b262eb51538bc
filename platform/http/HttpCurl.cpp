#include <curl/curl.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/http/Http.h"

namespace plat {

namespace {

std::atomic<HttpTransport> Transport{nullptr};

// The authorities https trusts in place of the system's store; empty: the system's.
std::mutex TrustLock;
std::string TrustFile;

// OpenSSL's verification results that tell why a certificate was refused. libcurl checks the
// name itself once OpenSSL has accepted the chain, so a wrong name leaves the result at OpenSSL's
// "ok" or at the "not yet verified" that libcurl starts from.
constexpr long kX509Ok = 0;
constexpr long kX509NotVerified = 1;
constexpr long kX509NotYetValid = 9;
constexpr long kX509Expired = 10;
constexpr long kX509HostnameMismatch = 62;
constexpr long kX509IpAddressMismatch = 64;

struct Transfer {
    const HttpLimits* limits;
    HttpSink sink;
    void* sinkContext;
    HttpProgress progress;
    void* progressContext;
    const HttpOptions* options;
    uint64_t bytes = 0;
    uint64_t headerBytes = 0;
    int error = 0;  // set by the callbacks
};

size_t OnData(char* data, size_t size, size_t count, void* user)
{
    Transfer& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t.bytes + n > t.limits->maxBytes) {
        t.error = kHttpErrorTooLarge;
        return 0;
    }
    if (!t.sink(t.sinkContext, data, n)) {
        t.error = kHttpErrorSink;
        return 0;
    }
    t.bytes += n;
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user)
{
    Transfer& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    t.headerBytes += n;
    if (t.headerBytes > t.limits->maxHeaderBytes) {
        t.error = kHttpErrorTooLarge;
        return 0;
    }
    if (t.options->header && !t.options->header(t.options->headerContext, data, n)) {
        t.error = kHttpErrorSink;
        return 0;
    }
    return n;
}

int OnProgress(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t)
{
    Transfer& t = *static_cast<Transfer*>(user);
    if (total > 0 && uint64_t(total) > t.limits->maxBytes) {
        t.error = kHttpErrorTooLarge;
        return 1;
    }
    if (t.progress && !t.progress(t.progressContext, uint64_t(received), uint64_t(total > 0 ? total : 0))) {
        t.error = kHttpErrorCancelled;
        return 1;
    }
    return 0;
}

// Why the server's certificate was refused, from OpenSSL's verification result.
int CertificateError(long verifyResult)
{
    switch (verifyResult) {
    case kX509Ok:
    case kX509NotVerified:
    case kX509HostnameMismatch:
    case kX509IpAddressMismatch: return kHttpErrorCertificateName;
    case kX509NotYetValid:
    case kX509Expired: return kHttpErrorCertificateDate;
    default: return kHttpErrorCertificateAuthority;
    }
}

int ErrorOf(CURLcode code, long verifyResult)
{
    switch (code) {
    case CURLE_PEER_FAILED_VERIFICATION: return CertificateError(verifyResult);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE: return kHttpErrorSecureFailure;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return kHttpErrorNameNotResolved;
    case CURLE_COULDNT_CONNECT: return kHttpErrorCannotConnect;
    case CURLE_OPERATION_TIMEDOUT: return kHttpErrorTimeout;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return kHttpErrorScheme;
    default: return kHttpErrorConnectionAborted;
    }
}

void InitOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpTransport InstallHttpTransport(HttpTransport transport) { return Transport.exchange(transport); }

void SetHttpsTrustFile(const char* pemFile)
{
    const std::lock_guard<std::mutex> lock(TrustLock);
    TrustFile = pemFile ? pemFile : "";
}

HttpResult HttpGet(const char* url, const HttpLimits& limits, HttpSink sink, void* sinkContext, HttpProgress progress,
                   void* progressContext, const HttpOptions& options)
{
    if (const HttpTransport t = Transport.load())
        return t(url, limits, sink, sinkContext, progress, progressContext, options);
    HttpResult r;
    // The scheme is told case-sensitively, as the handheld's client tells it.
    const bool seguro = url && std::strncmp(url, "https://", 8) == 0;
    if (!url || !sink || (!seguro && std::strncmp(url, "http://", 7) != 0)) {
        r.error = kHttpErrorScheme;
        return r;
    }
    InitOnce();
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = kHttpErrorConnectionAborted;
        return r;
    }
    Transfer t{&limits, sink, sinkContext, progress, progressContext, &options};
    curl_easy_setopt(curl, CURLOPT_URL, url);
    // An https address stays secure through its redirects; an http one may become secure.
    const char* const esquemas = seguro ? "https" : "http,https";
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, esquemas);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, esquemas);
    // The server's chain and its name are always checked; no .netrc or other store of
    // credentials is read.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_NETRC, long(CURL_NETRC_IGNORED));
    // Direct: no proxy, whatever the environment names.
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    if (options.userAgent && *options.userAgent) curl_easy_setopt(curl, CURLOPT_USERAGENT, options.userAgent);
    {
        const std::lock_guard<std::mutex> lock(TrustLock);
        if (!TrustFile.empty()) {
            curl_easy_setopt(curl, CURLOPT_CAINFO, TrustFile.c_str());
            curl_easy_setopt(curl, CURLOPT_CAPATH, static_cast<char*>(nullptr));
        }
    }
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    // Idle: under one byte per second for the idle time ends the transfer.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, (limits.idleTimeoutMs + 999) / 1000);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxBytes));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    long verificacion = 0;
    curl_easy_getinfo(curl, CURLINFO_SSL_VERIFYRESULT, &verificacion);
    curl_easy_cleanup(curl);
    r.bytes = t.bytes;
    r.ok = code == CURLE_OK;
    if (!r.ok)
        r.error = t.error                          ? t.error
                  : code == CURLE_FILESIZE_EXCEEDED ? kHttpErrorTooLarge
                                                    : ErrorOf(code, verificacion);
    r.answered = r.status > 0 && r.error != kHttpErrorScheme;
    return r;
}

}  // namespace plat
