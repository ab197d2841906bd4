// Vectors, quaternions and matrices.

#include <gtest/gtest.h>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Platform {
namespace {

// Compares each component separately, so a failure shows which axis is off.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Vector, BasicOperations) {
  Vector3 a{1, 2, 3}, b{4, 5, 6};
  EXPECT_FLOAT_EQ(Vector3::Dot(a, b), 32.0f);
  // Fixes the handedness: (1,0,0) x (0,1,0) = (0,0,1), so forward is +z with x right and y up.
  EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
  EXPECT_FLOAT_EQ(Vector3::Distance({0, 0, 0}, {3, 4, 0}), 5.0f);
  EXPECT_EQ(Vector3::Lerp(a, b, 2.0f), b);  // t is clamped
  // A vector this short counts as having no direction, so the result is zero rather than (1, 0,
  // 0).
  EXPECT_EQ(Vector3(0.000001f, 0, 0).Normalized(), Vector3::Zero());
  ExpectNear(Vector3(3, 0, 4).Normalized(), {0.6f, 0, 0.8f});
  EXPECT_FLOAT_EQ(Vector2(3, 4).Length(), 5.0f);
  EXPECT_EQ(Color::FromBytes(255, 0, 51).b, 0.2f);
}

struct EulerCase {
  Vector3 euler;
  Vector3 input;
  Vector3 expected;
};

// The {90, 90, 0} case pins the order: pitch first takes up to forward and yaw then takes forward
// to right. With yaw first, up would stay put and end at forward.
TEST(Quaternion, EulerRotatesAboutZThenXThenY) {
  const EulerCase cases[] = {
      {{0, 90, 0}, Vector3::Forward(), Vector3::Right()},  // yaw turns forward to the right
      {{90, 0, 0}, Vector3::Forward(), Vector3::Down()},   // pitch tips forward down
      {{0, 0, 90}, Vector3::Right(), Vector3::Up()},       // roll
      {{90, 90, 0}, Vector3::Up(), Vector3::Right()},      // x first, then y
      {{0, 90, 90}, Vector3::Right(), Vector3::Up()},      // z first, then y
  };
  for (const auto& c : cases) {
    ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
  }
}

TEST(Quaternion, EulerAnglesRoundTrip) {
  const Vector3 cases[] = {{10, 20, 30}, {0, 270, 0}, {45, 0, 350}, {300, 120, 15}, {90, 30, 0}};
  for (Vector3 e : cases) {
    Quaternion q = Quaternion::Euler(e);
    Quaternion back = Quaternion::Euler(q.EulerAngles());
    // Different angle triples can describe one rotation, as at a pitch of 90 where yaw and roll
    // share an axis, so the rotations are compared and not the angles.
    EXPECT_LT(Quaternion::Angle(q, back), 0.05f) << e.x << " " << e.y << " " << e.z;
  }
  ExpectNear(Quaternion::Euler(10, 20, 30).EulerAngles(), {10, 20, 30}, 1e-3f);
}

TEST(Quaternion, LookRotationAndInverse) {
  Vector3 dir = Vector3(1, 1, 0).Normalized();
  Quaternion q = Quaternion::LookRotation(dir);
  ExpectNear(q * Vector3::Forward(), dir);
  ExpectNear(q.Inverse() * (q * Vector3(1, 2, 3)), {1, 2, 3});
  // Straight up is parallel to the up axis, so a cross product of the two gives no sideways axis;
  // the result must still point the right way.
  ExpectNear(Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward(), Vector3::Up());
  EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
  ExpectNear(Quaternion::FromToRotation(Vector3::Right(), Vector3::Up()) * Vector3::Right(), Vector3::Up());
}

TEST(Matrix, TrsAndInverse) {
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
  // Scale, then rotation, then translation: (0,0,1) becomes (0,0,2), yaw turns it to (2,0,0), and
  // adding (1,2,3) gives (3,2,3).
  ExpectNear(m.MultiplyPoint({0, 0, 1}), {3, 2, 3});
  ExpectNear(m.Inverse().MultiplyPoint(m.MultiplyPoint({4, 5, 6})), {4, 5, 6});
}

}  // namespace
}  // namespace Platform
