/*
 * Checks the scripted UI's pumping wait, which moves simulated time forward by an amount in a
 * given unit and runs each scheduled action that falls due before it returns. Nested waits share
 * one clock: a wait started inside an action can hold the outer wait past its own deadline, but a
 * shorter inner wait returns first and leaves the outer deadline as it was. `wait_returns` records
 * the clock at each return, in the order the waits return.
 */
#include <gtest/gtest.h>

#include "fakes/scripted_ui.h"

namespace korvane::fakes {
namespace {

TEST(PumpingWait, UnitsAndAmounts) {
  ScriptedUi ui;
  // Unit 0 is milliseconds, 1 seconds and 2 minutes: 250 ms, then 2 × 1000 takes the clock to
  // 2250, then 1 × 60000 takes it to 62250.
  ui.pumping_wait(250, 0);
  EXPECT_EQ(ui.now_ms(), 250);
  ui.pumping_wait(2, 1);
  EXPECT_EQ(ui.now_ms(), 2250);
  ui.pumping_wait(1, 2);
  EXPECT_EQ(ui.now_ms(), 62250);
  ui.pumping_wait(0, 0);
  ui.pumping_wait(-5, 0);
  EXPECT_EQ(ui.now_ms(), 62250) << "0 or less returns at once";
  // Unit 3 is hours (1 × 3600000). A unit with no meaning of its own is used as the ms multiplier,
  // so amount 3 in unit 7 gives 3 × 7 = 21.
  EXPECT_EQ(ui::pumping_wait_ms(3, 7), 21) << "another unit counts as that many ms";
  EXPECT_EQ(ui::pumping_wait_ms(1, 3), 3600000);
}

TEST(PumpingWait, ActionsDueInsideTheWaitRunBeforeItReturns) {
  ScriptedUi ui;
  std::vector<std::int64_t> ran;
  // The 200 ms action falls inside the 1000 ms wait and runs; the 1500 ms action is still pending
  // when the wait returns.
  ui.at(200, [&] { ran.push_back(ui.now_ms()); });
  ui.at(1500, [&] { ran.push_back(ui.now_ms()); });
  ui.pumping_wait(1000, 0);
  EXPECT_EQ(ran, std::vector<std::int64_t>{200});
  EXPECT_EQ(ui.now_ms(), 1000);
}

TEST(PumpingWait, InnerWaitDelaysTheOuterOne) {
  ScriptedUi ui;
  ui.at(200, [&] { ui.pumping_wait(2000, 0); });
  ui.pumping_wait(1000, 0);
  // The inner wait starts at 200 and ends at 2200. By then the outer deadline of 1000 has passed,
  // so the outer wait returns at the same moment.
  EXPECT_EQ(ui.wait_returns, (std::vector<std::int64_t>{2200, 2200}));
}

TEST(PumpingWait, ShortInnerWaitReturnsFirstAndOuterKeepsItsDeadline) {
  ScriptedUi ui;
  ui.at(200, [&] { ui.pumping_wait(100, 0); });
  ui.pumping_wait(1000, 0);
  // The inner wait returns at 300; the outer one goes on to its own deadline of 1000.
  EXPECT_EQ(ui.wait_returns, (std::vector<std::int64_t>{300, 1000}));
}

}  // namespace
}  // namespace korvane::fakes
