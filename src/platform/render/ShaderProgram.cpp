/*
 * Builds an OpenGL program from two GLSL sources and turns the driver's failures into readable
 * messages. The constructor compiles both stages, links them and then drops the shader objects;
 * m_program stays 0 if a step fails, which is what IsValid tests.
 */
#include "platform/render/ShaderProgram.h"

#include <vector>

#include "platform/core/Log.h"

namespace sky {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // At least one byte, so an empty log (length 0) still yields a terminated string.
    std::vector<char> text(static_cast<size_t>(std::max(length, 1)), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return text.data();
}

}  // namespace

ShaderProgram::ShaderProgram(std::string_view name, const char* vertexSource, const char* fragmentSource,
                             std::string& error) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, name, error);
    // Skipped after a vertex failure, so error keeps the vertex stage's message.
    const GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, fragmentSource, name, error) : 0;
    if (vertex && fragment) {
        m_program = glCreateProgram();
        glAttachShader(m_program, vertex);
        glAttachShader(m_program, fragment);
        glLinkProgram(m_program);
        GLint linked = GL_FALSE;
        glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
        if (!linked) {
            // The log belongs to the program object, so it is read before the delete.
            error = Concat("render: shader program \"", name, "\" does not link: ", InfoLog(m_program, true));
            glDeleteProgram(m_program);
            m_program = 0;
        }
    }
    // A shader still attached to a program is only flagged here and goes away with that program;
    // an unattached one is freed at once.
    if (vertex)
        glDeleteShader(vertex);
    if (fragment)
        glDeleteShader(fragment);
}

ShaderProgram::~ShaderProgram() {
    if (m_program)
        glDeleteProgram(m_program);
}

// Returns a shader the caller must delete, or 0 after filling error.
GLuint ShaderProgram::Compile(GLenum stage, const char* source, std::string_view name, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled)
        return shader;
    error = Concat("render: ", stage == GL_VERTEX_SHADER ? "vertex" : "fragment", " shader of \"", name,
                   "\" does not compile: ", InfoLog(shader, false));
    glDeleteShader(shader);
    return 0;
}

}  // namespace sky
