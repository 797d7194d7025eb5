#pragma once
// A linked GLSL program. Uniform locations are looked up once, right after linking, by the code that owns
// the program; nothing is looked up by name while drawing.

#include <epoxy/gl.h>

#include <string>
#include <string_view>

namespace sky {

class ShaderProgram {
public:
    /// Compiles and links; on failure the program is invalid and `error` names the program, the stage and
    /// the driver's log.
    ShaderProgram(std::string_view name, const char* vertexSource, const char* fragmentSource,
                  std::string& error);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    bool IsValid() const { return m_program != 0; }
    void Use() const { glUseProgram(m_program); }
    /// The location of a uniform (−1 if the linker dropped it); call at set-up only.
    GLint Location(const char* uniform) const { return glGetUniformLocation(m_program, uniform); }

private:
    GLuint Compile(GLenum stage, const char* source, std::string_view name, std::string& error);

    GLuint m_program = 0;
};

}  // namespace sky
