#pragma once

#include "engine/app/application.h"

namespace platform {

/// Hands links to the desktop's browser, store or mail program through SDL (no shell).
class SdlUrlOpener : public engine::UrlOpener {
  public:
    void open(const std::string& url) override;
};

}  // namespace platform
