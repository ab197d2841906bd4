// Rays against box shapes, checked against the analytic answer: a slab test on the box's own frame.
// The box's collision margin rounds its edges by at most 0.002, so hits agree with the sharp box to
// within that; grazing rays must neither hit early nor slip through.

#include <algorithm>
#include <cmath>
#include <string>

#include "PhysicsTestScene.h"

namespace PhysicsTest {
namespace {

struct Slab {
  bool hit = false;
  float distance = 0.0f;
  Vector3 normal;  // local
};

// The ray p + s d (d unit, s in [0, max]) against the sharp box of half extents h at the origin;
// a start inside is no hit.
Slab SlabTest(Vector3 p, Vector3 d, Vector3 h, float max) {
  const float pv[3] = {p.x, p.y, p.z}, dv[3] = {d.x, d.y, d.z}, hv[3] = {h.x, h.y, h.z};
  float enter = 0.0f, exit = max;
  int axis = -1;
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    inside = inside && std::fabs(pv[i]) < hv[i];
    if (dv[i] == 0.0f) {
      if (std::fabs(pv[i]) > hv[i]) return {};
      continue;
    }
    float a = (-hv[i] - pv[i]) / dv[i], b = (hv[i] - pv[i]) / dv[i];
    if (a > b) std::swap(a, b);
    if (a > enter) {
      enter = a;
      axis = i;
    }
    exit = std::min(exit, b);
  }
  if (inside || axis < 0 || enter > exit) return {};
  float n[3] = {0, 0, 0};
  n[axis] = dv[axis] > 0.0f ? -1.0f : 1.0f;
  return {true, enter, {n[0], n[1], n[2]}};
}

class BoxRaycasts : public PhysicsScene {};

TEST_F(BoxRaycasts, HitsMatchTheAnalyticBoxOnFacesEdgesCornersAndGrazingRays) {
  struct Case {
    const char* what;
    Vector3 rotation;  // Euler degrees of the box
    Vector3 origin;    // in the box's frame (half extents 1, 0.5, 2)
    Vector3 direction;
    Vector3 normal;  // expected local normal when it hits (zero: the slab's face normal)
  };
  const float s = 1.0f / std::sqrt(2.0f), c = 1.0f / std::sqrt(3.0f);
  const Case cases[] = {
      {"face straight on", {}, {-5, 0, 0}, {1, 0, 0}, {}},
      {"face from above", {}, {0.3f, 4, -1.2f}, {0, -1, 0}, {}},
      {"face at a slant", {}, {-4, 3, 1}, {1, -0.6f, 0.1f}, {}},
      {"edge at 45 degrees", {}, {-4, -3.5f, 0.7f}, {1, 1, 0}, {-s, -s, 0}},
      {"corner on the diagonal", {}, {-4, -3.5f, -5}, {1, 1, 1}, {-c, -c, -c}},
      {"grazing the top face just inside", {}, {-5, 0.497f, 0}, {1, 0, 0}, {-1, 0, 0}},
      {"grazing just above the top face", {}, {-5, 0.503f, 0}, {1, 0, 0}, {}},
      {"grazing along the top face from above", {}, {-5, 0.6f, 0}, {1, -0.02f, 0}, {}},
      {"skimming past a corner", {}, {-5, 0.58f, 2.06f}, {1, -0.01f, -0.01f}, {}},
      {"parallel to a face, beside it", {}, {-5, 0, 2.01f}, {1, 0, 0}, {}},
      {"parallel to a face, within it", {}, {-5, 0, 1.99f}, {1, 0, 0}, {-1, 0, 0}},
      {"starting inside", {}, {0.2f, 0.1f, 0}, {1, 0.3f, 0}, {}},
      {"starting inside, pointing at a face", {}, {0, 0.45f, 0}, {0, 1, 0}, {}},
      {"pointing away", {}, {-5, 0, 0}, {-1, 0, 0}, {}},
      {"rotated box, face", {0, 0, 30}, {-5, 0.2f, 0.4f}, {1, 0, 0}, {}},
      {"rotated box, grazing its top", {10, 25, 40}, {-6, 0.49f, -0.8f}, {1, 0, 0.05f}, {}},
      {"rotated box, edge", {10, 25, 40}, {-4, -3.5f, 0.7f}, {1, 1, 0}, {-s, -s, 0}},
      {"rotated box, corner", {10, 25, 40}, {4, 3.5f, 5}, {-1, -1, -1}, {c, c, c}},
  };
  const Vector3 half{1, 0.5f, 2};
  const Vector3 centre{3, -2, 1};
  SceneObject& box = Box("Box", centre, half * 2.0f);
  for (const Case& k : cases) {
    const Quaternion q = Quaternion::Euler(k.rotation);
    box.GetTransform().SetRotation(q);
    const Vector3 d = k.direction.Normalized();
    const Slab want = SlabTest(k.origin, d, half, 20.0f);
    RaycastHit hit;
    const bool found = world.Raycast(centre + q * k.origin, q * d, hit, 20.0f);
    ASSERT_EQ(found, want.hit) << k.what;
    if (!found) continue;
    EXPECT_EQ(hit.object, &box) << k.what;
    // The margin rounds an edge by at most 0.002: a diagonal ray meets the rounding that much later.
    EXPECT_NEAR(hit.distance, want.distance, 2e-3f) << k.what;
    const Vector3 point = centre + q * (k.origin + d * hit.distance);
    EXPECT_NEAR((hit.point - point).Length(), 0.0f, 1e-4f) << k.what;
    const Vector3 normal = q * (k.normal == Vector3::Zero() ? want.normal : k.normal);
    EXPECT_NEAR((hit.normal - normal).Length(), 0.0f, 2e-3f) << k.what;
  }
}

TEST_F(BoxRaycasts, RaycastAllMeetsEachBoxOfARowOnceNearestFirst) {
  // A row of touching boxes, as a floor of blocks is: a ray along it meets each at its near face, and
  // rays down onto it land on the top face wherever they fall.
  for (int i = 0; i < 6; ++i) Box("B" + std::to_string(i), {static_cast<float>(i), 0, 0});
  std::vector<RaycastHit> hits;
  ASSERT_EQ(world.RaycastAll({-2, 0.3f, 0}, {1, 0, 0}, 20.0f, hits), 6u);
  for (std::size_t i = 0; i < hits.size(); ++i) {
    EXPECT_EQ(hits[i].object->GetName(), "B" + std::to_string(i));
    EXPECT_NEAR(hits[i].distance, 1.5f + static_cast<float>(i), 1e-4f);
  }
  RaycastHit hit;
  for (int i = 0; i < 6; ++i) {
    const float x = static_cast<float>(i) + 0.37f;
    ASSERT_TRUE(world.Raycast({x, 3, 0.49f}, {0, -1, 0}, hit, 10.0f)) << i;
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f) << i;
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f) << i;
  }
}

}  // namespace
}  // namespace PhysicsTest
