// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace md::test {

// Sets the process's time zone (TZ) while it lives and restores the one before.
class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const char* zone) { use(zone); }
    ~ScopedTimeZone() {
        if (saved_) {
            use(saved_->c_str());
        } else {
            unsetenv("TZ");
            tzset();
        }
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

  private:
    static void use(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

    std::optional<std::string> saved_ =
        std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
};

}  // namespace md::test
