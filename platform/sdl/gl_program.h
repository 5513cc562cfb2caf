#pragma once

#include <string>

namespace platform {

/// A vertex shader of one triangle over the whole viewport (three vertices, no attributes),
/// for passes that work on every pixel.
extern const char* const kFullScreenTriangleVertex;

/// A linked GL shader program. The sources are written once for both desktop GL 3.3 core and
/// GLES 3.0; the right #version line and precision are put in front here.
class GlProgram {
  public:
    GlProgram() = default;
    GlProgram(const std::string& vertex, const std::string& fragment);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool ok() const { return m_program != 0; }
    const std::string& error() const { return m_error; }
    unsigned id() const { return m_program; }
    int uniform(const char* name) const;

  private:
    unsigned m_program = 0;
    std::string m_error;
};

}  // namespace platform
