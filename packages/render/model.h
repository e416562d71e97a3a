#pragma once
// A model: the procedural low-poly shape the window draws at the object's
// placement (scale included) while the object is active in the hierarchy.
// The shapes and their parameters are listed in packages/render/README.md.
// Trains need none: a Train's object is drawn as a locomotive and its wagons
// as coaches unless they carry a model of their own.
#include <string>

#include "packages/render/mesh/colour.h"
#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"

namespace ts {

class Model : public Component {
  public:
    static constexpr const char* kindName = "Model";
    static void describe(KindBuilder<Model>& k);

    std::string shape = "box";  // one of shapeNames()
    bool hasColour = false;     // false: the shape's own palette
    Colour colour;
    Vec3 size{0, 0, 0};  // metres; 0 in a component: the shape's default
    int count = 0;       // for groups (forest, village, crowd): how many; 0: the default
    int seed = 0;        // varies the arrangement of groups and details

    void setShape(std::string name) { shape = std::move(name); }
    void setColour(Colour c) {
        colour = c;
        hasColour = true;
    }
};

}  // namespace ts
