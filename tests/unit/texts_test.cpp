// The fixed texts reach Windows as code page 936 bytes.

#include "texts/texts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Compares each fixed text byte for byte with its expected code page 936 bytes, so any change in
// how the texts are encoded fails here.
TEST(Texts, AreStoredAsCodePage936Bytes) {
  // Each case pairs a text with its exact bytes; the path suffixes are plain ASCII, the same in
  // any encoding.
  const struct { const char* text; const char* gbk; } kCases[] = {
      {texts::kOptimizeButton, "\xD3\xC5\xBB\xAF"},
      {texts::kRestoreButton, "\xBB\xB9\xD4\xAD"},
      {texts::kNoticeCaption, "\xD0\xC5\xCF\xA2\xA3\xBA"},
      {texts::kOptimizeDone, "\xD3\xC5\xBB\xAF\xB3\xC9\xB9\xA6\xA3\xA1"},
      {texts::kComponentSuffix, "\\Cross"},
      {texts::kBackupSuffix, "\\Cross111"},
      {texts::kPathLabelSuffix,
       "\r\n\xD7\xA2\xD2\xE2\xA3\xBA\xB2\xD9\xD7\xF7\xC7\xB0\xC7\xEB\xB9\xD8\xB1\xD5\xD3\xCE"
       "\xCF\xB7\xBF\xCD\xBB\xA7\xB6\xCB"},
  };
  // Building std::string from each pointer stops at its first zero byte, so any byte after a zero
  // would go unchecked.
  for (const auto& c : kCases) EXPECT_EQ(std::string(c.text), std::string(c.gbk));
}

}  // namespace
