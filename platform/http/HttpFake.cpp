/*
 * Answers GETs from a table keyed by the exact address. The constructor installs the static
 * Transport and keeps the transport it displaced, which the destructor puts back. Transport has no
 * object of its own, so it finds the table and the request count through Current.
 */
#include "platform/http/HttpFake.h"

#include <algorithm>

namespace plat {

namespace {

HttpFake* Current = nullptr;

}  // namespace

HttpFake::HttpFake() : previous(InstallHttpTransport(&HttpFake::Transport)) { Current = this; }

HttpFake::~HttpFake()
{
    InstallHttpTransport(previous);
    Current = nullptr;
}

void HttpFake::Serve(const std::string& url, const std::string& body, size_t piece)
{
    // A piece of 0 becomes 1, since the loop in Transport advances by it and would otherwise never
    // end.
    answers[url] = Answer{body, std::max<size_t>(piece, 1), 0, body.size()};
}

void HttpFake::Fail(const std::string& url, int error, const std::string& body, size_t sent)
{
    answers[url] = Answer{body, 4096, error, std::min(sent, body.size())};
}

HttpResult HttpFake::Transport(const char* url, const HttpLimits& limits, HttpSink sink, void* sinkContext,
                               HttpProgress progress, void* progressContext, const HttpOptions& /*options*/)
{
    HttpResult r;
    ++Current->requests;
    const auto it = Current->answers.find(url ? url : "");
    if (it == Current->answers.end()) {
        r.error = kHttpErrorNameNotResolved;
        return r;
    }
    const Answer& a = it->second;
    r.status = 200;
    r.answered = a.error == 0 || a.sent > 0;
    for (size_t at = 0; at < a.sent; at += a.piece) {
        // The last piece may be short: 10000 bytes in pieces of 4096 go out as 4096, 4096 and
        // 1808.
        const size_t n = std::min(a.piece, a.sent - at);
        if (r.bytes + n > limits.maxBytes) {
            r.error = kHttpErrorTooLarge;
            return r;
        }
        if (!sink(sinkContext, a.body.data() + at, n)) {
            r.error = kHttpErrorSink;
            return r;
        }
        r.bytes += n;
        if (progress && !progress(progressContext, r.bytes, a.body.size())) {
            r.error = kHttpErrorCancelled;
            return r;
        }
    }
    // A failure set by Fail shows only after its bytes went out; a limit, sink or progress stop
    // returns earlier with its own error.
    r.error = a.error;
    r.ok = a.error == 0;
    return r;
}

}  // namespace plat
