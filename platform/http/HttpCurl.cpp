#include <curl/curl.h>

#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/http/Http.h"

namespace plat {

namespace {

std::atomic<HttpTransport> Transport{nullptr};

struct Transfer {
    const HttpLimits* limits;
    HttpSink sink;
    void* sinkContext;
    HttpProgress progress;
    void* progressContext;
    uint64_t bytes = 0;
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

int ErrorOf(CURLcode code)
{
    switch (code) {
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

HttpResult HttpGet(const char* url, const HttpLimits& limits, HttpSink sink, void* sinkContext, HttpProgress progress,
                   void* progressContext)
{
    if (const HttpTransport t = Transport.load()) return t(url, limits, sink, sinkContext, progress, progressContext);
    HttpResult r;
    if (!url || !sink || std::strncmp(url, "http://", 7) != 0) {
        r.error = kHttpErrorScheme;
        return r;
    }
    InitOnce();
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = kHttpErrorConnectionAborted;
        return r;
    }
    Transfer t{&limits, sink, sinkContext, progress, progressContext};
    curl_easy_setopt(curl, CURLOPT_URL, url);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http");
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
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    curl_easy_cleanup(curl);
    r.bytes = t.bytes;
    r.ok = code == CURLE_OK;
    if (!r.ok) r.error = t.error ? t.error : code == CURLE_FILESIZE_EXCEEDED ? kHttpErrorTooLarge : ErrorOf(code);
    r.answered = r.status > 0 && r.error != kHttpErrorScheme;
    return r;
}

}  // namespace plat
