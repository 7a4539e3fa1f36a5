/*
 * Checks the values an AnimationTrack returns between, on and beyond its keys for position,
 * colour, alpha and rotation. Tests add keys, sample at chosen times and compare with results
 * worked out by hand, allowing for rounding.
 */
#include "engine/animation/animation_track.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

void ExpectNear(const Vec4& actual, const Vec4& expected, float tolerance, float time) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i << " at t=" << time;
}

struct Sample {
    float time;
    Vec4 expected;
};

}  // namespace

TEST(AnimationTrack, PositionTrackInterpolatesLinearlyAndHoldsItsEnds) {
    AnimationTrack track("", TrackProperty::position);
    // Sampling depends on keys being in time order, so AddKey must sort them. At 0.25 the result
    // is a quarter of the way to (10, 0, -4), that is (2.5, 0, -1).
    track.AddKey(1.0f, Vec3(10, 0, -4)).AddKey(0.0f, Vec3(0, 0, 0)).AddKey(2.0f, Vec3(10, 5, -4));  // out of order
    const std::vector<Sample> table = {
        {-1.0f, {0, 0, 0, 0}},  {0.0f, {0, 0, 0, 0}},    {0.25f, {2.5f, 0, -1, 0}}, {1.0f, {10, 0, -4, 0}},
        {1.5f, {10, 2.5f, -4, 0}}, {2.0f, {10, 5, -4, 0}}, {9.0f, {10, 5, -4, 0}},
    };
    for (const Sample& s : table) ExpectNear(track.Sample(s.time), s.expected, 1e-5f, s.time);
    EXPECT_FLOAT_EQ(track.endTime(), 2.0f);
}

TEST(AnimationTrack, ColourTrackBlendsEveryChannel) {
    AnimationTrack track("Icon", TrackProperty::color);
    track.AddKey(0.0f, Vec4(1, 0, 0, 0)).AddKey(0.5f, Vec3(0, 0, 1));  // RGB keys are opaque
    // At 0.125, a quarter of the 0.5 span, red has dropped to 0.75 while blue and alpha have risen
    // to 0.25.
    const std::vector<Sample> table = {
        {0.0f, {1, 0, 0, 0}}, {0.125f, {0.75f, 0, 0.25f, 0.25f}}, {0.25f, {0.5f, 0, 0.5f, 0.5f}}, {0.5f, {0, 0, 1, 1}},
    };
    for (const Sample& s : table) ExpectNear(track.Sample(s.time), s.expected, 1e-5f, s.time);
}

TEST(AnimationTrack, StepHoldsAndSmoothFollowsTheTangents) {
    AnimationTrack step("", TrackProperty::alpha, Interpolation::step);
    step.AddKey(0.0f, 0.0f).AddKey(1.0f, 1.0f);
    AnimationTrack flat("", TrackProperty::alpha, Interpolation::smooth);  // flat tangents: ease in/out
    flat.AddKey(0.0f, 0.0f).AddKey(1.0f, 1.0f);
    AnimationTrack sloped("", TrackProperty::alpha, Interpolation::smooth);  // slopes of a straight line
    // The third field is the incoming tangent and the fourth the outgoing one. The segment uses
    // the first key's outgoing and the second key's incoming slope, both 1 here.
    sloped.AddKey(AnimationKey{0.0f, Vec4(0.0f), Vec4(0.0f), Vec4(1, 0, 0, 0)});
    sloped.AddKey(AnimationKey{1.0f, Vec4(1, 0, 0, 0), Vec4(1, 0, 0, 0), Vec4(0.0f)});
    struct Row {
        float time, step, flat, sloped;
    };
    // With flat tangents the curve is 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625. The
    // step track changes exactly on the key at 1.
    const std::vector<Row> table = {
        {0.0f, 0, 0, 0}, {0.25f, 0, 0.15625f, 0.25f}, {0.5f, 0, 0.5f, 0.5f}, {0.75f, 0, 0.84375f, 0.75f}, {1.0f, 1, 1, 1},
    };
    for (const Row& r : table) {
        EXPECT_NEAR(step.Sample(r.time).x, r.step, 1e-5f) << r.time;
        EXPECT_NEAR(flat.Sample(r.time).x, r.flat, 1e-5f) << r.time;
        EXPECT_NEAR(sloped.Sample(r.time).x, r.sloped, 1e-5f) << r.time;
    }
}

TEST(AnimationTrack, RotationSlerpsTheShortWay) {
    AnimationTrack track("Hips/LegL", TrackProperty::rotation);
    track.AddKey(0.0f, Vec3(0, 0, 0)).AddKey(1.0f, Vec3(0, 90, 0));  // Euler degrees
    const Quat half = KeyRotation(track.Sample(0.5f));
    EXPECT_NEAR(glm::degrees(glm::angle(half)), 45.0f, 1e-3f);
    EXPECT_NEAR(glm::axis(half).y, 1.0f, 1e-4f);

    // The same orientation written with the opposite sign is no rotation at all.
    const Quat q = EulerDegrees(Vec3(30, 0, 0));
    // The dot product of q and -q is -1, so the blend has to flip one sign first. Either sign is
    // accepted in the result, hence the absolute value.
    AnimationTrack same("", TrackProperty::rotation);
    same.AddKey(0.0f, q).AddKey(1.0f, -q);
    const Quat mid = KeyRotation(same.Sample(0.5f));
    EXPECT_NEAR(std::abs(glm::dot(mid, q)), 1.0f, 1e-5f);
}
