// The feedback system keeps texts readable and particles bounded however many effects play:
// amounts that meet merge into one sum, a full screen shows no more, crowded texts live shorter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/feedback/FeedbackSystem.h"

using namespace Platform;

namespace {

// The prefix and the number are kept apart so that amounts can be added before the text is formed:
// "$" with 2 shows as "$2".
FeedbackEffect Amount(double amount, float lifetime = 1.0f) {
  FeedbackEffect e;
  e.type = FeedbackType::FloatingText;
  e.text = "$";
  e.amount = amount;
  e.lifetime = lifetime;
  e.speed = 1.0f;
  return e;
}

std::vector<std::string> Texts(const FeedbackSystem& system) {
  std::vector<std::string> texts;
  for (const FloatingTextItem& t : system.FloatingTexts()) texts.push_back(t.text);
  return texts;
}

TEST(FeedbackLimits, AmountsAtOnePlaceInOneMomentMergeIntoOneSum) {
  FeedbackSystem system;
  struct Case {
    const char* what;
    Vector3 second;      // where the second hit lands
    float between;       // seconds between the two
    const char* prefix;  // the second hit's text
    std::vector<std::string> shown;
  };
  // Only the first row merges, 2 + 3 giving "$5". Being 3 units away, half a second later or under
  // another prefix each keeps the two apart.
  const Case cases[] = {
      {"same place, same moment", {0.1f, 0.1f, 0}, 0.0f, "$", {"$5"}},
      {"apart", {3.0f, 0, 0}, 0.0f, "$", {"$2", "$3"}},
      {"later", {0, 0, 0}, 0.5f, "$", {"$2", "$3"}},
      {"another prefix", {0, 0, 0}, 0.0f, "+", {"$2", "+3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    system.Clear();
    system.PlayEffect(Amount(2), {0, 0, 0}, nullptr);
    // The first text lives for 1 second, so it is still listed after the longest wait of 0.5.
    system.Update(c.between);
    FeedbackEffect second = Amount(3);
    second.text = c.prefix;
    system.PlayEffect(second, c.second, nullptr);
    EXPECT_EQ(Texts(system), c.shown);
  }
}

TEST(FeedbackLimits, ATextPastTheLimitIsNotShownAndCrowdedTextsLiveShorter) {
  FeedbackSystem system;
  system.Limits().maxTexts = 4;
  system.Limits().crowdedTexts = 2;
  system.Limits().crowdedLifetime = 0.5f;
  for (int i = 0; i < 6; ++i) {
    FeedbackEffect e = Amount(i);
    // Ten units apart, so none of them merge and each needs a place of its own. The fifth and
    // sixth find all four taken.
    system.PlayEffect(e, {10.0f * static_cast<float>(i), 0, 0}, nullptr);
  }
  EXPECT_EQ(Texts(system), (std::vector<std::string>{"$0", "$1", "$2", "$3"}));
  const auto texts = system.FloatingTexts();
  EXPECT_FLOAT_EQ(texts[2].lifetime, 1.0f) << "two alive before it: not crowded yet";
  // Crowding runs from 2 texts to the limit of 4, so 3 alive is (3 - 2) / (4 - 2) = 0.5 of the way
  // from full lifetime to the factor 0.5, which gives 0.75.
  EXPECT_FLOAT_EQ(texts[3].lifetime, 0.75f) << "three alive before it: halfway to the limit";
  system.Update(1.0f);
  system.PlayEffect(Amount(9), {0, 0, 0}, nullptr);
  EXPECT_EQ(Texts(system), (std::vector<std::string>{"$9"})) << "room again once they have gone";
}

TEST(FeedbackLimits, BurstsSpawnOnlyWhatFitsAndScaleWithTheQuality) {
  FeedbackSystem system;
  system.Limits().maxParticles = 25;
  FeedbackEffect burst;
  burst.type = FeedbackType::ParticleBurst;
  burst.count = 10;
  // Four bursts ask for 40 particles: the first two get 10 each, the third the 5 that are left and
  // the fourth none.
  for (int i = 0; i < 4; ++i) system.PlayEffect(burst, {0, 0, 0}, nullptr);
  EXPECT_EQ(system.Particles().size(), 25u);

  system.Clear();
  system.Limits().particleScale = 0.25f;
  system.PlayEffect(burst, {0, 0, 0}, nullptr);
  EXPECT_EQ(system.Particles().size(), 3u) << "a quarter of 10, rounded";

  system.Clear();
  // Lifts both the cap of 25 and the scale of 0.25, so all 40 appear.
  system.Limits() = FeedbackLimits::None();
  for (int i = 0; i < 4; ++i) system.PlayEffect(burst, {0, 0, 0}, nullptr);
  EXPECT_EQ(system.Particles().size(), 40u);
}

}  // namespace
