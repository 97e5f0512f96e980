/*
 * Builds each shape's mesh at its first request, uploads it once and afterwards returns the stored
 * handles. Get records the mesh buffers and the enabled attributes in the shape's vertex array;
 * BindInstances then supplies the instance source, which has to happen with that array bound
 * before an instanced draw.
 */
#include "render/ShapeLibrary.h"

#include <cstddef>

#include "render/Gl.h"
#include "render/ShapeGeometry.h"

namespace sundae::render {

namespace {

constexpr GLuint kFirstInstanceAttribute = 3;
constexpr GLuint kInstanceAttributes = 9;  // 4 model columns, 3 normal columns, colour, emission

}  // namespace

// Deletes GL objects, so the context that made them must still be current.
ShapeLibrary::~ShapeLibrary() {
  for (auto& [key, s] : shapes_) {
    glDeleteVertexArrays(1, &s.vao);
    glDeleteBuffers(1, &s.vertexBuffer);
    glDeleteBuffers(1, &s.indexBuffer);
  }
}

// The reference stays good while later shapes are added, since std::map does not move its
// elements.
const GpuShape& ShapeLibrary::Get(const ShapeKey& key) {
  auto it = shapes_.find(key);
  if (it != shapes_.end()) return it->second;

  const ShapeGeometry geometry = BuildShape(key.shape, key.capsuleHeight, key.detail);
  GpuShape s;
  s.closed = key.shape != MeshShape::Plane && key.shape != MeshShape::Quad;
  s.indexCount = static_cast<int>(geometry.indices.size());
  glGenVertexArrays(1, &s.vao);
  glBindVertexArray(s.vao);
  glGenBuffers(1, &s.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, s.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(ShapeVertex)),
               geometry.vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &s.indexBuffer);
  // The index buffer binding is stored in the bound vertex array, so it must be made after that
  // array is bound and not undone before it is released.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(uint32_t)),
               geometry.indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(ShapeVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ShapeVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ShapeVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ShapeVertex, uv)));
  for (GLuint i = 0; i < kInstanceAttributes; ++i) {
    glEnableVertexAttribArray(kFirstInstanceAttribute + i);
    // A divisor of 1 advances the attribute once per instance instead of once per vertex. The
    // pointers themselves are left to BindInstances.
    glVertexAttribDivisor(kFirstInstanceAttribute + i, 1);
  }
  glBindVertexArray(0);
  return shapes_.emplace(key, s).first->second;
}

// The batch's start is put into the pointers, so the draw call can count instances from 0. With
// first = 10, attribute 4 starts ten instances plus one Vec4 into the buffer.
void ShapeLibrary::BindInstances(unsigned buffer, uint32_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
  const size_t base = static_cast<size_t>(first) * sizeof(MeshInstance);
  for (GLuint i = 0; i < kInstanceAttributes; ++i) {
    // Every instance attribute is one vec4, in the order MeshInstance lays them out.
    glVertexAttribPointer(kFirstInstanceAttribute + i, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + i * sizeof(Vec4)));
  }
}

}  // namespace sundae::render
