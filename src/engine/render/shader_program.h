#pragma once
// A linked GLSL program. Sources are written once for both desktop GL 3.3 and GL ES 3.0: the
// `#version` line (and the ES precision lines) are put in front here, per platform.
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/math.h"

namespace engine {

class ShaderProgram {
public:
    enum class Dialect { desktop330, es300 };

    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// The text handed to the compiler for `body` in `dialect` (tests read it).
    static std::string WithVersion(std::string_view body, Dialect dialect);
    /// Compiles and links; false with the compiler's log in the engine log.
    bool Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
               Dialect dialect = Dialect::desktop330);
    void Use() const;
    unsigned id() const { return program_; }

    /// -1 when the program has no such active uniform (setters then do nothing).
    int Location(const std::string& uniform);
    void Set(int location, int value) const;
    void Set(int location, float value) const;
    void Set(int location, const Vec2& value) const;
    void Set(int location, const Vec3& value) const;
    void Set(int location, const Vec4& value) const;
    void Set(int location, const Mat4& value) const;

private:
    unsigned program_ = 0;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace engine
