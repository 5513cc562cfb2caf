/*
 * Builds a coloured primitive as a child object in one call.
 */
#include "engine/render/primitive.h"

namespace engine {

MeshRenderer& addPrimitive(GameObject& parent, std::string name, MeshShape shape,
                           glm::vec3 localPosition, glm::vec3 size, glm::vec4 color,
                           glm::vec3 eulerDegrees) {
    GameObject& object = parent.createChild(std::move(name));
    object.transform().setLocalPosition(localPosition);
    object.transform().setLocalEulerAngles(eulerDegrees);
    // Size is a local scale, so a parent scaled by 2 doubles a child of size 1 to 2 in the world.
    object.transform().setLocalScale(size);
    auto& mesh = object.addComponent<MeshRenderer>();
    mesh.shape = shape;
    mesh.color = color;
    return mesh;
}

}  // namespace engine
