// The kinds that content can name, with the fields it binds by name.
#include <gtest/gtest.h>

#include "game/frontend/frontend_kinds.h"
#include "platform/scene/kind_registry.h"

namespace ts {
namespace {

// Keeps the order of kind.fields, so comparing the result with a literal list checks the order and
// the number of fields as well as their spelling.
std::vector<std::string> fieldNames(const KindInfo& kind) {
    std::vector<std::string> out;
    for (const FieldInfo& f : kind.fields) out.push_back(f.name);
    return out;
}

TEST(FrontendKinds, RegistersEveryKindWithItsFieldsInOrder) {
    KindRegistry kinds;
    registerFrontendKinds(kinds);
    // A name that is not registered gives null here; the name is streamed into the message so that
    // a failure tells which of the nine it was.
    for (const char* name : {"Startscen", "splashnew", "Menu", "LevelLock", "SmoothLoader",
                             "gameplyloading", "flowwcamera", "ObjectRotation", "Banerads"})
        EXPECT_NE(kinds.find(name), nullptr) << name;

    const KindInfo& menu = *kinds.find("Menu");
    EXPECT_EQ(
        fieldNames(menu),
        (std::vector<std::string>{"loadingpanel", "menupanel", "levelpanel", "Modepanel", "Select",
                                  "locklevels", "completelevels", "seletedlevels", "BtnSound",
                                  "privacyPolicyLink", "developerPageLink", "gamePageLink"}));
    // ASSERT stops the test before the next line dereferences the operation; with EXPECT a missing
    // one would go on to a null pointer.
    ASSERT_NE(menu.operation("Levels"), nullptr);
    EXPECT_EQ(menu.operation("Levels")->arg, ArgType::Int);
    ASSERT_NE(menu.operation("Open_URL"), nullptr);
    EXPECT_EQ(menu.operation("Open_URL")->arg, ArgType::String);
    EXPECT_EQ(fieldNames(*kinds.find("SmoothLoader")),
              (std::vector<std::string>{"splashScreen", "progressBar", "panelToActive",
                                        "sceneIndex", "progressAnimationMultiplier"}));
    // Only the presence of a sequence named "loading" is checked for these two kinds, not what its
    // steps do.
    EXPECT_NE(kinds.find("Startscen")->sequence("loading"), nullptr);
    EXPECT_NE(kinds.find("gameplyloading")->sequence("loading"), nullptr);
}

}  // namespace
}  // namespace ts
