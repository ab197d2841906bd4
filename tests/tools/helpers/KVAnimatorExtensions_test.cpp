/*
 * Checks the ways of guarding writes to an animator: against a set filled beforehand, keyed by
 * hash or by name, or by a lookup on the animator at the moment of the write. Registration comes
 * first in the set-based tests, because the hash and the set it fills are what the later update
 * calls take. The tests then read the animator back to see whether a write landed.
 */
#include "tools/helpers/KVAnimatorExtensions.h"

#include <gtest/gtest.h>

#include "platform/scene/Engine.h"

namespace {

using namespace Korvane::Tools::KVAnimatorExtensions;
using Platform::Animator;

class AnimatorExtensionsTest : public ::testing::Test {
 protected:
  // One parameter of each kind, so that a lookup can match on the name and still miss on the type.
  void SetUp() override {
    animator.AddParameter("Speed", ParameterType::Float);
    animator.AddParameter("Grounded", ParameterType::Bool);
    animator.AddParameter("Death", ParameterType::Trigger);
    animator.AddParameter("Combo", ParameterType::Int);
    animator.SetLogWarnings(false);
  }
  Platform::Engine engine;
  Animator& animator = engine.CreateSceneObject("model").AddComponent<Animator>();
};

TEST_F(AnimatorExtensionsTest, ParameterLookupMatchesNameAndKind) {
  EXPECT_TRUE(KVHasParameterOfType(animator, "Speed", ParameterType::Float));
  EXPECT_FALSE(KVHasParameterOfType(animator, "Speed", ParameterType::Bool));
  // Names are case-sensitive, so "speed" does not find "Speed".
  EXPECT_FALSE(KVHasParameterOfType(animator, "speed", ParameterType::Float));
  EXPECT_FALSE(KVHasParameterOfType(animator, "", ParameterType::Float));
}

TEST_F(AnimatorExtensionsTest, RegistrationYieldsHashesAndKeepsOnlyExistingOnes) {
  HashSet hashes;
  int speed = 0, missing = 0, empty = 0;
  AddAnimatorParameterIfExists(animator, "Speed", speed, ParameterType::Float, hashes);
  AddAnimatorParameterIfExists(animator, "Walking", missing, ParameterType::Bool, hashes);
  AddAnimatorParameterIfExists(animator, "", empty, ParameterType::Bool, hashes);
  EXPECT_EQ(speed, Animator::StringToHash("Speed"));
  // The hash is filled in although the animator has no "Walking"; that the parameter is missing
  // shows only in the set. An empty name gives -1 instead of a hash.
  EXPECT_EQ(missing, Animator::StringToHash("Walking"));
  EXPECT_EQ(empty, -1);
  EXPECT_EQ(hashes, HashSet{speed});

  EXPECT_TRUE(UpdateAnimatorFloat(animator, speed, 2.5f, hashes));
  EXPECT_EQ(animator.GetFloat("Speed"), 2.5f);
  // Neither value is in the set, so both updates report false.
  EXPECT_FALSE(UpdateAnimatorBool(animator, missing, true, hashes));
  EXPECT_FALSE(UpdateAnimatorTrigger(animator, empty, hashes));
  // Unchecked writes go through by hash, whatever the set says.
  const int death = Animator::StringToHash("Death");
  EXPECT_TRUE(SetAnimatorTrigger(animator, death, hashes, false));
  EXPECT_TRUE(animator.IsTriggerSet(death));
  EXPECT_TRUE(UpdateAnimatorInteger(animator, Animator::StringToHash("Combo"), 3, hashes, false));
  EXPECT_EQ(animator.GetInteger("Combo"), 3);
}

TEST_F(AnimatorExtensionsTest, NameKeyedWritesWithASetWriteOnlyRegisteredNames) {
  NameSet names;
  AddAnimatorParameterIfExists(animator, "Grounded", ParameterType::Bool, names);
  AddAnimatorParameterIfExists(animator, "Speed", ParameterType::Bool, names);  // wrong kind: not added
  EXPECT_EQ(names, NameSet{"Grounded"});
  // The second round passes false for the check, yet "Speed" stays at 0: with a set of names, the
  // name must be in it either way. "Grounded" goes to true and then to false, so both rounds are
  // seen to write.
  for (bool check : {true, false}) {
    UpdateAnimatorBool(animator, std::string("Grounded"), check, names, check);
    EXPECT_EQ(animator.GetBool("Grounded"), check);
    UpdateAnimatorFloat(animator, std::string("Speed"), 9.0f, names, check);
    EXPECT_EQ(animator.GetFloat("Speed"), 0.0f);
  }
}

TEST_F(AnimatorExtensionsTest, IfExistsWritesAskTheControllerEachTime) {
  UpdateAnimatorFloatIfExists(animator, "Speed", 1.5f);
  UpdateAnimatorIntegerIfExists(animator, "Speed", 4);  // a float, not an integer
  UpdateAnimatorBoolIfExists(animator, "Grounded", true);
  SetAnimatorTriggerIfExists(animator, "Death");
  EXPECT_EQ(animator.GetFloat("Speed"), 1.5f);
  EXPECT_TRUE(animator.GetBool("Grounded"));
  EXPECT_TRUE(animator.IsTriggerSet(Animator::StringToHash("Death")));
  // Added late and put in no set, so the write can land only through a fresh lookup.
  animator.AddParameter("Walking", ParameterType::Bool);
  UpdateAnimatorBoolIfExists(animator, "Walking", true);
  EXPECT_TRUE(animator.GetBool("Walking"));
}

}  // namespace
