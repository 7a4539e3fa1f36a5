/*
 * Turns a pair of GLSL bodies into one linked GL program and sets its uniforms. Build puts the
 * version header in front of both bodies, compiles them, links them and replaces the held program
 * once the link has succeeded. Uniforms are then reached by number: Location looks a name up and
 * remembers it, and the Set overloads write to whichever program is current in GL, so Use has to
 * come first.
 */
#include "engine/render/shader_program.h"

#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/log.h"
#include "engine/render/gl_functions.h"

namespace engine {

namespace {
unsigned Compile(GLenum kind, const std::string& source, std::string_view name) {
    const GLuint shader = gl::CreateShader(kind);
    // The null length array passed below makes GL read up to the terminating zero, which c_str()
    // supplies.
    const char* text = source.c_str();
    gl::ShaderSource(shader, 1, &text, nullptr);
    gl::CompileShader(shader);
    GLint ok = 0;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        gl::GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length counts the terminating zero and is 0 when there is no log. One
        // zeroed byte at least keeps log.data() a valid empty string in that case.
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        gl::GetShaderInfoLog(shader, length, nullptr, log.data());
        Log::Error("render", "shader ", name, (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)"),
                   " does not compile: ", log.data());
        gl::DeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_ && gl::Loaded()) gl::DeleteProgram(program_);
}

std::string ShaderProgram::WithVersion(std::string_view body, Dialect dialect) {
    std::string out = dialect == Dialect::desktop330 ? "#version 330 core\n" : "#version 300 es\n";
    if (dialect == Dialect::es300) {
        // ES 3.0 guarantees highp in fragment shaders; fog and sky directions need it.
        out += "precision highp float;\n";
    }
    out += body;
    return out;
}

bool ShaderProgram::Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
                          Dialect dialect) {
    // Both stages are compiled before either result is tested, so one Build logs the errors of
    // both.
    const unsigned vs = Compile(GL_VERTEX_SHADER, WithVersion(vertexBody, dialect), name);
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, WithVersion(fragmentBody, dialect), name);
    if (!vs || !fs) {
        if (vs) gl::DeleteShader(vs);
        if (fs) gl::DeleteShader(fs);
        return false;
    }
    const GLuint program = gl::CreateProgram();
    gl::AttachShader(program, vs);
    gl::AttachShader(program, fs);
    gl::LinkProgram(program);
    // A shader that is still attached is merely marked here; GL frees it when the program goes.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        gl::GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        gl::GetProgramInfoLog(program, length, nullptr, log.data());
        Log::Error("render", "shader ", name, " does not link: ", log.data());
        gl::DeleteProgram(program);
        return false;
    }
    // Reached after a good link, so a failed rebuild leaves the earlier program and its locations
    // in use.
    if (program_) gl::DeleteProgram(program_);
    program_ = program;
    // Locations belong to one linked program; the old numbers could name other uniforms in the new
    // one.
    locations_.clear();
    return true;
}

void ShaderProgram::Use() const { gl::UseProgram(program_); }

int ShaderProgram::Location(const std::string& uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    const int location = gl::GetUniformLocation(program_, uniform.c_str());
    // A result of -1 is stored too, so a missing uniform is asked for once per Build.
    locations_.emplace(uniform, location);
    return location;
}

void ShaderProgram::Set(int location, int value) const {
    if (location >= 0) gl::Uniform1i(location, value);
}
void ShaderProgram::Set(int location, float value) const {
    if (location >= 0) gl::Uniform1f(location, value);
}
void ShaderProgram::Set(int location, const Vec2& v) const {
    if (location >= 0) gl::Uniform2f(location, v.x, v.y);
}
void ShaderProgram::Set(int location, const Vec3& v) const {
    if (location >= 0) gl::Uniform3f(location, v.x, v.y, v.z);
}
void ShaderProgram::Set(int location, const Vec4& v) const {
    if (location >= 0) gl::Uniform4f(location, v.x, v.y, v.z, v.w);
}
void ShaderProgram::Set(int location, const Mat4& m) const {
    if (location >= 0) gl::UniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace engine
