// SPDX-License-Identifier: MIT
// The settings registrations: how a back end whose process can vanish keeps the settings as they stand.
#include "platform/backend.h"
#include "platform/console.h"

namespace pastolovina::platform {

namespace {
void (*image_of_settings)(unsigned char*) = nullptr;
void (*registered_save)() = nullptr;
void (*registered_take)(const unsigned char*, std::size_t) = nullptr;
}  // namespace

void on_stored_elsewhere(void (*take)(const unsigned char* data, std::size_t length)) { registered_take = take; }

bool stored_elsewhere(const unsigned char* data, std::size_t length) {
  if (registered_take == nullptr || close_held()) return false;
  registered_take(data, length);
  return true;
}

void on_save(void (*save)()) { registered_save = save; }

bool save_settings() {
  if (registered_save == nullptr || close_held()) return false;
  registered_save();
  return true;
}

void on_settings_image(void (*image)(unsigned char* data)) { image_of_settings = image; }

bool settings_image(unsigned char data[SETTINGS_IMAGE_BYTES]) {
  if (image_of_settings == nullptr || close_held()) return false;
  image_of_settings(data);
  return true;
}

}  // namespace pastolovina::platform
