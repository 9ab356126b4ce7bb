// SPDX-License-Identifier: GPL-3.0-or-later
// The io tests need a QCoreApplication for threads, timers and queued signals.
#include <gtest/gtest.h>
#include <QCoreApplication>

namespace {

// Created before the first test runs and destroyed after the last.
class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { app_ = new QCoreApplication(argc_, argv_); }
    void TearDown() override { delete app_; }

  private:
    int argc_ = 1;
    char name_[8] = "test_io";
    char* argv_[2] = {name_, nullptr};
    QCoreApplication* app_ = nullptr;
};

const auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
