// Notices: the style handed to the system, the answers, and the caption.

#include "ui/notices.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/fakes/fake_message_boxes.h"

namespace {

// Each style without the system-modal bit 0x1000 gains the task-modal bit 0x2000: 16 passes as
// 0x2010 and 36 as 0x2024, while 0x1030 already has 0x1000 and reaches the system unchanged.
TEST(NoticeStyle, AddsTaskModalUnlessSystemModal) {
  const struct { unsigned given, passed; } kCases[] = {
      {16, 0x2010}, {36, 0x2024}, {48, 0x2030}, {64, 0x2040},
      {0x1030, 0x1030},  // system-modal styles pass unchanged
  };
  for (const auto& c : kCases) EXPECT_EQ(ui::SystemStyleFor(c.given), c.passed) << c.given;
}

// Results 1 to 7 are the MessageBoxA button ids, Ok through No, and each maps to its own answer;
// zero, negatives and ids above 7 all come back as Ok.
TEST(NoticeAnswer, MapsButtonIdsAndTreatsEverythingElseAsOk) {
  using ui::Answer;
  const struct { int result; Answer answer; } kCases[] = {
      {1, Answer::Ok}, {2, Answer::Cancel}, {3, Answer::Abort}, {4, Answer::Retry},
      {5, Answer::Ignore}, {6, Answer::Yes}, {7, Answer::No},
      {0, Answer::Ok},  // MessageBoxA failed
      {8, Answer::Ok}, {-1, Answer::Ok}, {11, Answer::Ok},
  };
  for (const auto& c : kCases) EXPECT_EQ(ui::AnswerFor(c.result), c.answer) << c.result;
}

TEST(ShowNotice, UsesTheDefaultCaptionAndNoOwner) {
  FakeMessageBoxes boxes;
  boxes.answers = {7};
  ui::Notices notices(boxes);
  EXPECT_EQ(notices.ShowNotice("文本", ui::kStyleQuestion), ui::Answer::No);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "文本");
  EXPECT_EQ(boxes.shown[0].caption, "\xD0\xC5\xCF\xA2\xA3\xBA");  // "信息：" in code page 936
  EXPECT_EQ(boxes.shown[0].owner, nullptr);
  // The question style 36 reaches the system as 0x2024, the same task-modal addition that
  // SystemStyleFor makes above.
  EXPECT_EQ(boxes.shown[0].style, 0x2024u);
}

TEST(ShowNotice, KeepsAGivenCaptionAndOwner) {
  FakeMessageBoxes boxes;
  ui::Notices notices(boxes);
  int owner = 0;
  notices.ShowNotice("x", ui::kStyleStop, "Caption", &owner);
  EXPECT_EQ(boxes.shown[0].caption, "Caption");
  EXPECT_EQ(boxes.shown[0].owner, &owner);
}

}  // namespace
