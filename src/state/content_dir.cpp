/*
 * Picks the content folder afresh on each call, with a non-empty environment variable overriding
 * the built-in default.
 */
#include "state/content_dir.h"

#include <cstdlib>

#ifndef ZELVARO_CONTENT_DIR
#define ZELVARO_CONTENT_DIR "data"
#endif

namespace zelvaro {

std::string ContentDir() {
    if (const char* env = std::getenv("ZELVARO_CONTENT_DIR"); env && *env) return env;
    return ZELVARO_CONTENT_DIR;
}

}  // namespace zelvaro
