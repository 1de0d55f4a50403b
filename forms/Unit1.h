/*
 * A dialog whose controls are members built along with it, the texts and icon inside one panel and
 * the OK button on the form itself.
 */
#pragma once
// The version window.
#include <functional>

#include "controls/URLLabel.h"
#include "platform/Form.h"

class TAboutBox : public platform::Form {
public:
    // `showMain` brings the main window to the front, as OK does after hiding this one.
    explicit TAboutBox(std::function<void()> showMain);

    void OKButtonClick();

    // Must stay declared before the controls that take it as parent: members are constructed in
    // this order and destroyed in reverse.
    platform::Panel Panel1{*this, 6, 8, 268, 137, platform::BevelCut::Lowered, platform::BevelCut::Raised};
    platform::Image ProgramIcon{Panel1, 8, 8, 32, 32, ":/icons/kiptest.png"};
    platform::Label ProductName{Panel1, 60, 15, 170, 19, platform::sj("きぷきぷ ＴＥＳＴ")};
    platform::Label Version{Panel1, 100, 38, 86, 16, platform::sj("Version 1.3")};
    platform::Label Copyright{Panel1, 24, 60, 192, 13, platform::Bytes()};
    platform::Label Comments{
        Panel1, 16, 80, 221, 26, platform::sj("ご意見・質問・要望等は、下記 ｕｒｌ まで  クリックしてね。")};
    platform::Button OKButton{*this, 106, 155, 71, 24, platform::sj("OK")};
    TURLLabel URLLabel1{Panel1, 13, 112, 244, 13, platform::Bytes()};

private:
    // Must hold a callable: OK calls it without a check, and an empty std::function throws
    // std::bad_function_call.
    std::function<void()> showMain_;
};

extern TAboutBox* AboutBox;
