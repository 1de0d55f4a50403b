#pragma once
// The platform layer's tests: two bare windows, the first one shown, with the fake services
// reset and the application's title set for the error reports.
#include <gtest/gtest.h>

#include <memory>

#include "platform/Application.h"
#include "platform/Form.h"
#include "support/Act.h"
#include "support/FakeServices.h"

inline platform::FormDesign testDesign(bool first = false) {
    platform::FormDesign d;
    d.caption = "test";
    d.width = 300;
    d.height = 200;
    d.fontName = S("ＭＳ Ｐゴシック");
    (void)first;
    return d;
}

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake().Reset();
        platform::Application::ResetMainForm();
        platform::Application::SetTitle(S("KipKip TEST ver1.3"));
        main_ = std::make_unique<platform::Form>(testDesign());
        other_ = std::make_unique<platform::Form>(testDesign());
        main_->Show();
    }
    void TearDown() override {
        other_.reset();
        main_.reset();
        platform::Application::ResetMainForm();
    }
    std::unique_ptr<platform::Form> main_;
    std::unique_ptr<platform::Form> other_;
};
