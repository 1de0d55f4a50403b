#pragma once
// A fixture that makes the program's four windows afresh for each test, with the fake
// services reset (clock fixed, no dialog answers scripted) and an empty study history.
#include <gtest/gtest.h>

#include "forms/Kipedit.h"
#include "forms/UKipt112.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/WindowSet.h"
#include "support/Act.h"
#include "support/FakeServices.h"

class WindowSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake().Reset();
        FreshUserData();
        forms::CreateWindowSet();
    }
    void TearDown() override { forms::DestroyWindowSet(); }
};
