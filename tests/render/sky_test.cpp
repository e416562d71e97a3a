// What the sky shows where the camera looks at the sun: its round disc, and
// the blue sky just outside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "packages/render/camera.h"
#include "packages/render/world/sky.h"
#include "platform/math/quat.h"
#include "platform/scene/scene.h"
#include "render_support.h"

namespace ts::test {
namespace {

TEST(SkyPicture, TheSunsDiscShowsWhereTheCameraLooksAtIt) {
    FixtureGame game("Driving");
    auto* camera = game.object("ChaseCamera");
    ASSERT_NE(camera, nullptr);
    Vec3 sun = skyFor("Normalskybox").sunDirection;
    camera->setWorldRotation(Quat::lookRotation(sun));
    Picture p = render(game.engine);

    // The centre of the picture is the sun: near white.
    Picture::Rgb centre = p.at(640, 360);
    EXPECT_GE(std::min({centre.r, centre.g, centre.b}), 245);
    // Just outside the disc (about 2.1 degrees across its radius) the sky
    // is blue again, brightened by the glow only.
    const Camera* cam = chooseCamera(game.engine);
    ASSERT_NE(cam, nullptr);
    float pixelsPerDegree =
        360.0f / std::tan(cam->fov * 0.5f * 3.14159265f / 180) * (3.14159265f / 180);
    Picture::Rgb beside = p.at(640 + static_cast<int>(3.0f * pixelsPerDegree), 360);
    EXPECT_GT(beside.b, beside.r + 10);
    // The disc is round: as far from the centre upwards as sideways.
    auto edge = [&](int dx, int dy) {
        int r = 0;
        while (r < 200 && p.at(640 + dx * r, 360 + dy * r).r >= 245) ++r;
        return r;
    };
    int right = edge(1, 0), up = edge(0, 1), left = edge(-1, 0), down = edge(0, -1);
    EXPECT_GT(right, 5);
    EXPECT_NEAR(up, right, 1);
    EXPECT_NEAR(left, right, 1);
    EXPECT_NEAR(down, right, 1);
}

}  // namespace
}  // namespace ts::test
