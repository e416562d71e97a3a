/*
 * Tells the kind registry how a Model is read from JSON and copied. Shape and colour need checks
 * of their own, so each has a reader, which returns an empty string on success or the message to
 * report, and a copier; the plain numbers are bound directly.
 */
#include "packages/render/model.h"

#include "packages/render/mesh/shapes.h"
#include "platform/content/json.h"

namespace ts {

void Model::describe(KindBuilder<Model>& k) {
    k.custom(
         "shape",
         [](Model& m, const JsonValue& j, ContentResolver&) -> std::string {
             if (!j.isString()) return "expected the name of a shape";
             if (!isShapeName(j.asString()))
                 return "no shape named \"" + j.asString() + "\" (shapes: " + shapeNameList() + ")";
             m.setShape(j.asString());
             return "";
         },
         [](Model& to, const Model& from) { to.setShape(from.shape); })
        .custom(
            "colour",
            [](Model& m, const JsonValue& j, ContentResolver&) -> std::string {
                auto c = j.isString() ? parseColour(j.asString()) : std::nullopt;
                if (!c) return "expected a colour \"#rrggbb\" or \"#rrggbbaa\"";
                m.setColour(*c);
                return "";
            },
            [](Model& to, const Model& from) {
                // Copying an unset colour through `setColour` would set `hasColour` and so
                // override the shape's own palette.
                if (from.hasColour) to.setColour(from.colour);
            })
        .field("size", &Model::size)
        .field("count", &Model::count)
        .field("seed", &Model::seed);
}

}  // namespace ts
