/*
 * Builds the managers and a menu with three upgrade buttons in a bare world, then checks which
 * buttons can be pressed and which prices and currency they show. Start seeds the records and sets
 * up the objects, so each test calls it before touching a button. Clicks go through the real
 * buttons to the managers, and the outcome is read back from labels, balls, points and saved
 * records. Tests that follow a merge to its end also let game time run.
 */
#include "game/menu/InGameMenu.h"

#include <gtest/gtest.h>

#include <ostream>

#include "game/menu/UpgradeButton.h"
#include "game/support/GameWorld.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"

namespace {

using Korvane::Engine::GamePointsEvent;
using Korvane::Engine::PointsMethods;

class InGameMenuTest : public ::testing::Test {
 protected:
  // The managers, then a menu with three buttons, as the main scene orders them.
  void Start(int currency, const std::vector<int>& balls = {2}) {
    // The records are seeded before the managers are added, so that these start from them. The
    // list is cleared first because a new level record already holds a 2, which would turn {4, 4}
    // into three balls.
    world.Seed([&](GameDataStore& s) {
      s.PlayerData.currency = currency;
      s.LevelData.ballNumbers.Clear();
      for (int n : balls) s.LevelData.ballNumbers.Add(n);
    });
    world.AddManagers();
    world.engine.CreateSceneObject("LevelManager").AddComponent<LevelManager>();
    auto& menuObject = world.engine.CreateSceneObject("Menu");
    addBall = &AddButton("AddBall", false);
    speed = &AddButton("Speed", false);
    merge = &AddButton("Merge", true);
    currencyText = &world.engine.CreateSceneObject("Currency").AddComponent<Platform::TextLabel>();
    menu = &menuObject.AddComponent<InGameMenu>();
    menu->addBallButton = addBall;
    menu->speedButton = speed;
    menu->mergeButton = merge;
    menu->totalCurrencyText = currencyText;
    // Enabled again now that its fields are set, as a scene load would have it.
    menu->SetEnabled(false);
    menu->SetEnabled(true);
    world.engine.RunFrame();
  }
  UpgradeButton& AddButton(const char* name, bool isMerge) {
    auto& object = world.engine.CreateSceneObject(name);
    // Nothing here sets the button field that the tests click, so UpgradeButton takes it from its
    // own object. The image and the UiButton are therefore added before it.
    object.AddComponent<Platform::UiImage>();
    object.AddComponent<Platform::UiButton>();
    auto& button = object.AddComponent<UpgradeButton>();
    button.isMerge = isMerge;
    button.EnabledSprite = Platform::Sprite::Shape(Platform::Color::Green());
    button.DisabledSprite = Platform::Sprite::Shape(Platform::Color::Red());
    button.RequiredCurrencyText =
        &world.engine.CreateSceneObject("Price").AddComponent<Platform::TextLabel>();
    return button;
  }
  // Checks the picture on every call as well, so a button whose sprite lags behind its state fails
  // whichever test asks. The two sprites have different colours for this reason.
  static bool Pressable(const UpgradeButton& button) {
    const bool interactable = button.button->IsInteractable();
    const auto& sprite = button.GetComponent<Platform::UiImage>()->GetSprite();
    EXPECT_EQ(sprite, interactable ? button.EnabledSprite : button.DisabledSprite) << button.GetName();
    return interactable;
  }

  // The world owns the objects behind the pointers below, which are null until Start has run.
  GameTest::GameWorld world;
  UpgradeButton* addBall = nullptr;
  UpgradeButton* speed = nullptr;
  UpgradeButton* merge = nullptr;
  Platform::TextLabel* currencyText = nullptr;
  InGameMenu* menu = nullptr;
};

TEST_F(InGameMenuTest, TheFirstFrameShowsThePricesAndTheCurrency) {
  Start(110);
  EXPECT_EQ(addBall->RequiredCurrencyText->GetText(), "$10");
  EXPECT_EQ(addBall->requiredAmount, 10);
  EXPECT_EQ(currencyText->GetText(), "110");
}

// The balance equals the price of 10, so the comparison must include equality. Merge costs 10 too,
// which leaves the single ball as the only reason for its refusal.
TEST_F(InGameMenuTest, ExactlyThePriceEnablesAButtonButMergeAlsoNeedsAPair) {
  Start(10, {2});
  EXPECT_TRUE(Pressable(*addBall));
  EXPECT_TRUE(Pressable(*speed));
  EXPECT_FALSE(Pressable(*merge)) << "one ball cannot merge";
}

TEST_F(InGameMenuTest, MergeIsPressableWithAPairAndEnoughCurrency) {
  Start(10, {2, 2});
  EXPECT_TRUE(Pressable(*merge));
}

// A pair is present here, so the missing coin alone keeps merge disabled.
TEST_F(InGameMenuTest, NineIsNotEnoughForAnything) {
  Start(9, {2, 2});
  EXPECT_FALSE(Pressable(*addBall));
  EXPECT_FALSE(Pressable(*speed));
  EXPECT_FALSE(Pressable(*merge));
}

TEST_F(InGameMenuTest, AHitThatRaisesTheCurrencyEnablesButtonsInTheSameFrame) {
  Start(9);
  // 9 + 2 = 11 passes the price of 10. No frame runs before the checks, so the event itself must
  // update buttons and label. The label can show 11 only if the points are raised before the menu
  // handles the same event, which is why the managers are added first.
  GamePointsEvent::Trigger(PointsMethods::Add, 2);  // what a block hit raises
  EXPECT_TRUE(Pressable(*addBall));
  EXPECT_TRUE(Pressable(*speed));
  EXPECT_EQ(currencyText->GetText(), "11") << "the game manager wrote it first";
}

TEST_F(InGameMenuTest, ClickingBuysAndShowsTheNewPrice) {
  Start(110);
  ASSERT_TRUE(addBall->button->Click());
  EXPECT_EQ(world.gameManager->Points, 100);
  EXPECT_EQ(addBall->RequiredCurrencyText->GetText(), "$30");
  EXPECT_EQ(currencyText->GetText(), "100");
  EXPECT_EQ(world.BallNumbers().size(), 2u);
  // Each upgrade has its own price: the ball has gone from 10 to 30, but speed still costs 10 and
  // only now rises to 25.
  ASSERT_TRUE(speed->button->Click());
  EXPECT_EQ(speed->RequiredCurrencyText->GetText(), "$25");
  EXPECT_FLOAT_EQ(world.balls->GetBalls()[0]->velocityMagnitude, 10.0f);
}

// A purchase whose balance covered the price just paid (10) but not the next one.
struct PurchaseCase {
  const char* name;
  int currency;
  std::vector<int> balls;
  int button;  // 0 add ball, 1 speed, 2 merge
  int newPrice;
};
// GoogleTest finds this by the argument's type and prints the case's name instead of its raw
// bytes.
void PrintTo(const PurchaseCase& c, std::ostream* out) {
  *out << c.name;
}

// The fixture is already a Test, so the parameter comes from WithParamInterface; TestWithParam
// would bring in a second Test base.
class InGameMenuPurchase : public InGameMenuTest, public ::testing::WithParamInterface<PurchaseCase> {
 protected:
  UpgradeButton& Button(int index) { return *(index == 0 ? addBall : index == 1 ? speed : merge); }
};

TEST_P(InGameMenuPurchase, TheBoughtButtonIsJudgedAgainAgainstItsNewPrice) {
  const PurchaseCase& c = GetParam();
  Start(c.currency, c.balls);
  UpgradeButton& button = Button(c.button);
  ASSERT_TRUE(Pressable(button));
  ASSERT_TRUE(button.button->Click());
  const int left = c.currency - 10;
  // Guards the table: each case starts at a price of 10 and must end short of the next one, as in
  // 30 - 10 = 20 against 30 or 25, and 35 - 10 = 25 against 30. With more currency left, the
  // refusal below would prove nothing.
  ASSERT_LT(left, c.newPrice);
  EXPECT_EQ(button.requiredAmount, c.newPrice);
  EXPECT_FALSE(Pressable(button));
  EXPECT_FALSE(button.button->Click()) << "a second purchase would leave the balance negative";
  EXPECT_EQ(world.gameManager->Points, left);
  EXPECT_EQ(world.Saved().PlayerData.currency, left);
}

INSTANTIATE_TEST_SUITE_P(EveryUpgrade, InGameMenuPurchase,
                         ::testing::Values(PurchaseCase{"AddBall", 30, {2}, 0, 30},
                                           PurchaseCase{"Speed", 30, {2}, 1, 25},
                                           PurchaseCase{"Merge", 35, {4, 4, 2, 2}, 2, 30}),
                         [](const ::testing::TestParamInfo<PurchaseCase>& param) {
                           // This becomes part of the test's name, so a case's name must be unique
                           // and free of spaces and punctuation.
                           return std::string(param.param.name);
                         });

TEST_F(InGameMenuTest, TheStartOfAMergeDisablesTheMergeButtonWhenNoOtherPairIsLeft) {
  Start(110, {4, 4});
  ASSERT_TRUE(Pressable(*merge));
  ASSERT_TRUE(merge->button->Click());
  EXPECT_FALSE(Pressable(*merge)) << "both balls are taken, though 100 covers the next price";
  // 2.6 seconds outlast the merge animation. The two 4s are then one 8, so the button stays off
  // for want of a pair and no longer because of the running merge.
  world.RunSeconds(2.6f);
  EXPECT_FALSE(Pressable(*merge)) << "one 8 left";
  EXPECT_FALSE(merge->button->Click());
}

// The first click takes the 4s, the highest equal pair, and makes an 8. The second joins it with
// the old 8 into 16, leaving {16, 2, 2}. Had the early click gone through, the 2s would have
// become a 4 and been paid for. The merge price climbs from 10 to 30 and then 60.
TEST_F(InGameMenuTest, AMergePressWhileAMergeRunsIsRefusedSoTheHighestPairMergesFirst) {
  Start(1000, {8, 4, 4, 2, 2});
  // The other tests leave ReasonText unset, so a button has to work without one.
  merge->ReasonText = &world.engine.CreateSceneObject("Reason").AddComponent<Platform::TextLabel>();
  ASSERT_TRUE(merge->button->Click());
  world.engine.RunFrame();
  EXPECT_FALSE(Pressable(*merge)) << "the 4s are merging";
  EXPECT_EQ(merge->ReasonText->GetText(), UpgradeButton::MergeRunningReason);
  EXPECT_FALSE(merge->button->Click()) << "quick clicks do not merge the 2s meanwhile";
  world.RunSeconds(2.6f);
  ASSERT_TRUE(Pressable(*merge));
  EXPECT_EQ(merge->ReasonText->GetText(), "");
  ASSERT_TRUE(merge->button->Click());
  world.RunSeconds(2.6f);
  EXPECT_EQ(world.BallNumbers(), (std::vector<int>{16, 2, 2})) << "the new 8 merged with the old one";
  EXPECT_EQ(world.upgrades->NextMergeValue, 60) << "two merges paid for";
}

TEST_F(InGameMenuTest, AnAddedBallCanMakeAPair) {
  Start(110, {2});
  ASSERT_FALSE(Pressable(*merge));
  // The new ball is a 2 like the one already there, and the 100 left covers the merge price of 10.
  // The button must come on with the click itself, as no frame runs before the check.
  addBall->button->Click();
  EXPECT_TRUE(Pressable(*merge));
}

}  // namespace
