// A stand-in for the network in tests: while it lives, HttpGet answers from its table of
// addresses instead of connecting, and counts the requests.
#pragma once

#include <map>
#include <string>

#include "platform/http/Http.h"

namespace plat {

class HttpFake {
public:
    // Installs itself (one at a time).
    HttpFake();
    // Puts the network back.
    ~HttpFake();
    HttpFake(const HttpFake&) = delete;
    HttpFake& operator=(const HttpFake&) = delete;

    // url answers body (in pieces of piece bytes, progress told after each).
    void Serve(const std::string& url, const std::string& body, size_t piece = 4096);
    // url fails with error after sending the first sent bytes of body (answered when sent > 0).
    void Fail(const std::string& url, int error, const std::string& body = std::string(), size_t sent = 0);
    // Requests made so far.
    int Requests() const { return requests; }

private:
    struct Answer {
        std::string body;
        size_t piece = 4096;
        int error = 0;
        size_t sent = 0;
    };
    static HttpResult Transport(const char* url, const HttpLimits& limits, HttpSink sink, void* sinkContext,
                                HttpProgress progress, void* progressContext, const HttpOptions& options);
    std::map<std::string, Answer> answers;
    int requests = 0;
    HttpTransport previous;
};

}  // namespace plat
