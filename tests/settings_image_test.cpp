// SPDX-License-Identifier: MIT
// The settings image the web page offers as a download: only whole records, never a name half typed.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/backend.h"
#include "platform/console.h"

using namespace pastolovina;

namespace {
void vzor(unsigned char* data) { std::memset(data, 0x5A, platform::SETTINGS_IMAGE_BYTES); }
}  // namespace

TEST(SettingsImageForThePage, IsWithheldWhileANameIsEntered) {
  unsigned char data[platform::SETTINGS_IMAGE_BYTES] = {};
  platform::on_settings_image(vzor);
  ASSERT_TRUE(platform::settings_image(data));
  EXPECT_EQ(data[0], 0x5A);

  std::memset(data, 0, sizeof data);
  platform::hold_close();
  platform::hold_close();
  EXPECT_FALSE(platform::settings_image(data)) << "a record under entry is not whole";
  platform::release_close();
  EXPECT_FALSE(platform::settings_image(data)) << "the holds nest";
  EXPECT_EQ(data[0], 0);
  platform::release_close();
  EXPECT_TRUE(platform::settings_image(data));
  EXPECT_EQ(data[0], 0x5A);
  platform::on_settings_image(nullptr);
}
