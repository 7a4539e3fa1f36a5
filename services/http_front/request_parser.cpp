/*
 * Checks one request while Beast's parser hands over its pieces: the request line, each field, the
 * announced length, then body or chunk bytes. A check that fails goes through Fail, which records
 * status and reason and sets the error that stops the parser. The caller then asks RefusalFor,
 * which prefers that record and otherwise maps Beast's own error.
 */
#include "http_front/request_parser.h"

#include <boost/beast/core/string.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/rfc7230.hpp>

namespace http_front {

namespace http = boost::beast::http;

namespace {

// Only picks the refusal for an unsupported transfer coding: 415 for these names, 400 for anything
// else.
bool IsCompression(boost::beast::string_view coding) {
    for (const char* name : {"gzip", "x-gzip", "deflate", "compress", "x-compress", "br", "zstd"}) {
        if (boost::beast::iequals(coding, name)) return true;
    }
    return false;
}

}  // namespace

// limits_ is a reference, so the Limits passed in must outlive the parser. Beast measures the head
// as a whole; the callbacks below only measure the request line and count fields.
RequestParser::RequestParser(const Limits& limits) : limits_(limits) {
    header_limit(static_cast<std::uint32_t>(limits_.maxHeaderBytes));
    body_limit(static_cast<std::uint64_t>(limits_.maxBody));
}

// The error code only has to stop the parser; the status and reason for the client travel in
// refusal_.
void RequestParser::Fail(error_code& ec, int status, const char* reason) {
    refusal_ = {status, reason};
    ec = http::error::bad_value;
}

// A status of 0 means that no check here has failed, so the error came from Beast.
Refusal RequestParser::RefusalFor(const boost::beast::error_code& error) const {
    if (refusal_.status != 0) return refusal_;
    if (error == http::error::header_limit) return {431, "Request header fields too large"};
    if (error == http::error::body_limit) return {413, "Request body too large"};
    if (error == http::error::bad_content_length) {
        return {400, "Conflicting or malformed Content-Length"};
    }
    if (error == http::error::bad_transfer_encoding) {
        return {400, "Conflicting or repeated Transfer-Encoding"};
    }
    if (error == http::error::bad_version) return {505, "HTTP version not supported"};
    return {400, "Malformed request"};
}

void RequestParser::on_request_impl(http::verb, string_view method, string_view target,
                                    int version, error_code& ec) {
    // "METHOD SP target SP HTTP/1.1"
    if (method.size() + target.size() + 10 > limits_.maxRequestLine) {
        return Fail(ec, 431, "Request line too long");
    }
    method_.assign(method.data(), method.size());
    target_.assign(target.data(), target.size());
    version_ = version;
}

void RequestParser::on_response_impl(int, string_view, int, error_code& ec) {
    ec = http::error::bad_method;
}

// Counts each field line, repeated names included: with a limit of 64 the 65th is refused.
void RequestParser::on_field_impl(field name, string_view, string_view value, error_code& ec) {
    if (++fields_ > limits_.maxHeaderCount) return Fail(ec, 431, "Too many header fields");
    if (name == field::content_type) {
        if (!contentType_.empty()) return Fail(ec, 400, "Content-Type given twice");
        contentType_.assign(value.data(), value.size());
        if (contentType_.empty()) contentType_ = " ";  // present but empty: never a form
    } else if (name == field::expect) {
        expectsContinue_ = boost::beast::iequals(value, "100-continue");
    } else if (name == field::content_encoding) {
        for (const auto coding : http::token_list{value}) {
            if (!boost::beast::iequals(coding, "identity")) {
                return Fail(ec, 415, "Encoded bodies are not accepted");
            }
        }
    } else if (name == field::transfer_encoding) {
        // An empty value leaves this at 0 and "chunked, chunked" makes it 2; both are refused.
        int chunked = 0;
        for (const auto coding : http::token_list{value}) {
            if (boost::beast::iequals(coding, "chunked")) {
                ++chunked;
            } else if (IsCompression(coding)) {
                return Fail(ec, 415, "Compressed bodies are not accepted");
            } else {
                return Fail(ec, 400, "Unknown transfer coding");
            }
        }
        if (chunked != 1) return Fail(ec, 400, "Malformed Transfer-Encoding");
    }
}

void RequestParser::on_header_impl(error_code&) {}

// A chunked body has no length here and is measured chunk by chunk instead. The check comes before
// reserve, so a client cannot make the parser reserve more than maxBody.
void RequestParser::on_body_init_impl(const boost::optional<std::uint64_t>& length, error_code& ec) {
    if (length && *length > limits_.maxBody) return Fail(ec, 413, "Request body too large");
    if (length) body_.reserve(static_cast<std::size_t>(*length));
}

std::size_t RequestParser::on_body_impl(string_view body, error_code& ec) {
    // Checked before the append, so body_ never grows past maxBody.
    if (body_.size() + body.size() > limits_.maxBody) {
        Fail(ec, 413, "Request body too large");
        return 0;
    }
    body_.append(body.data(), body.size());
    return body.size();
}

void RequestParser::on_chunk_header_impl(std::uint64_t size, string_view, error_code& ec) {
    // The subtraction cannot wrap, because on_body_impl keeps body_ within maxBody. With a limit
    // of 16384 and 16000 bytes held, a chunk of 384 passes and one of 385 is refused before its
    // data is read.
    if (size > limits_.maxBody - body_.size()) return Fail(ec, 413, "Request body too large");
}

std::size_t RequestParser::on_chunk_body_impl(std::uint64_t, string_view body, error_code& ec) {
    return on_body_impl(body, ec);
}

void RequestParser::on_finish_impl(error_code&) {}

}  // namespace http_front
