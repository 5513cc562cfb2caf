/*
 * Builds a GL program from a vertex and a fragment source, each given the header that suits the
 * current context. The constructor compiles, links and checks in turn; if a step fails, the id
 * stays 0 and error() holds the driver's log. A GL context must be current.
 */
#include "platform/sdl/gl_program.h"

#include <epoxy/gl.h>

namespace platform {

// Vertices 0, 1 and 2 land on (-1, -1), (3, -1) and (-1, 3), a triangle that contains the whole -1
// to 1 square; the rest is clipped away.
const char* const kFullScreenTriangleVertex = R"(
void main() {
    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

namespace {

// #version has to come first in a shader, so the sources must not bring their own.
std::string header() {
    return epoxy_is_desktop_gl()
               ? "#version 330 core\n"
               : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

unsigned compile(GLenum type, const std::string& source, std::string& error) {
    const std::string full = header() + source;
    const char* text = full.c_str();
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(const std::string& vertex, const std::string& fragment) {
    const unsigned vs = compile(GL_VERTEX_SHADER, vertex, m_error);
    // Skipped after a vertex failure, so m_error keeps that log.
    const unsigned fs = vs ? compile(GL_FRAGMENT_SHADER, fragment, m_error) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return;
    }
    m_program = glCreateProgram();
    glAttachShader(m_program, vs);
    glAttachShader(m_program, fs);
    glLinkProgram(m_program);
    // GL keeps attached shaders until the program goes, so deleting it later frees them too.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(m_program, sizeof log, nullptr, log);
        m_error = log;
        glDeleteProgram(m_program);
        m_program = 0;
    }
}

GlProgram::~GlProgram() {
    if (m_program) glDeleteProgram(m_program);
}

int GlProgram::uniform(const char* name) const {
    // Gives -1 for a name the linked program does not use, which the glUniform calls ignore.
    return glGetUniformLocation(m_program, name);
}

}  // namespace platform
