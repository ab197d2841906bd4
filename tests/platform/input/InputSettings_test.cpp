/*
 * Checks how control paths such as "<Gamepad>/leftStick/x" are parsed and how input settings are
 * read from JSON. InputControls turns a path into a device, a control and an optional component,
 * and InputSettings uses such paths for the bindings of its actions and axes. The tests separate
 * two levels of failure: a bad entry is logged and skipped while the rest loads, but text that is
 * not a JSON object yields no settings at all.
 */
#include "platform/input/InputSettings.h"

#include <gtest/gtest.h>

#include "platform/input/InputControls.h"
#include "platform/log/Log.h"

using namespace Platform;

TEST(InputControls, PathsParseWithoutRegardToCaseAndPrintCanonically) {
  struct Case {
    const char* text;
    const char* canonical;
  } cases[] = {
      {"<Pointer>/press", "<Pointer>/press"},
      {"<pointer>/PRESS", "<Pointer>/press"},
      {"<Keyboard>/a", "<Keyboard>/a"},
      {"<Keyboard>/leftArrow", "<Keyboard>/leftArrow"},
      {"<Gamepad>/leftStick", "<Gamepad>/leftStick"},
      {"<Gamepad>/leftStick/x", "<Gamepad>/leftStick/x"},
      {"<Gamepad>/dpad/up", "<Gamepad>/dpad/up"},
      {"<Touchscreen>/press", "<Touchscreen>/press"},
  };
  // Printing the parsed path must give the canonical spelling whatever case came in, so
  // "<pointer>/PRESS" comes back as "<Pointer>/press".
  for (const Case& c : cases) {
    auto path = InputControls::Parse(c.text);
    ASSERT_TRUE(path.has_value()) << c.text;
    EXPECT_EQ(InputControls::ToString(*path), c.canonical);
  }
  // Keyboard "x" is a key, not a component; a button has no components.
  EXPECT_EQ(InputControls::Parse("<Keyboard>/x")->component, ControlComponent::Whole);
  // Each text breaks one rule: nothing at all, a device without a control, an unknown key, an
  // unknown device, a component on a button, a component a stick lacks, and a device without angle
  // brackets.
  for (const char* bad : {"", "<Keyboard>", "<Keyboard>/nokey", "<Joystick>/trigger",
                          "<Gamepad>/buttonSouth/x", "<Gamepad>/leftStick/z", "Pointer/press"})
    EXPECT_FALSE(InputControls::Parse(bad).has_value()) << bad;
}

TEST(InputControls, ComponentsReadHalfAxesAsPositiveScalars) {
  const Vector2 v{-0.5f, 0.75f};
  EXPECT_EQ(InputControls::ReadComponent(v, ControlComponent::X), Vector2(-0.5f, 0.0f));
  EXPECT_EQ(InputControls::ReadComponent(v, ControlComponent::Y), Vector2(0.75f, 0.0f));
  EXPECT_EQ(InputControls::ReadComponent(v, ControlComponent::Up), Vector2(0.75f, 0.0f));
  EXPECT_EQ(InputControls::ReadComponent(v, ControlComponent::Down), Vector2(0.0f, 0.0f));
  EXPECT_EQ(InputControls::ReadComponent(v, ControlComponent::Left), Vector2(0.5f, 0.0f));
  EXPECT_EQ(InputControls::ReadComponent(v, ControlComponent::Right), Vector2(0.0f, 0.0f));
}

TEST(InputSettings, ShippedSettingsHaveTapAndBothAxes) {
  LogCapture log;
  auto settings = InputSettings::LoadFile(InputSettings::DefaultPath());
  ASSERT_TRUE(settings.has_value());
  // Bad entries are skipped rather than failing the load, so only an empty error log shows that
  // the whole shipped file was accepted.
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  const InputActionSettings* tap = settings->FindAction("Tap");
  ASSERT_NE(tap, nullptr);
  EXPECT_EQ(tap->type, InputActionType::Button);
  ASSERT_EQ(tap->bindings.size(), 2u);
  EXPECT_EQ(tap->bindings[0].path, *InputControls::Parse("<Pointer>/press"));
  EXPECT_EQ(tap->bindings[1].path, *InputControls::Parse("<Touchscreen>/press"));
  ASSERT_NE(settings->FindAxis("Horizontal"), nullptr);
  ASSERT_NE(settings->FindAxis("Vertical"), nullptr);
  EXPECT_FALSE(settings->FindAxis("Horizontal")->controls.empty());
}

TEST(InputSettings, BadEntriesAreReportedWithTheirFieldAndSkipped) {
  LogCapture log;
  auto settings = InputSettings::Parse(R"({
    "actions": [
      { "name": "Tap", "type": "Button", "bindings": ["<Pointer>/press", "<Pointer>/pres"] },
      { "name": "Odd", "type": "Trigger" },
      { "type": "Value" },
      { "name": "Tap" },
      { "name": "Move", "bindings": [ { "composite": "2DVector", "up": "<Keyboard>/w", "down": 3 },
                                      { "composite": "Spiral" } ] }
    ],
    "axes": [ { "name": "Horizontal", "positive": ["<Keyboard>/d", "<Keyboard>/dd"] } ]
  })",
                                       "test.json");
  ASSERT_TRUE(settings.has_value());
  // Of five actions two survive: "Odd" has an unknown type, the third has no name and the fourth
  // repeats "Tap". "Move" was at index 4 in the text and is now at index 1.
  ASSERT_EQ(settings->actions.size(), 2u);
  EXPECT_EQ(settings->actions[0].name, "Tap");
  EXPECT_EQ(settings->actions[0].bindings.size(), 1u);
  EXPECT_EQ(settings->actions[1].name, "Move");
  // An action that gives no type becomes a Value. It is kept even though both of its bindings were
  // rejected.
  EXPECT_EQ(settings->actions[1].type, InputActionType::Value);
  EXPECT_TRUE(settings->actions[1].bindings.empty());
  EXPECT_EQ(settings->FindAxis("Horizontal")->positive.size(), 1u);
  // Messages carry the index from the source text, not from the filtered result, so "Move" is
  // reported as actions[4].
  for (const char* field : {"test.json: actions[0].bindings[1]", "test.json: actions[1].type",
                            "actions[2].name", "actions[3].name: duplicate", "actions[4].bindings[0].down",
                            "actions[4].bindings[1].composite", "axes[0].positive[1]"})
    EXPECT_TRUE(log.Contains(LogLevel::Error, field)) << field;
}

// Malformed JSON, a valid array in place of an object and a file that cannot be opened all return
// an empty optional.
TEST(InputSettings, UnreadableOrNonObjectTextGivesNothing) {
  LogCapture log;
  EXPECT_FALSE(InputSettings::Parse("[1, 2", "broken.json").has_value());
  EXPECT_FALSE(InputSettings::Parse("[]", "array.json").has_value());
  EXPECT_FALSE(InputSettings::LoadFile("/nonexistent/settings.json").has_value());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "broken.json"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent/settings.json"));
}
