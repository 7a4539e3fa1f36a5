/*
 * Formats one text line per request and sends it to stderr or to a file. Write builds the line on
 * the calling thread before taking the lock, then either prints it or appends it to a shared
 * buffer. For a file, FlushLoop swaps that buffer out under the same lock and does the slow
 * writing with the lock released. The destructor asks the loop for a last round and waits for it
 * before closing the file.
 */
#include "score/access_log.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <stdexcept>

namespace score {

namespace {

// Paths are client input: keep the line one line and bounded.
std::string Printable(std::string_view text) {
    if (text.empty()) return "-";  // a request refused before its request line was read
    std::string out;
    for (char c : text.substr(0, 200)) {
        const auto byte = static_cast<unsigned char>(c);
        // Spaces are replaced too, since they separate the fields of a line. The test uses the
        // unsigned value because a signed char would make UTF-8 bytes negative and turn them into
        // question marks.
        out.push_back(byte < 0x21 || byte == 0x7F ? '?' : c);
    }
    return out;
}

}  // namespace

AccessLog::AccessLog(const std::string& target) {
    // file_ stays null here, which is what makes Write return at once.
    if (target == "off") return;
    if (target == "-" || target.empty()) {
        file_ = stderr;
        return;
    }
    file_ = std::fopen(target.c_str(), "a");
    if (!file_) throw std::runtime_error("cannot open access log " + target);
    owned_ = true;
    // Started last, because the loop uses file_ as soon as it has lines to write.
    flusher_ = std::thread([this] { FlushLoop(); });
}

AccessLog::~AccessLog() {
    if (!owned_) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock so that the flusher cannot check the flag, miss the change and then
        // sleep through the notification.
        stopping_ = true;
    }
    wake_.notify_all();
    flusher_.join();
    std::fclose(file_);
}

void AccessLog::FlushLoop() {
    std::string writing;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait_for(lock, kFlushEvery, [&] { return stopping_; });
        // The swap keeps the lock short and hands the emptied string back, so its memory is used
        // again for new lines.
        writing.swap(pending_);
        // Read under the same lock as the swap, so lines queued before the stop are part of the
        // final write.
        const bool last = stopping_;
        lock.unlock();
        if (!writing.empty()) {
            std::fwrite(writing.data(), 1, writing.size(), file_);
            std::fflush(file_);
            writing.clear();
        }
        if (last) return;
        lock.lock();
    }
}

void AccessLog::Write(std::string_view method, std::string_view path, int status,
                      std::size_t bytes, std::uint64_t micros) {
    if (!file_) return;
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
    const std::string safeMethod = Printable(method);
    const std::string safePath = Printable(path);
    char line[512];
    const int length = std::snprintf(line, sizeof line, "%s.%03dZ %s %s %d %zu %.3fms\n", stamp,
                                     static_cast<int>(millis), safeMethod.c_str(), safePath.c_str(),
                                     status, bytes, static_cast<double>(micros) / 1000.0);
    if (length <= 0) return;
    // snprintf returns the length it wanted, which can exceed the buffer; the clamp keeps the copy
    // within what was really written.
    const std::size_t size = std::min(static_cast<std::size_t>(length), sizeof line - 1);
    std::lock_guard<std::mutex> lock(mutex_);
    if (owned_) {
        // Past a few megabytes the disk is not keeping up: drop rather than grow.
        if (pending_.size() < (8u << 20)) pending_.append(line, size);
    } else {
        std::fwrite(line, 1, size, file_);
    }
}

}  // namespace score
