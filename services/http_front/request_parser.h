#pragma once
// Parses one request with Beast's HTTP/1 parser, keeping only what the front needs and
// checking the front's limits as the bytes come.
#include "http_front/http_front.h"

#include <boost/beast/http/basic_parser.hpp>

#include <string>

namespace http_front {

// Why a request was refused; `status` is the reply's.
struct Refusal {
    int status = 0;
    const char* reason = "";
};

class RequestParser : public boost::beast::http::basic_parser<true> {
public:
    explicit RequestParser(const Limits& limits);

    const std::string& method() const { return method_; }
    const std::string& target() const { return target_; }
    const std::string& contentType() const { return contentType_; }
    const std::string& body() const { return body_; }
    int version() const { return version_; }
    // The client waits for "100 Continue" before it sends the body.
    bool expectsContinue() const { return expectsContinue_; }

    // The refusal of a failed put(): set by the checks below or mapped from Beast's error.
    Refusal RefusalFor(const boost::beast::error_code& error) const;

private:
    using string_view = boost::beast::string_view;
    using field = boost::beast::http::field;
    using error_code = boost::beast::error_code;

    void on_request_impl(boost::beast::http::verb, string_view method, string_view target,
                         int version, error_code& ec) override;
    void on_response_impl(int, string_view, int, error_code& ec) override;
    void on_field_impl(field name, string_view nameText, string_view value,
                       error_code& ec) override;
    void on_header_impl(error_code& ec) override;
    void on_body_init_impl(const boost::optional<std::uint64_t>& length, error_code& ec) override;
    std::size_t on_body_impl(string_view body, error_code& ec) override;
    void on_chunk_header_impl(std::uint64_t size, string_view extensions, error_code& ec) override;
    std::size_t on_chunk_body_impl(std::uint64_t remain, string_view body,
                                   error_code& ec) override;
    void on_finish_impl(error_code& ec) override;

    void Fail(error_code& ec, int status, const char* reason);

    const Limits& limits_;
    std::string method_;
    std::string target_;
    std::string contentType_;
    std::string body_;
    int version_ = 11;
    bool expectsContinue_ = false;
    std::size_t fields_ = 0;
    Refusal refusal_;
};

}  // namespace http_front
