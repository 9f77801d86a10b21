/*
 * Turns shader sources into linked programs, describes to GL how vertices and instances lie in
 * memory, and sends vectors and matrices to uniforms. Link builds on Compile, and both throw with
 * the driver's log when they fail. The attribute functions act on the vertex array and array
 * buffer bound at the time, and the uniform setters on the program in use, so callers must bind
 * those first.
 */
#pragma once
// Small helpers the GL backend's files share (private to this folder): the vertex layout, shader
// compiling and linking, uniform setters and the instance attributes' layout.
#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/math.h"

namespace ks::gl {

// Floats only, so there is no padding: 48 bytes, with the fields at 0, 12, 24 and 40. Vertices are
// uploaded as raw memory, so a changed field needs a matching change in PointVertexAttributes.
struct GpuVertex {
  float position[3];
  float normal[3];
  float color[4];
  float uv[2];
};

// Points attributes 0–3 (position, normal, colour, uv) at the bound vertex buffer of GpuVertex.
inline void PointVertexAttributes() {
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                        reinterpret_cast<void*>(offsetof(GpuVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                        reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                        reinterpret_cast<void*>(offsetof(GpuVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
}

// The caller owns the returned shader. A failed one is deleted before the throw.
inline GLuint Compile(GLenum type, const char* source) {
  const GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // GL cuts a longer log to fit and ends it with a zero.
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    throw std::runtime_error(std::string("shader does not compile: ") + log);
  }
  return s;
}

inline GLuint Link(const char* vertex, const char* fragment) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex), fs = Compile(GL_FRAGMENT_SHADER, fragment);
  const GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are only marked here and go away with the program, so callers have just the
  // program to delete.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    glDeleteProgram(p);
    throw std::runtime_error(std::string("program does not link: ") + log);
  }
  return p;
}

// The multiplication breaks the symmetry of a plain xor, where mesh 1 with material 2 and mesh 2
// with material 1 would both give 3.
inline uint64_t GroupKey(uint64_t mesh, uint64_t material) { return mesh * 0x9E3779B97F4A7C15ull ^ material; }

// Enough for ordering by distance, without the square root.
inline float DistanceSquared(Vec3 a, Vec3 b) { return glm::dot(a - b, a - b); }

// Points the instance attributes (model matrix columns, tint) at `offset` in the bound buffer.
inline void PointInstanceAttributes(size_t offset) {
  // 80 bytes per instance, read as five four-float attributes at locations 4 to 8. Enabling them
  // and setting their divisor is not done here.
  const GLsizei stride = sizeof(Mat4) + sizeof(Vec4);
  for (int i = 0; i < 5; ++i)
    glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset + static_cast<size_t>(i) * sizeof(Vec4)));
}

inline void SetMat4(GLint location, const Mat4& m) { glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m)); }
inline void SetVec3(GLint location, Vec3 v) { glUniform3f(location, v.x, v.y, v.z); }
inline void SetVec4(GLint location, Vec4 v) { glUniform4f(location, v.x, v.y, v.z, v.w); }

}  // namespace ks::gl
