// The same scene stepped the same way gives the same positions and the same reports, bit for bit.

#include <cstring>

#include "PhysicsTestScene.h"

namespace PhysicsTest {
namespace {

// Folds bytes into a running hash. The multiplication after each xor makes the order of the bytes
// count, and unsigned overflow simply wraps.
std::uint64_t Mix(std::uint64_t h, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  return h;
}

class BallRun : public PhysicsScene {
 public:
  // The class is constructed directly and not through TEST_F, so it must define this pure virtual
  // function itself.
  void TestBody() override {}
  std::size_t Reports() const { return log.size(); }
  std::uint64_t Simulate() {
    // Four rows of unit boxes form a closed frame that keeps the balls in.
    for (int i = -6; i <= 6; ++i) {
      Box("Top" + std::to_string(i), {float(i), 6, 0});
      Box("Bottom" + std::to_string(i), {float(i), -6, 0});
      Box("Left" + std::to_string(i), {-6, float(i), 0});
      Box("Right" + std::to_string(i), {6, float(i), 0});
    }
    for (int i = 0; i < 8; ++i)
      Box("Block" + std::to_string(i), {float(i % 4) - 1.5f, float(i / 4) + 1.0f, 0});
    std::vector<PhysicsBody*> balls;
    for (int i = 0; i < 6; ++i) {
      // Speeds run from 20 to 220; the fastest ball travels 4.4 units in one step.
      PhysicsBody& b =
          Ball("Ball" + std::to_string(i), {float(i) - 2.5f, -3, 0}, 0.25f,
               Vector3{float(i) - 2.5f + 0.3f, 4.0f, 0}.Normalized() * (20.0f + 40.0f * float(i)));
      Record(b.GetSceneObject());
      balls.push_back(&b);
    }
    std::uint64_t h = 1469598103934665603ull;
    for (int step = 0; step < 300; ++step) {
      world.Step(0.02f);
      for (PhysicsBody* b : balls) {
        Vector3 p = b->GetSceneObject().GetTransform().GetPosition();
        // Hashes the raw float bytes, so a difference in the last bit counts.
        h = Mix(h, &p, sizeof p);
      }
    }
    for (const Report& r : log) {
      std::string line = r.receiver + r.hook + r.other;
      h = Mix(h, line.data(), line.size());
    }
    return h;
  }
};

TEST(PhysicsDeterminism, TwoRunsOfOneSceneHashTheSame) {
  std::uint64_t first, second;
  {
    // Each run has its own scope, so the first scene is gone before the second is built.
    BallRun run;
    first = run.Simulate();
    // Without this, two runs with hardly any contacts could agree and prove little.
    EXPECT_GT(run.Reports(), 50u);
  }
  {
    BallRun run;
    second = run.Simulate();
  }
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace PhysicsTest
