// Deactivating, disabling or destroying an object takes its shapes and body out of the world and
// ends its contacts on the other side.

#include <algorithm>

#include "PhysicsTestScene.h"

namespace PhysicsTest {
namespace {

class Deactivation : public PhysicsScene {
 protected:
  Deactivation() {
    floor = &Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    Record(*floor);
    crate = &engine.CreateSceneObject("Crate");
    crate->GetTransform().SetPosition({0, 0.5f, 0});
    crate->AddComponent<BoxShape>();
    crate->AddComponent<PhysicsBody>();
    Record(*crate);
    Steps(3);
    log.clear();
  }
  SceneObject* floor;
  SceneObject* crate;
};

TEST_F(Deactivation, MidContactTheOtherSideGetsOneEndAndReactivationBeginsAgain) {
  std::size_t objects = world.GetWorldObjectCount();
  crate->SetActive(false);
  EXPECT_EQ(world.GetWorldObjectCount(), objects - 1);
  Steps(3);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Floor End Crate"}));
  EXPECT_TRUE(log[0].contacts.empty());

  log.clear();
  crate->SetActive(true);
  Steps(1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Floor Begin Crate", "Crate Begin Floor"}));
}

TEST_F(Deactivation, DisablingTheShapeAloneEndsTheContactForBoth) {
  crate->GetComponent<BoxShape>()->SetEnabled(false);
  Steps(1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Floor End Crate", "Crate End Floor"}));
}

TEST_F(Deactivation, DestroyingTheFloorEndsTheContactBeforeItIsFreed) {
  engine.Destroy(*floor);
  engine.FlushDestroyed();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Crate End Floor"}));
  log.clear();
  Steps(10);
  EXPECT_TRUE(log.empty());
  EXPECT_LT(crate->GetTransform().GetPosition().y, 0.4f) << "with the floor gone the crate falls";
}

TEST_F(Deactivation, ABodySwitchedOffLeavesItsShapesAsStaticColliders) {
  auto& body = *crate->GetComponent<PhysicsBody>();
  body.SetEnabled(false);
  EXPECT_EQ(crate->GetComponent<BoxShape>()->GetAttachedBody(), nullptr);
  Steps(2);
  // Static against static: no contact.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Floor End Crate", "Crate End Floor"}));
  body.SetEnabled(true);
  body.SetVelocity({0, 2, 0});
  Steps(1);
  EXPECT_EQ(crate->GetComponent<BoxShape>()->GetAttachedBody(), &body);
  EXPECT_GT(crate->GetTransform().GetPosition().y, 0.5f);
}

// Pairs are listed by their first side; a shape met by bodies made before and after it is listed
// on both sides, and each of its contacts must end exactly once.
TEST_F(Deactivation, AShapeTouchingManyBodiesEndsEachContactOnceWhicheverSideListsIt) {
  auto crateAt = [this](const std::string& name, float x) -> SceneObject& {
    SceneObject& o = engine.CreateSceneObject(name);
    o.GetTransform().SetPosition({x, 0.5f, 0});
    o.AddComponent<BoxShape>();
    o.AddComponent<PhysicsBody>();
    Record(o);
    return o;
  };
  crateAt("Early", -3.0f);
  SceneObject& slab = Box("Slab", {0, -0.5f, 0}, {10, 1, 4});  // the crates stand on it and the floor
  Record(slab);
  crateAt("Late", 3.0f);
  crateAt("Later", 1.5f);
  Steps(3);
  log.clear();

  crate->SetActive(false);  // one of the floor's contacts goes first, in the same frame
  slab.SetActive(false);
  Steps(2);
  std::vector<std::string> lines = Lines();
  std::erase_if(lines, [](const std::string& l) { return l.find(" End ") == std::string::npos; });
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{"Early End Slab", "Floor End Crate", "Late End Slab",
                                             "Later End Slab"}));
}

}  // namespace
}  // namespace PhysicsTest
