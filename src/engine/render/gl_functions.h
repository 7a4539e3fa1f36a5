/*
 * One macro list drives all the GL loading: each row pairs a function pointer type with a name
 * lacking its gl prefix, and ZV_GL_FUNCTIONS(X) applies X to every row. Here the list expands into
 * extern declarations; gl_functions.cpp expands it twice more, to define the pointers as null and
 * to look each one up, so the three cannot drift apart. LoadFunctions has to succeed before the
 * pointers are called, and Loaded() tells whether it did. There is a single set of pointers for
 * the whole program, so a second load overwrites the first.
 */
#pragma once
// OpenGL entry points, loaded at run time from the context (SDL_GL_GetProcAddress), so the engine
// needs no loader library and calls exactly the GL 3.3 / ES 3.0 subset it uses.
#include <GL/glcorearb.h>

// X(type, name): the pointer `engine::gl::name` is loaded from "gl" + name.
#define ZV_GL_FUNCTIONS(X)                                              \
    X(PFNGLGETSTRINGPROC, GetString)                                    \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                \
    X(PFNGLGETERRORPROC, GetError)                                      \
    X(PFNGLVIEWPORTPROC, Viewport)                                      \
    X(PFNGLSCISSORPROC, Scissor)                                        \
    X(PFNGLENABLEPROC, Enable)                                          \
    X(PFNGLDISABLEPROC, Disable)                                        \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                  \
    X(PFNGLCLEARPROC, Clear)                                            \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                    \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                    \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                    \
    X(PFNGLCULLFACEPROC, CullFace)                                      \
    X(PFNGLFRONTFACEPROC, FrontFace)                                    \
    X(PFNGLCOLORMASKPROC, ColorMask)                                    \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                  \
    X(PFNGLREADBUFFERPROC, ReadBuffer)                                  \
    X(PFNGLFINISHPROC, Finish)                                          \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                          \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                  \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                            \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                            \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                            \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                          \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                  \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                            \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                  \
    X(PFNGLBUFFERDATAPROC, BufferData)                                  \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                            \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                        \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                  \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                        \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)        \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)      \
    X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                          \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                \
    X(PFNGLCREATESHADERPROC, CreateShader)                              \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                              \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                            \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                      \
    X(PFNGLDELETESHADERPROC, DeleteShader)                              \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                            \
    X(PFNGLATTACHSHADERPROC, AttachShader)                              \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                  \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                              \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                    \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                            \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                  \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                  \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                    \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                    \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                    \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                    \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                    \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                      \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                              \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                  \
    X(PFNGLDRAWARRAYSINSTANCEDPROC, DrawArraysInstanced)                \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                        \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                  \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                        \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)              \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                      \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                      \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)        \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)      \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample) \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)

namespace engine::gl {

// Turns one row into a declaration: X(PFNGLCLEARPROC, Clear) becomes "extern PFNGLCLEARPROC
// Clear;", and gl::Clear(mask) is then a call through that pointer. The extern matters because the
// single definition, with its nullptr, sits in gl_functions.cpp; without it each source including
// this header would define its own copy and the link would fail. The semicolon belongs to the
// macro since the rows are separated only by white space. The type in a row must match its
// function, because the loader casts the looked-up address to it with reinterpret_cast, which
// checks nothing.
#define ZV_GL_DECLARE(type, name) extern type name;
// A new entry point needs just one more row in the list; its declaration, definition and lookup
// follow from that. Spell the name exactly as GL does after the prefix, because the lookup string
// is made from it: DrawArrays is asked for as "glDrawArrays". Every row except the last ends in a
// backslash, which keeps the macro going. Each row is also a requirement, since LoadFunctions
// fails as a whole when one lookup gives null, so a function that is merely optional does not fit
// here. The helper macro is undefined straight afterwards to keep it out of the including sources.
ZV_GL_FUNCTIONS(ZV_GL_DECLARE)
#undef ZV_GL_DECLARE

/// Looks every entry point up with `getProc` (the current context's loader). False, with a log
/// line naming the first missing one, when the context lacks any of them.
bool LoadFunctions(void* (*getProc)(const char* name));
/// True once LoadFunctions succeeded.
bool Loaded();

}  // namespace engine::gl
