/*
 * Checks track geometry and routing on their own, without an engine or a scene. The first tests
 * sample single pieces and compare position, tangent and banking with what arc length demands. The
 * fixture tests then move locations over a small network whose junction setting decides the route,
 * and let a TrackPath remember the route actually taken, which has to be reset onto a location
 * before it is advanced. The last test builds faulty networks and reads the messages that
 * validate() returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "packages/rail/track/track_network.h"
#include "packages/rail/track/track_path.h"
#include "packages/rail/track/track_piece.h"
#include "platform/math/float_bits.h"

namespace ts {
namespace {

// Compares each component by itself, so a failure names the axis. A tolerance of 0 demands equal
// values.
void expectNear(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// About 1.2 km of curves, with control points spaced very unevenly.
const std::vector<Vec3> kCurve = {{0, 0, 0},     {50, 0, 120},   {60, 0, 130},  {200, 5, 300},
                                  {400, 0, 350}, {600, -5, 600}, {620, 0, 640}, {800, 0, 900}};

TEST(TrackPiece, CurvedPieceIsParameterisedByArcLength) {
    const TrackPiece piece(kCurve);
    ASSERT_GT(piece.length(), 1000.0);

    double chordSum = 0;
    float worstStep = 0;
    Vec3 previous = piece.positionAt(0);
    // Samples the curve at every whole metre. If s were not true arc length, the uneven control
    // points would stretch some steps and shrink others, and worstStep would show it.
    for (double s = 1; s <= piece.length(); s += 1) {
        const Vec3 p = piece.positionAt(s);
        const float step = distance(previous, p);
        worstStep = std::max(worstStep, std::abs(step - 1.0f));
        chordSum += step;
        previous = p;
    }
    // The loop stops at the last whole metre, so the remaining piece of less than 1 m is added
    // before the sum is compared with the length.
    chordSum += distance(previous, piece.positionAt(piece.length()));
    EXPECT_LT(worstStep, 1e-3f) << "equal steps in s must be equal steps along the track";
    EXPECT_NEAR(chordSum, piece.length(), 0.01);

    // The curve must pass through its control points: the nearest distance to each one, turned
    // back into a position, has to give that point again.
    for (Vec3 control : kCurve) {
        expectNear(piece.positionAt(piece.nearestDistance(control)), control, 1e-3f);
    }
    // Distances outside the piece are held at its two ends.
    expectNear(piece.positionAt(-5), kCurve.front(), 1e-4f);
    expectNear(piece.positionAt(piece.length() + 5), kCurve.back(), 1e-3f);

    // Stays 1 m away from both ends so that s - 0.5 and s + 0.5 are on the piece; a sample held at
    // an end would distort the chord.
    for (double s = 1; s < piece.length() - 1; s += 37) {
        const Vec3 t = piece.tangentAt(s);
        const Vec3 chord = (piece.positionAt(s + 0.5) - piece.positionAt(s - 0.5)).normalized();
        EXPECT_NEAR(t.length(), 1.0f, 1e-5f);
        // A dot product of 0.9999 allows an angle of about 0.8 degrees between the tangent and the
        // chord around it.
        EXPECT_GT(dot(t, chord), 0.9999f) << "at s=" << s;
    }
}

TEST(TrackPiece, PointAtGivesPositionTangentAndBankingInOneLookUp) {
    std::vector<float> banking(kCurve.size());
    // Gives -4, 0, 4, -4 and so on, one value per control point, so the banking changes along the
    // whole curve and a look-up in the wrong span would show.
    for (std::size_t i = 0; i < banking.size(); ++i) banking[i] = float(i % 3) * 4 - 4;
    const TrackPiece piece(kCurve, banking);
    // Includes distances before the start and past the end, where the combined look-up must stop
    // at the same place as the single ones.
    for (double s : {-10.0, 0.0, 0.3, 133.7, 500.0, 999.99, piece.length(), piece.length() + 7}) {
        const TrackPoint point = piece.pointAt(s);
        expectNear(point.position, piece.positionAt(s), 0);
        expectNear(point.tangent, piece.tangentAt(s), 0);
        EXPECT_EQ(point.banking, piece.bankingAt(s)) << s;
    }
}

// A reader's hint only saves the search: the point is the one pointAt(s) gives, bit for bit,
// whatever the hint holds, moving forwards, backwards or jumping, across spans of length 0.
TEST(TrackPiece, PointWithAHintIsThePointWithout) {
    const Vec3 start{0, 0, 0}, corner{30, 0, 30};
    const TrackPiece corners({start, start, corner, corner, {60, 0, 0}, {90, 0, 0}}, {0, 2, 4});
    const TrackPiece curve(kCurve);
    // Compares bit patterns instead of values: == would take 0 and -0 as equal and would call two
    // identical NaNs different.
    auto same = [](const TrackPoint& a, const TrackPoint& b) {
        return floatBits(a.position.x) == floatBits(b.position.x) &&
               floatBits(a.position.y) == floatBits(b.position.y) &&
               floatBits(a.position.z) == floatBits(b.position.z) &&
               floatBits(a.tangent.x) == floatBits(b.tangent.x) &&
               floatBits(a.tangent.y) == floatBits(b.tangent.y) &&
               floatBits(a.tangent.z) == floatBits(b.tangent.z) &&
               floatBits(a.banking) == floatBits(b.banking);
    };
    for (const TrackPiece* piece : {&corners, &curve}) {
        const double length = piece->length();
        // The same variable serves the forward and the backward sweep, so the second one begins
        // with whatever the first left in it.
        std::uint32_t hint = 0;
        // Both sweeps start and finish 1 m outside the piece, and their different step sizes make
        // them sample different distances.
        for (double s = -1; s <= length + 1; s += 0.37)
            ASSERT_TRUE(same(piece->pointAt(s, hint), piece->pointAt(s))) << "forwards " << s;
        for (double s = length + 1; s >= -1; s -= 0.61)
            ASSERT_TRUE(same(piece->pointAt(s, hint), piece->pointAt(s))) << "backwards " << s;
        // The last value is the largest a uint32_t holds, so adding one to it wraps to 0; a bounds
        // check written as hint + 1 would let it through.
        for (std::uint32_t wild : {0u, 1u, 7u, 100000u, 0xFFFFFFFFu}) {
            for (double s : {0.0, length * 0.5, length, 1e-9, length - 1e-9}) {
                // A new copy for each look-up, so that each one really starts from the wild value.
                std::uint32_t h = wild;
                ASSERT_TRUE(same(piece->pointAt(s, h), piece->pointAt(s))) << wild << " " << s;
            }
        }
    }
}

TEST(TrackPiece, RepeatedControlPointsKeepTheArcLengthParameter) {
    // Repeated points give spans of length 0 and a sharp corner where the curve slows right down.
    const Vec3 start{0, 0, 0}, corner{30, 0, 30};
    const TrackPiece piece({start, start, corner, corner, {60, 0, 0}, {90, 0, 0}});
    // A span of length 0 invites a division by zero, which would spread through the length as NaN
    // or infinity.
    ASSERT_TRUE(std::isfinite(piece.length()));
    // The straight legs between the distinct points are about 42.4, 42.4 and 30 m, 114.9 m
    // together, and a curve through them cannot be shorter. A length below 100 would mean that a
    // span was lost.
    ASSERT_GT(piece.length(), 100.0);
    expectNear(piece.positionAt(piece.nearestDistance(corner)), corner, 1e-3f);
    Vec3 previous = piece.positionAt(0);
    for (double s = 0.25; s <= piece.length(); s += 0.25) {
        const Vec3 p = piece.positionAt(s);
        EXPECT_NEAR(piece.tangentAt(s).length(), 1.0f, 1e-5f) << "at s=" << s;
        // A step across the corner cuts it; every other step is as long as the arc.
        const float step = distance(previous, p);
        // A chord is never longer than its arc, so this upper limit holds even across the corner;
        // the extra 1e-4 is for rounding.
        EXPECT_LT(step, 0.25f + 1e-4f) << "at s=" << s;
        if (distance(p, corner) > 0.5f) {
            EXPECT_NEAR(step, 0.25f, 1e-4f) << "at s=" << s;
        }
        previous = p;
    }
}

TEST(TrackPiece, TwoPointPieceIsAnExactStraightLine) {
    const Vec3 a{10, 2, -30}, b{310, 2, 370};  // 500 m
    const TrackPiece piece({a, b});
    EXPECT_NEAR(piece.length(), 500.0, 1e-6);
    // The piece spans 300 m in x and 400 m in z, so its length is 500 m and this direction is
    // (0.6, 0, 0.8).
    const Vec3 dir = (b - a) / 500.0f;
    for (double s : {0.0, 0.25, 123.4, 250.0, 499.9, 500.0}) {
        expectNear(piece.positionAt(s), a + dir * float(s), 1e-4f);
        expectNear(piece.tangentAt(s), dir, 1e-6f);
    }
    expectNear(piece.positionAt(-1), a, 1e-4f);
    expectNear(piece.positionAt(600), b, 1e-4f);
    // The point lies 3 m above the track, at right angles to it, so the height must not shift the
    // distance found.
    EXPECT_NEAR(piece.nearestDistance(a + dir * 200.0f + Vec3{0, 3, 0}), 200.0, 1e-3);
    EXPECT_EQ(piece.bankingAt(100), 0.0f);
}

TEST(TrackPiece, BankingIsLinearInDistanceBetweenControlPoints) {
    // The points lie on one straight line, so distance equals z. At 200, halfway from 100 to 300,
    // the banking is halfway from 10 to -10, which is 0; at 250 it is -5. Outside the piece the
    // value of the nearer end holds.
    const TrackPiece piece({{0, 0, 0}, {0, 0, 100}, {0, 0, 300}}, {0, 10, -10});
    ASSERT_NEAR(piece.length(), 300.0, 1e-4);
    const struct {
        double s;
        float degrees;
    } cases[] = {{-5, 0}, {0, 0}, {50, 5}, {100, 10}, {200, 0}, {250, -5}, {400, -10}};
    for (const auto& c : cases) EXPECT_NEAR(piece.bankingAt(c.s), c.degrees, 1e-3f) << c.s;
}

// approach (z 0..100) feeds junction J: left bends off to (-30, 0, 140), right runs straight on
// to z 160, where "beyond" joins finish to finish (beyond runs from z 200 back to z 160).
class TrackNetworkTest : public ::testing::Test {
  protected:
    // The start of "approach", the finish of "left" and the start of "beyond" stay unjoined and
    // act as buffer stops. gtest builds a new fixture for each test, so a junction changed in one
    // test does not affect the next.
    TrackNetworkTest() {
        net.addPiece("approach", TrackPiece({{0, 0, 0}, {0, 0, 100}}));
        net.addPiece("left", TrackPiece({{0, 0, 100}, {-30, 0, 140}}));
        net.addPiece("right", TrackPiece({{0, 0, 100}, {0, 0, 160}}));
        net.addPiece("beyond", TrackPiece({{0, 0, 200}, {0, 0, 160}}));
        net.addJunction("J", {"approach", TrackEnd::Finish}, {"left", TrackEnd::Start},
                        {"right", TrackEnd::Start});
        net.connect("right", TrackEnd::Finish, "beyond", TrackEnd::Finish);
    }

    // The result of findPiece is dereferenced unchecked, so the name must be one of the four
    // pieces above.
    TrackLocation at(const char* piece, double s, int direction) const {
        return {*net.findPiece(piece), s, direction};
    }

    // Compares pieces by id and not by index, so a failure prints their names.
    void expectAt(TrackLocation actual, TrackLocation expected) const {
        EXPECT_EQ(net.pieceId(actual.piece), net.pieceId(expected.piece));
        EXPECT_NEAR(actual.s, expected.s, 1e-6);
        EXPECT_EQ(actual.direction, expected.direction);
    }

    TrackNetwork net;
};

TEST_F(TrackNetworkTest, MovesAcrossConnections) {
    ASSERT_TRUE(net.validate().empty());
    ASSERT_TRUE(net.setJunction("J", JunctionSetting::Right));
    // From "approach" 50 a move of 140 uses 50 m to the junction, 60 m for all of "right" and 30 m
    // on "beyond". That 40 m piece is entered by its finish, so s falls from 40 to 10 and the
    // direction becomes -1.
    const struct {
        TrackLocation from;
        double distance;
        TrackLocation to;
    } cases[] = {
        {at("approach", 90, 1), 20, at("right", 10, 1)},
        {at("right", 50, 1), 20, at("beyond", 30, -1)},   // finish to finish turns round
        {at("beyond", 30, -1), -20, at("right", 50, 1)},  // backing up undoes it
        {at("approach", 50, 1), 140, at("beyond", 10, -1)},
        {at("beyond", 30, -1), 10, at("beyond", 20, -1)},
    };
    for (const auto& c : cases) {
        const TrackMove m = net.move(c.from, c.distance);
        expectAt(m.location, c.to);
        EXPECT_NEAR(m.moved, c.distance, 1e-9);
        EXPECT_FALSE(m.hitEnd);
    }
    // "beyond" runs from z 200 down to z 160, so s = 30 is z 170. Its own tangent points to -z,
    // and direction -1 turns the world tangent back to +z.
    expectNear(net.worldPosition(at("beyond", 30, -1)), {0, 0, 170}, 1e-4f);
    expectNear(net.worldTangent(at("beyond", 30, -1)), {0, 0, 1}, 1e-6f);
    expectNear(net.worldTangent(at("right", 10, 1)), {0, 0, 1}, 1e-6f);
    expectNear(net.worldTangent(at("right", 10, -1)), {0, 0, -1}, 1e-6f);
}

TEST_F(TrackNetworkTest, JunctionRoutesByItsSetting) {
    // A new junction is set to left, which other tests here rely on when they do not set it.
    EXPECT_EQ(net.junctionSetting("J"), JunctionSetting::Left);
    EXPECT_FALSE(net.setJunction("nope", JunctionSetting::Right));
    const struct {
        JunctionSetting setting;
        const char* branch;
    } cases[] = {{JunctionSetting::Left, "left"}, {JunctionSetting::Right, "right"}};
    for (const auto& c : cases) {
        net.setJunction("J", c.setting);
        expectAt(net.move(at("approach", 95, 1), 10).location, at(c.branch, 5, 1));
        // Facing the start and moving by a negative distance also travels towards the finish. The
        // junction must route this reversing move in the same way, and the direction stays -1.
        expectAt(net.move(at("approach", 95, -1), -10).location, at(c.branch, 5, -1));
    }
    // The loop above leaves the junction on right. "left" is 50 m long, going -30 in x and 40 in
    // z, so 5 m along it is (-3, 0, 104).
    net.setJunction("J", JunctionSetting::Left);
    expectNear(net.worldPosition(net.move(at("approach", 95, 1), 10).location), {-3, 0, 104},
               1e-4f);
}

// Coming from a branch, 5 m lead to the junction and the other 5 m to 100 - 5 = 95 on "approach".
// The setting must make no difference, so all four combinations are tried.
TEST_F(TrackNetworkTest, TrailingMoveFromEitherBranchLeadsToTheApproach) {
    for (JunctionSetting setting : {JunctionSetting::Left, JunctionSetting::Right}) {
        net.setJunction("J", setting);
        for (const char* branch : {"left", "right"}) {
            expectAt(net.move(at(branch, 5, -1), 10).location, at("approach", 95, -1));
        }
    }
}

TEST_F(TrackNetworkTest, BufferStopEndsTheMove) {
    // "moved" is the distance really covered, with the sign of the request. In the third case the
    // junction is still on left: 10 m to the junction and the 50 m of "left" make 60 of the 70 m
    // asked for.
    const struct {
        TrackLocation from;
        double distance;
        TrackLocation to;
        double moved;
    } cases[] = {
        {at("approach", 10, -1), 25, at("approach", 0, -1), 10},
        {at("approach", 10, 1), -25, at("approach", 0, 1), -10},
        {at("approach", 90, 1), 70, at("left", 50, 1), 60},
        {at("beyond", 30, -1), 40, at("beyond", 0, -1), 30},
    };
    for (const auto& c : cases) {
        const TrackMove m = net.move(c.from, c.distance);
        expectAt(m.location, c.to);
        EXPECT_NEAR(m.moved, c.moved, 1e-9);
        EXPECT_TRUE(m.hitEnd);
    }
}

TEST_F(TrackNetworkTest, FollowerRetracesThePathAfterTheJunctionChanges) {
    TrackPath path;
    path.reset(net, at("left", 40, -1));
    // 50 m from "left" 40 are 40 m to the junction and 10 m on "approach", which puts the head at
    // 90.
    for (int step = 0; step < 10; ++step) path.advance(net, 5);
    expectAt(path.head(), at("approach", 90, -1));

    net.setJunction("J", JunctionSetting::Right);
    ASSERT_EQ(net.pieceId(net.move(path.head(), -20).location.piece), "right")
        << "the network alone would now route the follower down the other branch";
    // 10 m back to the junction and 10 m along "left", the recorded branch, although the junction
    // now points to the other one.
    expectAt(path.locationBehind(20), at("left", 10, -1));
    expectAt(path.locationBehind(5), at("approach", 95, -1));

    // Backing up retraces the recorded route as well.
    const TrackMove back = path.advance(net, -30);
    EXPECT_FALSE(back.hitEnd);
    EXPECT_NEAR(back.moved, -30, 1e-9);
    expectAt(path.head(), at("left", 20, -1));
    expectAt(path.locationBehind(20), at("left", 40, -1));
    expectAt(path.locationBehind(100), at("left", 50, -1));  // the buffer stop behind
}

TEST_F(TrackNetworkTest, PathHistoryIsLaidOutOnResetAndBounded) {
    // Keeps at most 30 m of route behind the head.
    TrackPath path(30);
    path.reset(net, at("right", 10, 1));
    // The reset itself lays out the route behind the head, before any movement: 10 m on "right",
    // then 10 of the 20 m recorded on "approach" give 90.
    expectAt(path.locationBehind(20), at("approach", 90, 1));
    EXPECT_NEAR(path.recordedLength(), 30, 1e-9);

    path.reset(net, at("approach", 10, 1));
    // Only 10 m of track lie behind this head, so the record is shorter than the limit.
    EXPECT_NEAR(path.recordedLength(), 10, 1e-9);
    path.advance(net, 60);
    EXPECT_NEAR(path.recordedLength(), 30, 1e-9);
    // The head is at 70 and the record reaches 30 m back, so asking for 50 m behind gives the
    // oldest recorded place, 70 - 30 = 40, and not 20.
    expectAt(path.locationBehind(50), at("approach", 40, 1));
}

TEST(TrackNetworkValidation, ReportsEachProblemOnce) {
    // These pieces all start at the origin, so joined ends do not meet in space. The cases still
    // expect a single message, which is about counts, ids or joins and not about positions.
    auto straight = [](float length) { return TrackPiece({{0, 0, 0}, {0, 0, length}}); };
    const struct {
        const char* expected;
        std::function<void(TrackNetwork&)> build;
    } cases[] = {
        {"track piece 'a': fewer than 2 control points (1)",
         [](TrackNetwork& n) {
             n.addPiece("a", TrackPiece({{0, 0, 0}}));
         }},
        {"duplicate track piece id 'a'",
         [&](TrackNetwork& n) {
             n.addPiece("a", straight(10));
             n.addPiece("a", straight(20));
         }},
        {"connection 'a' finish - 'ghost' start: no track piece 'ghost'",
         [&](TrackNetwork& n) {
             n.addPiece("a", straight(10));
             n.connect("a", TrackEnd::Finish, "ghost", TrackEnd::Start);
         }},
        {"'a' finish end is already connected",
         [&](TrackNetwork& n) {
             for (const char* id : {"a", "b", "c"}) n.addPiece(id, straight(10));
             n.connect("a", TrackEnd::Finish, "b", TrackEnd::Start);
             n.connect("a", TrackEnd::Finish, "c", TrackEnd::Start);
         }},
        {"junction 'j': 'a' finish end is already connected",
         [&](TrackNetwork& n) {
             for (const char* id : {"a", "b", "c", "d"}) n.addPiece(id, straight(10));
             n.connect("a", TrackEnd::Finish, "b", TrackEnd::Start);
             n.addJunction("j", {"a", TrackEnd::Finish}, {"c", TrackEnd::Start},
                           {"d", TrackEnd::Start});
         }},
        {"junction 'j': left and right branch are the same end ('b' start)",
         [&](TrackNetwork& n) {
             for (const char* id : {"a", "b"}) n.addPiece(id, straight(10));
             n.addJunction("j", {"a", TrackEnd::Finish}, {"b", TrackEnd::Start},
                           {"b", TrackEnd::Start});
         }},
        {"track piece 'a': 2 banking values for 3 control points",
         [](TrackNetwork& n) {
             n.addPiece("a", TrackPiece({{0, 0, 0}, {0, 0, 5}, {0, 0, 9}}, {1, 2}));
         }},
    };
    for (const auto& c : cases) {
        // A new network for each case keeps the errors of one from being counted in the next.
        TrackNetwork network;
        c.build(network);
        const std::vector<std::string> errors = network.validate();
        // Exactly one message is required, so a mistake must not cause follow-up errors; it also
        // guards errors[0].
        ASSERT_EQ(errors.size(), 1u) << c.expected;
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
    }
}

}  // namespace
}  // namespace ts
