/*
 * Defines the GL pointers and fills them by name, both from the ZV_GL_FUNCTIONS list.
 */
#include "engine/render/gl_functions.h"

#include "engine/log.h"

namespace engine::gl {

#define ZV_GL_DEFINE(type, name) type name = nullptr;
ZV_GL_FUNCTIONS(ZV_GL_DEFINE)
#undef ZV_GL_DEFINE

namespace {
bool loaded = false;
}

bool LoadFunctions(void* (*getProc)(const char* name)) {
    // Cleared first, so a failed reload leaves Loaded() false even after an earlier success.
    loaded = false;
// Stops at the first missing name; later pointers are not touched.
#define ZV_GL_LOAD(type, name)                                            \
    name = reinterpret_cast<type>(getProc("gl" #name));                   \
    if (!name) {                                                          \
        Log::Error("render", "OpenGL function gl" #name " is missing");   \
        return false;                                                     \
    }
    ZV_GL_FUNCTIONS(ZV_GL_LOAD)
#undef ZV_GL_LOAD
    loaded = true;
    return true;
}

bool Loaded() { return loaded; }

}  // namespace engine::gl
